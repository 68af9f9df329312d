// The 8 x 8 face the display draws code page 437 with: one bitmap per frame
// byte, found through the byte's glyph (Cp437) in a console font's Unicode
// table. The few glyphs console fonts lack come from a small table of our own.
#pragma once

#include "display/PsfFont.h"

#include <array>
#include <cstdint>
#include <string>

namespace glim {

// Debian's 8 x 8 VGA console face (package console-setup-linux).
inline constexpr const char* kConsoleFacePath = "/usr/share/consolefonts/Uni2-VGA8.psf.gz";

class Cp437Face {
public:
    static constexpr int kCellSize = 8;
    using Bitmap = std::array<std::uint8_t, kCellSize>; // rows, leftmost pixel in the top bit

    // Where a byte's bitmap came from.
    enum class Source : std::uint8_t { Font, OwnTable, Blank };

    // Every byte's glyph from font (8 x 8), or from our table where font
    // lacks it. Throws EInvalidFont for another cell size or when a glyph is
    // found in neither.
    static Cp437Face FromFont(const PsfFont& font);
    // The installed console font file (gzip or plain PSF). Throws
    // EFOpenError, EReadError or EInvalidFont.
    static Cp437Face Load(const std::string& path);

    const Bitmap& Glyph(unsigned char byte) const noexcept { return glyphs_[byte]; }
    Source SourceOf(unsigned char byte) const noexcept { return sources_[byte]; }

private:
    std::array<Bitmap, 256> glyphs_{};
    std::array<Source, 256> sources_{};
};

} // namespace glim
