// The line kernels: code that turns one row of a 24-bit picture into the
// characters of one line. Every kernel writes the same characters; they
// differ only in speed. The processor is probed once, and every choice of
// kernel is made here.
#pragma once

#include <cstdint>

namespace glim {

// Which kernels a conversion may use: the fastest the processor has, its
// AVX2 kernel where that serves (the portable one where not), or the
// portable one alone.
enum class LineKernels { Fastest, Avx2, Portable };

// A wide kernel: writes characters of one line read from `row` (block c is
// the 3 * resolution bytes from c * 3 * resolution), from the first on, and
// returns how many; the portable kernel writes the rest. Reads nothing past
// the last block. `next` is the row the following line reads, or null: it is
// fetched meanwhile, so that line does not start by waiting for memory.
using WideShadeLineFunction = std::int64_t (*)(char* out, const std::uint8_t* row, std::int64_t characters,
                                               const std::uint8_t* next);

// The portable kernel: writes all `characters` of a line from `row` and
// returns the end of what it wrote.
using PortableShadeLineFunction = char* (*)(char* out, const std::uint8_t* row, std::int64_t characters,
                                            std::int64_t resolution);

// The wide kernel that `kernels` picks for the resolution and mean setting,
// or null when none serves and the portable kernel does the whole line.
WideShadeLineFunction WideShadeLineFor(LineKernels kernels, std::int64_t resolution, bool calcMedian) noexcept;

// Each wide kind on its own, or null when the processor lacks its
// instructions or the kind does not serve the resolution.
// AVX-512 VBMI, resolutions 1 to 5 (eight blocks must fit in the 128 bytes
// one permute reaches); writes whole lines.
WideShadeLineFunction Avx512ShadeLineFor(std::int64_t resolution, bool calcMedian) noexcept;
// AVX2, resolutions 3 to 6 (a block must be at least one 8-byte lane long);
// leaves the last few blocks of a line to the portable kernel.
WideShadeLineFunction Avx2ShadeLineFor(std::int64_t resolution, bool calcMedian) noexcept;

PortableShadeLineFunction PortableShadeLineFor(std::int64_t resolution, bool calcMedian) noexcept;

} // namespace glim
