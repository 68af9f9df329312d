// Lines of 24-bit text art with wide vector instructions, for processors
// that have them: AVX-512 VBMI for resolutions 1 to 5, AVX2 for 3 to 6.
// They give the same characters as the portable path at several times its
// speed; the choice is made once, at run time.
#pragma once

#include <cstdint>

namespace glim {

// Writes characters of one line read from `row` (block c is the
// 3 * resolution bytes from c * 3 * resolution), from the first on, and
// returns how many; the caller writes the rest. Reads nothing past the last
// block. `next` is the row the following line reads, or null: it is fetched
// meanwhile, so that line does not start by waiting for memory.
using WideShadeLineFunction = std::int64_t (*)(char* out, const std::uint8_t* row, std::int64_t characters,
                                               const std::uint8_t* next);

// The fastest function this processor has for the resolution and mean
// setting, or null when it has none.
WideShadeLineFunction WideShadeLineFor(std::int64_t resolution, bool calcMedian) noexcept;

// Each kind on its own, or null when the processor lacks its instructions
// or the kind does not serve the resolution.
// AVX-512 VBMI, resolutions 1 to 5 (eight blocks must fit in the 128 bytes
// one permute reaches); writes whole lines.
WideShadeLineFunction Avx512ShadeLineFor(std::int64_t resolution, bool calcMedian) noexcept;
// AVX2, resolutions 3 to 6 (a block must be at least one 8-byte lane long);
// leaves the last few blocks of a line to the caller.
WideShadeLineFunction Avx2ShadeLineFor(std::int64_t resolution, bool calcMedian) noexcept;

} // namespace glim
