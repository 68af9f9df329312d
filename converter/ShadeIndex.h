// Which ShadeRamp character a shade value q selects.
#pragma once

#include <cstddef>

namespace glim {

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

} // namespace glim
