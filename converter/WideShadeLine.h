// Lines of 24-bit text art with 512-bit byte permutes, for processors that
// have them (AVX-512 VBMI). Gives the same characters as the portable path
// at about three times its speed; the choice is made once, at run time.
#pragma once

#include <cstdint>

namespace glim {

// Writes the `characters` characters of one line read from `row` (block c
// is the 3 * resolution bytes from c * 3 * resolution) and reads nothing
// past the last block. `next` is the row the following line reads, or null:
// it is fetched meanwhile, so that line does not start by waiting for memory.
using WideShadeLineFunction = void (*)(char* out, const std::uint8_t* row, std::int64_t characters,
                                       const std::uint8_t* next);

// The function for this resolution and mean setting, or null when the
// processor lacks the instructions or eight blocks of the resolution do not
// fit in the 128 bytes one permute can reach (resolution 6 and over).
WideShadeLineFunction WideShadeLineFor(std::int64_t resolution, bool calcMedian) noexcept;

} // namespace glim
