// Turns the picture held in Bitmap into text art: one ShadeRamp character per
// block of Resolution pixels, every line preceded by CR LF.
#pragma once

#include "converter/TBitmap.h"

#include <cstdint>
#include <memory>
#include <string>

namespace glim {

class TAsciiArt {
public:
    TAsciiArt();
    ~TAsciiArt();

    std::uint8_t Resolution() const noexcept;
    void SetResolution(std::uint8_t value) noexcept;
    bool FixDistortion() const noexcept;
    void SetFixDistortion(bool value) noexcept;
    bool CalcMedian() const noexcept;
    void SetCalcMedian(bool value) noexcept;
    TBitmap& Bitmap() noexcept;
    const TBitmap& Bitmap() const noexcept;
    const std::string& Text() const noexcept;

    // Replaces Text with the text art of Bitmap under the current settings.
    void Convert();
};

} // namespace glim
