// Text as a terminal shows it, measured in the terminal's columns under the
// locale's character set (LC_CTYPE, set from the environment at start-up):
// most characters take one column, the wide ones of Chinese, Japanese and
// Korean two, combining marks none.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace glimcli {

class TerminalText {
public:
    // Whatever the terminal would not print as a character becomes '?' of
    // one column: a control character, a byte that is no character of the
    // locale's set (every non-ASCII byte under the C locale). So the text
    // can never steer the terminal.
    explicit TerminalText(std::string_view text);

    std::size_t Columns() const noexcept { return columns_; }
    // The whole text as shown.
    const std::string& Shown() const noexcept { return shown_; }
    // The end of the text that fits in `columns`, "..." in front when cut.
    std::string Tail(std::size_t columns) const;

private:
    struct Character {
        std::size_t offset; // into shown_
        std::size_t columns;
    };

    std::string shown_;
    std::vector<Character> characters_;
    std::size_t columns_ = 0;
};

} // namespace glimcli
