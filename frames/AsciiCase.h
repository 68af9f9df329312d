// Letter case folding for file names. Only the ASCII letters fold, so that
// matching, ordering and the case-insensitive frame lookup agree with each
// other and never depend on the process's locale.
#pragma once

#include <string_view>

namespace glim {

constexpr char FoldAsciiCase(char c) noexcept
{
    constexpr char kCaseOffset = 'a' - 'A';
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + kCaseOffset) : c;
}

constexpr bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAsciiCase(a[i]) != FoldAsciiCase(b[i]))
            return false;
    }
    return true;
}

} // namespace glim
