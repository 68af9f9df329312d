// The lines of text art: which rows and blocks a conversion reads, and the
// character each block becomes.
#pragma once

#include "converter/LineKernels.h"
#include "converter/TBitmap.h"

#include <concepts>
#include <cstddef>
#include <cstdint>

namespace glim {

// The shape of the text: `lines` lines of `characters` characters; line i
// reads row i * rowsPerLine, character j the block from column j * resolution.
struct TextLayout {
    std::int64_t resolution;
    bool calcMedian;
    std::int64_t rowsPerLine;
    std::int64_t lines;
    std::int64_t characters;

    // Lines step down the rows while y < Height; characters step right
    // while x < Width - Resolution, so the last column is never read.
    // rowsPerLine is the layout's own choice (see LineRows.h); throws
    // EInvalidOperation when it is less than 1.
    static TextLayout For(const TBitmap& bitmap, std::int64_t resolution, std::int64_t rowsPerLine, bool calcMedian);
    // The rows used to be FixDistortion, a bool that would still convert to
    // one row a line: refused at compile time.
    template <typename Rows>
        requires std::same_as<Rows, bool>
    static TextLayout For(const TBitmap&, std::int64_t, Rows, bool) = delete;
    // Characters of the whole text, CR LF included.
    std::int64_t TextLength() const noexcept { return lines * (kLineBreakLength + characters); }

    static constexpr std::int64_t kLineBreakLength = 2; // CR LF
};

// Writes every line, CR LF first, into `out`, which holds exactly
// layout.TextLength() characters. Row y starts at rowZero + y * rowStep.
void WriteShadeLines(char* out, const TBitmap& bitmap, const std::uint8_t* rowZero, std::ptrdiff_t rowStep,
                     const TextLayout& layout, LineKernels kernels = LineKernels::Fastest);

} // namespace glim
