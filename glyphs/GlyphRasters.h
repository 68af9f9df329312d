// The ink of every code page 437 glyph from byte 32 to 255 in the faces the
// detail style matches, drawn once from the installed fonts by
// make_glyph_rasters.py and kept here, so that matching reads no font at
// run time and gives the same bytes on every machine.
#pragma once

#include <array>
#include <cstdint>

namespace glim {

inline constexpr int kFirstRasterByte = 32;
inline constexpr int kLastRasterByte = 255;
inline constexpr int kRasterBytes = kLastRasterByte - kFirstRasterByte + 1;
inline constexpr int kFullInk = 255;

// Per glyph, width x height ink values row by row: 0 bare paper, kFullInk
// fully covered.
template <int kWidth, int kHeight>
struct GlyphRaster {
    static constexpr int kColumns = kWidth;
    static constexpr int kRows = kHeight;
    std::array<std::array<std::uint8_t, kWidth * kHeight>, kRasterBytes> ink;
};

// X11 misc-fixed 5 x 8, pixel for pixel.
extern const GlyphRaster<5, 8> kSmallFace;
// DejaVu Sans Mono as a terminal draws it, a 12 x 24 cell averaged 2 x 2.
extern const GlyphRaster<6, 12> kTerminalFace;

} // namespace glim
