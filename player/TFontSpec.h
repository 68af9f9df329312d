// A font as the player hands it between the display label and the font
// dialog, without tying the player to a toolkit.
#pragma once

#include <cstdint>
#include <string>

namespace glim {

struct TFontSpec {
    std::string Family;
    int PixelSize = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    std::uint32_t Color = 0; // 0xRRGGBB
    bool operator==(const TFontSpec&) const = default;
};

} // namespace glim
