#include "converter/TAsciiArt.h"

#include "converter/Errors.h"
#include "converter/OutOfMemory.h"

#include <array>
#include <new>

namespace glim {

namespace {

constexpr unsigned kMaxShade = 765; // three bytes of 255
constexpr unsigned kShadeStep = 100;
constexpr unsigned kHalfStep = kShadeStep / 2;
constexpr std::int64_t kLineBreakLength = 2; // CR LF
constexpr int kTrueColourDepth = 24;          // blue, green, red bytes
constexpr std::size_t kTrueColourBytes = 3;

// q / 100 rounded to the nearest integer, an exact half to the even
// neighbour, in integers so no floating-point rounding mode can interfere.
constexpr std::size_t ShadeIndex(unsigned q)
{
    std::size_t index = q / kShadeStep;
    const unsigned rest = q % kShadeStep;
    if (rest > kHalfStep || (rest == kHalfStep && index % 2 == 1))
        ++index;
    return index;
}

// The character for every possible shade value q.
constexpr std::array<char, kMaxShade + 1> kCharacterForShade = [] {
    std::array<char, kMaxShade + 1> table{};
    for (unsigned q = 0; q <= kMaxShade; ++q)
        table[q] = TAsciiArt::ShadeRamp[ShadeIndex(q)];
    return table;
}();

// The shape of the text: `lines` lines of `characters` characters; line i
// reads row i * rowsPerLine, character j the block from column j * resolution.
struct Layout {
    std::int64_t resolution;
    bool calcMedian;
    std::int64_t rowsPerLine;
    std::int64_t lines;
    std::int64_t characters;
};

// Lines step down the rows while y < Height; characters step right while
// x < Width - Resolution, so the last column is never read.
Layout LayoutFor(const TBitmap& bitmap, std::int64_t resolution, bool fixDistortion, bool calcMedian)
{
    const std::int64_t rowsPerLine = fixDistortion ? resolution + resolution / 3 + 1 : resolution;
    const std::int64_t width = bitmap.Width();
    return {resolution, calcMedian, rowsPerLine, (bitmap.Height() + rowsPerLine - 1) / rowsPerLine,
            width > resolution ? (width - 1) / resolution : 0};
}

// Writes the lines into `out`, which holds exactly their length. sumOf(row,
// x) gives blue + green + red of pixel x of a row.
template <class SumOf>
void WriteLines(char* out, const std::uint8_t* rowZero, std::ptrdiff_t rowStep, const Layout& layout, SumOf sumOf)
{
    const std::int64_t r = layout.resolution;
    for (std::int64_t line = 0; line < layout.lines; ++line) {
        const std::uint8_t* row = rowZero + line * layout.rowsPerLine * rowStep;
        *out++ = '\r';
        *out++ = '\n';
        for (std::int64_t x = 0; x < layout.characters * r; x += r) {
            unsigned q = 0;
            if (layout.calcMedian) {
                for (std::int64_t i = 0; i < r; ++i)
                    q += sumOf(row, static_cast<std::int32_t>(x + i));
                q /= static_cast<unsigned>(r);
            } else {
                q = sumOf(row, static_cast<std::int32_t>(x));
            }
            *out++ = kCharacterForShade[q];
        }
    }
}

} // namespace

TAsciiArt::TAsciiArt() : bitmap_(std::make_unique<TBitmap>()) {}

TAsciiArt::~TAsciiArt() = default;

std::uint8_t TAsciiArt::Resolution() const noexcept { return resolution_; }
void TAsciiArt::SetResolution(std::uint8_t value) noexcept { resolution_ = value; }
bool TAsciiArt::FixDistortion() const noexcept { return fixDistortion_; }
void TAsciiArt::SetFixDistortion(bool value) noexcept { fixDistortion_ = value; }
bool TAsciiArt::CalcMedian() const noexcept { return calcMedian_; }
void TAsciiArt::SetCalcMedian(bool value) noexcept { calcMedian_ = value; }
TBitmap& TAsciiArt::Bitmap() noexcept { return *bitmap_; }
const TBitmap& TAsciiArt::Bitmap() const noexcept { return *bitmap_; }
const std::string& TAsciiArt::Text() const noexcept { return text_; }

void TAsciiArt::Convert()
{
    text_.clear();
    if (resolution_ == 0)
        throw EInvalidOperation("Resolution must be at least 1");
    const TBitmap& bitmap = *bitmap_;
    // Rows are reached from row 0 by its distance to row 1; this also
    // refuses pictures of fewer than two rows.
    const std::uint8_t* rowZero = bitmap.ScanLine(0);
    const std::ptrdiff_t rowStep = bitmap.ScanLine(1) - rowZero;

    const Layout layout = LayoutFor(bitmap, resolution_, fixDistortion_, calcMedian_);
    std::string text;
    try {
        text.resize(static_cast<std::size_t>(layout.lines * (kLineBreakLength + layout.characters)));
    } catch (const std::bad_alloc&) {
        ThrowOutOfMemory();
    }
    if (bitmap.PixelDepth() == kTrueColourDepth) {
        // The common case, read straight from the bytes.
        WriteLines(text.data(), rowZero, rowStep, layout, [](const std::uint8_t* row, std::int32_t x) {
            const std::uint8_t* pixel = row + kTrueColourBytes * static_cast<std::size_t>(x);
            return static_cast<unsigned>(pixel[0]) + pixel[1] + pixel[2];
        });
    } else {
        const PixelFormat& format = bitmap.Format();
        WriteLines(text.data(), rowZero, rowStep, layout,
                   [&format](const std::uint8_t* row, std::int32_t x) { return format.Sum(row, x); });
    }
    text_ = std::move(text);
}

} // namespace glim
