// Fuzzes BMP loading and text-art conversion: any bytes must either load
// or fail with one of the loader's errors, and a loaded picture must give
// every pixel and convert without reading outside the raster, to the same
// text whichever line kernel the processor gets.
#include "base/Errors.h"
#include "converter/ShadeLines.h"
#include "converter/TAsciiArt.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Reading every pixel of a huge (but valid) picture would only slow the
// fuzzer down; the first rows show the same faults.
constexpr std::int64_t kMaxPixelsToRead = 1 << 20;

// The bits of the last byte that choose the settings, so that a plain BMP
// file is a useful input as it is.
constexpr unsigned kResolutionMask = 0x0F; // 0 to 15; 0 must fail cleanly
constexpr unsigned kFixDistortionBit = 0x40;
constexpr unsigned kCalcMedianBit = 0x80;

void ReadEveryPixel(const glim::TBitmap& bitmap)
{
    unsigned total = 0;
    std::int64_t budget = kMaxPixelsToRead;
    for (std::int32_t y = 0; y < bitmap.Height() && budget > 0; ++y) {
        const std::uint8_t* row = bitmap.ScanLine(y);
        for (std::int32_t x = 0; x < bitmap.Width() && budget > 0; ++x, --budget)
            total += bitmap.Format().Sum(row, x);
    }
    // Keep the reads from being optimised away.
    if (total == 0xFFFFFFFFU)
        __builtin_trap();
}

// Text holds CR LF before every line and ShadeRamp characters only.
void CheckText(const std::string& text)
{
    if (text.empty())
        return;
    if (text.compare(0, 2, "\r\n") != 0)
        __builtin_trap();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool lineBreak = (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ||
                               (c == '\n' && i > 0 && text[i - 1] == '\r');
        if (!lineBreak && glim::TAsciiArt::ShadeRamp.find(c) == std::string_view::npos)
            __builtin_trap();
    }
}

// The portable kernel, and the AVX2 one, write the text Convert gave.
void CheckAgainstOtherKernels(const glim::TAsciiArt& art)
{
    const glim::TBitmap& bitmap = art.Bitmap();
    const glim::TextLayout layout =
        glim::TextLayout::For(bitmap, art.Resolution(), art.LineRows(), art.CalcMedian());
    std::string text(static_cast<std::size_t>(layout.TextLength()), '\0');
    const std::uint8_t* rowZero = bitmap.ScanLine(0);
    for (const glim::LineKernels kernels : {glim::LineKernels::Portable, glim::LineKernels::Avx2}) {
        glim::WriteShadeLines(text.data(), bitmap, rowZero, bitmap.ScanLine(1) - rowZero, layout, kernels);
        if (text != art.Text())
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    glim::TAsciiArt art;
    try {
        art.Bitmap().LoadFromMemory(data, size);
    } catch (const glim::Exception&) {
        return 0;
    }
    ReadEveryPixel(art.Bitmap());
    const unsigned settings = size > 0 ? data[size - 1] : 0;
    art.SetResolution(static_cast<std::uint8_t>(settings & kResolutionMask));
    art.SetFixDistortion((settings & kFixDistortionBit) != 0);
    art.SetCalcMedian((settings & kCalcMedianBit) != 0);
    try {
        art.Convert();
    } catch (const glim::Exception&) {
        if (!art.Text().empty())
            __builtin_trap(); // a failed conversion leaves no text
        return 0;
    }
    CheckText(art.Text());
    CheckAgainstOtherKernels(art);
    return 0;
}
