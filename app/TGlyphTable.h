// The 256 frame bytes as glyphs of one display font: which raw font draws
// each byte, its glyph index and its advance. Built once per font, so that a
// tick measures a frame by table look-ups and painting draws positioned glyph
// runs without shaping text again.
#pragma once

#include <QFont>
#include <QRawFont>
#include <QRectF>

#include <array>
#include <string_view>
#include <vector>

namespace glim {

class TGlyphTable {
public:
    // The block elements are filled as rectangles of the character cell
    // rather than drawn from the font: font glyphs are a fraction of a pixel
    // narrower than the cell and leave seams between neighbouring blocks.
    enum class Block { None, Full, Lower, Left, Right, Upper };

    struct Entry {
        quint32 glyph = 0;
        qreal advance = 0;
        int font = 0;       // index into the raw fonts
        bool blank = false; // draws nothing (a blank)
        bool tab = false;   // moves to the next tab stop instead
        Block block = Block::None;
    };

    explicit TGlyphTable(const QFont& font);

    const Entry& operator[](unsigned char byte) const noexcept { return entries_[byte]; }
    const QRawFont& RawFont(int index) const { return rawFonts_.at(static_cast<std::size_t>(index)); }
    int RawFontCount() const noexcept { return static_cast<int>(rawFonts_.size()); }

    int LineHeight() const noexcept { return lineHeight_; }
    int Ascent() const noexcept { return ascent_; }
    // The part of the cell at (x, top) that block fills.
    QRectF BlockRect(Block block, qreal x, qreal top, qreal advance) const noexcept;
    // Where x moves to at a tab: the next stop of every kTabCells average widths.
    qreal NextTabStop(qreal x) const noexcept;
    // Width of one line of frame bytes, tabs expanded.
    qreal LineWidth(std::string_view line) const noexcept;

private:
    void Fill();

    std::vector<QRawFont> rawFonts_; // the display font, then the fallback for glyphs it lacks
    std::array<Entry, 256> entries_{};
    int lineHeight_ = 1;
    int ascent_ = 0;
    qreal tabStop_ = 1;
};

} // namespace glim
