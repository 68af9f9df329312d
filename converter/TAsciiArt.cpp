#include "converter/TAsciiArt.h"

#include "base/Errors.h"
#include "base/OutOfMemory.h"
#include "converter/LineRows.h"
#include "converter/PictureHeapBudget.h"
#include "converter/ShadeLines.h"

#include <new>

namespace glim {

std::uint8_t TAsciiArt::Resolution() const noexcept { return resolution_; }
void TAsciiArt::SetResolution(std::uint8_t value) noexcept { resolution_ = value; }
bool TAsciiArt::FixDistortion() const noexcept { return fixDistortion_; }
void TAsciiArt::SetFixDistortion(bool value) noexcept { fixDistortion_ = value; }
bool TAsciiArt::CalcMedian() const noexcept { return calcMedian_; }
void TAsciiArt::SetCalcMedian(bool value) noexcept { calcMedian_ = value; }
const std::optional<std::int64_t>& TAsciiArt::RowsPerLine() const noexcept { return rowsPerLine_; }
void TAsciiArt::SetRowsPerLine(std::optional<std::int64_t> value) noexcept { rowsPerLine_ = value; }
std::int64_t TAsciiArt::LineRows() const noexcept
{
    return rowsPerLine_.value_or(DistortionRowsPerLine(resolution_, fixDistortion_));
}
TBitmap& TAsciiArt::Bitmap() noexcept { return bitmap_; }
const TBitmap& TAsciiArt::Bitmap() const noexcept { return bitmap_; }
TextLayout TAsciiArt::Layout() const { return TextLayout::For(bitmap_, resolution_, LineRows(), calcMedian_); }
const std::string& TAsciiArt::Text() const noexcept { return text_; }

void TAsciiArt::Convert()
{
    text_.clear();
    if (resolution_ == 0)
        throw EInvalidOperation("Resolution must be at least 1");
    const TBitmap& bitmap = bitmap_;
    // Rows are reached from row 0 by its distance to row 1; this also
    // refuses pictures of fewer than two rows.
    const std::uint8_t* rowZero = bitmap.ScanLine(0);
    const std::ptrdiff_t rowStep = bitmap.ScanLine(1) - rowZero;

    const TextLayout layout = Layout();
    // The text, the picture and the file it came from must fit the heap
    // budget of one picture, counted as if all were held at once.
    const std::uint64_t heap = std::uint64_t{bitmap.LoadHeapBytes()} + static_cast<std::uint64_t>(layout.TextLength());
    if (heap > PictureHeapBudget(bitmap.FileSize()))
        throw EInvalidGraphic();
    // Built in place: a picture after picture conversion keeps reusing the
    // same block. Writing the lines cannot fail, so Text is never partial.
    try {
        text_.resize(static_cast<std::size_t>(layout.TextLength()));
    } catch (const std::bad_alloc&) {
        ThrowOutOfMemory();
    }
    WriteShadeLines(text_.data(), bitmap, rowZero, rowStep, layout);
}

} // namespace glim
