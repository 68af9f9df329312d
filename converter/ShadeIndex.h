// The shade rule: the ramp of characters, and which of them a shade value q
// (a sum of blue, green and red) selects.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace glim {

// The characters from darkest to brightest.
inline constexpr std::string_view kShadeRamp = "W@#*+:., ";

inline constexpr unsigned kMaxShade = 765; // three bytes of 255
inline constexpr unsigned kShadeStep = 100;

// q / 100 rounded to the nearest integer, an exact half to the even
// neighbour, in integers so no floating-point rounding mode can interfere.
constexpr std::size_t ShadeIndex(unsigned q)
{
    constexpr unsigned kHalfStep = kShadeStep / 2;
    std::size_t index = q / kShadeStep;
    const unsigned rest = q % kShadeStep;
    if (rest > kHalfStep || (rest == kHalfStep && index % 2 == 1))
        ++index;
    return index;
}

// The character for every possible shade value q.
inline constexpr std::array<char, kMaxShade + 1> kCharacterForShade = [] {
    std::array<char, kMaxShade + 1> table{};
    for (unsigned q = 0; q <= kMaxShade; ++q)
        table[q] = kShadeRamp[ShadeIndex(q)];
    return table;
}();

} // namespace glim
