// Turns the picture held in Bitmap into text art: one ShadeRamp character per
// block of Resolution pixels, every line preceded by CR LF.
#pragma once

#include "converter/ShadeIndex.h"
#include "converter/ShadeLines.h"
#include "converter/TBitmap.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace glim {

class TAsciiArt {
public:
    // The characters from darkest to brightest.
    static constexpr std::string_view ShadeRamp = kShadeRamp;

    std::uint8_t Resolution() const noexcept;
    void SetResolution(std::uint8_t value) noexcept;
    bool FixDistortion() const noexcept;
    void SetFixDistortion(bool value) noexcept;
    bool CalcMedian() const noexcept;
    void SetCalcMedian(bool value) noexcept;
    // The rows a line stands for, when set (for cells of a chosen shape,
    // see LineRows.h); FixDistortion then has no say. Unset, as the window
    // always leaves it, FixDistortion chooses.
    const std::optional<std::int64_t>& RowsPerLine() const noexcept;
    void SetRowsPerLine(std::optional<std::int64_t> value) noexcept;
    // The rows a line stands for under the current settings.
    std::int64_t LineRows() const noexcept;
    // The cells of Bitmap under the current settings, the ones Convert
    // shades (and another style may fill instead).
    TextLayout Layout() const;
    TBitmap& Bitmap() noexcept;
    const TBitmap& Bitmap() const noexcept;
    const std::string& Text() const noexcept;

    // Replaces Text with the text art of Bitmap under the current settings.
    // Throws EInvalidGraphicOperation for a picture of fewer than two rows,
    // EInvalidOperation when Resolution is 0 or RowsPerLine less than 1,
    // and EInvalidGraphic when the text, with the heap the picture took to
    // load, would exceed PictureHeapBudget of its file; Text is empty
    // afterwards.
    void Convert();

private:
    std::uint8_t resolution_ = 1;
    bool calcMedian_ = false;
    bool fixDistortion_ = false;
    std::optional<std::int64_t> rowsPerLine_;
    TBitmap bitmap_; // owned: made empty with the component, gone with it
    std::string text_;
};

} // namespace glim
