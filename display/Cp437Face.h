// The face the display draws code page 437 with: one bitmap per frame byte,
// found through the byte's glyph (Cp437) in a console font's Unicode table
// or a PCF font's encodings, all in one cell size of the font's own. The few
// glyphs the 8 x 8 VGA console faces lack come from a small table of our
// own; a face of any other cell must hold every glyph itself.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace glim {

class PcfFont;
class PsfFont;

// Debian's 8 x 8 VGA console face (package console-setup-linux).
inline constexpr const char* kConsoleFacePath = "/usr/share/consolefonts/Uni2-VGA8.psf.gz";
// X11's misc-fixed 5 x 8 face, Unicode-encoded (package xfonts-base).
inline constexpr const char* kFixedFacePath = "/usr/share/fonts/X11/misc/5x8.pcf.gz";

class Cp437Face {
public:
    // One row of a glyph, leftmost pixel in the top bit.
    using Row = std::uint16_t;
    static constexpr int kRowBits = std::numeric_limits<Row>::digits;
    static constexpr Row kLeftPixel = static_cast<Row>(1U << (kRowBits - 1));
    // Small text faces: a row fits a Row, and console faces reach 32 rows.
    static constexpr int kMaxCellWidth = kRowBits;
    static constexpr int kMaxCellHeight = 32;

    // Where a byte's bitmap came from.
    enum class Source : std::uint8_t { Font, OwnTable, Blank };

    // Every byte's glyph from font, or, for an 8 x 8 face, from our table
    // where the font lacks it. Throws EInvalidFont for a cell out of range
    // or when a glyph is found in neither.
    static Cp437Face FromFont(const PsfFont& font);
    // Every byte's glyph from font, placed in a cell of the glyphs' common
    // advance and the font's ascent + descent (ink outside it is cut off).
    // Throws EInvalidFont for a cell out of range, glyphs of more than one
    // advance, or a glyph the font lacks.
    static Cp437Face FromFont(const PcfFont& font);
    // An installed font file: PSF or PCF, gzip-compressed or plain. Throws
    // EFOpenError, EReadError or EInvalidFont.
    static Cp437Face Load(const std::string& path);

    int CellWidth() const noexcept { return width_; }
    int CellHeight() const noexcept { return height_; }
    // The byte's CellHeight() rows, top row first.
    std::span<const Row> Glyph(unsigned char byte) const noexcept
    {
        return {rows_.data() + std::size_t{byte} * static_cast<std::size_t>(height_), static_cast<std::size_t>(height_)};
    }
    Row RowOf(unsigned char byte, int row) const noexcept
    {
        return rows_[std::size_t{byte} * static_cast<std::size_t>(height_) + static_cast<std::size_t>(row)];
    }
    Source SourceOf(unsigned char byte) const noexcept { return sources_[byte]; }

private:
    // Draws a character's glyph into a cleared glyph's rows; false when the
    // font has none.
    using GlyphDrawer = std::function<bool(char16_t ch, Row* rows)>;

    Cp437Face(int width, int height);
    Row* MutableGlyph(unsigned char byte) noexcept;
    void FillGlyphs(const GlyphDrawer& fromFont);

    int width_;
    int height_;
    std::vector<Row> rows_; // 256 glyphs of height_ rows each
    std::array<Source, 256> sources_{};
};

} // namespace glim
