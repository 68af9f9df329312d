// File name patterns: "*" stands for any run of characters, "?" for any one,
// letter case is ignored; a mask holds several patterns separated by ";".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace glim {

class WildcardMask {
public:
    explicit WildcardMask(std::string_view mask);

    // The patterns in the order written; empty ones match nothing.
    const std::vector<std::string>& Patterns() const noexcept { return patterns_; }

    // Whether name matches pattern. "*.*" is the classic all-files pattern
    // and matches names without a dot as well.
    static bool Matches(std::string_view pattern, std::string_view name) noexcept;

private:
    std::vector<std::string> patterns_;
};

} // namespace glim
