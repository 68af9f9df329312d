/*
 * Works out a picture's text layout and writes every line of shade characters into one buffer.
 * Each line starts with CR LF and reads one row, rowsPerLine rows after the previous one. For
 * 24-bit pictures, a wide kernel does what blocks it can and the portable kernel does the rest.
 * Other depths read every pixel through the picture's PixelFormat.
 */
#include "converter/ShadeLines.h"

#include "base/Errors.h"
#include "converter/ShadeIndex.h"

#include <algorithm>

namespace glim {

namespace {

constexpr int kTrueColourDepth = 24; // blue, green, red bytes
constexpr std::size_t kTrueColourBytes = 3;

// Any depth: every pixel's colour through the picture's format.
char* AnyDepthLine(char* out, const std::uint8_t* row, const TextLayout& layout, const PixelFormat& format)
{
    const std::int64_t r = layout.resolution;
    // x walks block starts; with calcMedian, r pixels of sums 600, 300 and 0 average to 300, which
    // stays within 0 to 765. Otherwise only the block's first pixel counts.
    for (std::int64_t x = 0; x < layout.characters * r; x += r) {
        unsigned q = 0;
        if (layout.calcMedian) {
            for (std::int64_t i = 0; i < r; ++i)
                q += format.Sum(row, static_cast<std::int32_t>(x + i));
            q /= static_cast<unsigned>(r);
        } else {
            q = format.Sum(row, static_cast<std::int32_t>(x));
        }
        *out++ = kCharacterForShade[q];
    }
    return out;
}

} // namespace

TextLayout TextLayout::For(const TBitmap& bitmap, std::int64_t resolution, std::int64_t rowsPerLine, bool calcMedian)
{
    if (rowsPerLine < 1)
        throw EInvalidOperation("A line must stand for at least 1 row");
    const std::int64_t width = bitmap.Width();
    const std::int64_t height = bitmap.Height();
    // A step past the last row gives one line either way; kept within the
    // picture, the step times a row's bytes cannot overflow.
    const std::int64_t step = std::min(rowsPerLine, std::max<std::int64_t>(height, 1));
    // For example, width 10 at resolution 3 gives (10 - 1) / 3 = 3 characters over columns 0 to 8,
    // and height 10 at step 4 gives 3 lines. A width of at most resolution gives no characters.
    return {resolution, calcMedian, step, (height + step - 1) / step, width > resolution ? (width - 1) / resolution : 0};
}

void WriteShadeLines(char* out, const TBitmap& bitmap, const std::uint8_t* rowZero, std::ptrdiff_t rowStep,
                     const TextLayout& layout, LineKernels kernels)
{
    // Only 24-bit rows go to the kernels, which sum raw bytes as blue, green and red.
    const bool trueColour = bitmap.PixelDepth() == kTrueColourDepth;
    const PortableShadeLineFunction trueColourLine = PortableShadeLineFor(layout.resolution, layout.calcMedian);
    const WideShadeLineFunction wideLine = WideShadeLineFor(kernels, layout.resolution, layout.calcMedian);
    // A signed distance, so lines follow rowStep's direction in memory.
    const std::ptrdiff_t lineStep = layout.rowsPerLine * rowStep;
    const std::int64_t blockBytes = layout.resolution * static_cast<std::int64_t>(kTrueColourBytes);
    for (std::int64_t line = 0; line < layout.lines; ++line) {
        const std::uint8_t* row = rowZero + line * lineStep;
        *out++ = '\r';
        *out++ = '\n';
        if (!trueColour) {
            out = AnyDepthLine(out, row, layout, bitmap.Format());
            continue;
        }
        // The wide kernel may leave the last blocks to the portable one.
        const std::int64_t done =
            wideLine != nullptr ? wideLine(out, row, layout.characters, line + 1 < layout.lines ? row + lineStep : nullptr) : 0;
        // Skips the done blocks at 3 × resolution bytes each; with no wide kernel, done is 0 and
        // the portable kernel writes the whole line.
        out = trueColourLine(out + done, row + done * blockBytes, layout.characters - done, layout.resolution);
    }
}

} // namespace glim
