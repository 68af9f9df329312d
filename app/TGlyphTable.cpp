#include "app/TGlyphTable.h"

#include "display/Cp437.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace glim {
namespace {

// Glyphs the chosen font lacks (box drawing, shades) come from this font,
// which the program depends on.
const char* const kFallbackFamily = "DejaVu Sans Mono";
constexpr quint32 kMissingGlyph = 0;
constexpr qreal kMinAdvance = 1;
// Guards the tab stop against rounding just below a stop.
constexpr qreal kStopEpsilon = 1e-6;

TGlyphTable::Block BlockOf(char16_t ch) noexcept
{
    switch (ch) {
    case u'\u2588': return TGlyphTable::Block::Full;
    case u'\u2584': return TGlyphTable::Block::Lower;
    case u'\u258C': return TGlyphTable::Block::Left;
    case u'\u2590': return TGlyphTable::Block::Right;
    case u'\u2580': return TGlyphTable::Block::Upper;
    default: return TGlyphTable::Block::None;
    }
}

// Full hinting puts every glyph on whole pixels, advances included, so
// shade and block glyphs tile without seams.
QFont Hinted(QFont font)
{
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QRawFont RawFontFor(const QFont& font)
{
    return QRawFont::fromFont(Hinted(font));
}

quint32 GlyphIndex(const QRawFont& raw, char16_t ch)
{
    const QChar c(ch);
    const QList<quint32> glyphs = raw.glyphIndexesForString(QString(c));
    return glyphs.isEmpty() ? kMissingGlyph : glyphs.front();
}

} // namespace

TGlyphTable::TGlyphTable(const QFont& font)
{
    rawFonts_.push_back(RawFontFor(font));
    QFont fallback(font);
    fallback.setFamily(kFallbackFamily);
    rawFonts_.push_back(RawFontFor(fallback));

    // Lines sit exactly one font height apart, so that block glyphs of one
    // line touch those of the next.
    const QRawFont& primary = rawFonts_.front();
    ascent_ = static_cast<int>(std::round(primary.ascent()));
    lineHeight_ = std::max(1, static_cast<int>(std::round(primary.ascent() + primary.descent())));
    const qreal averageWidth = std::max(kMinAdvance, std::round(QFontMetricsF(Hinted(font)).averageCharWidth()));
    tabStop_ = averageWidth * kTabCells;
    Fill();
}

void TGlyphTable::Fill()
{
    for (int byte = 0; byte < static_cast<int>(entries_.size()); ++byte) {
        Entry& e = entries_[static_cast<std::size_t>(byte)];
        const char16_t ch = Cp437Glyph(static_cast<unsigned char>(byte));
        e.tab = ch == u'\t';
        e.blank = ch == u' ' || ch == u'\u00A0';
        e.block = BlockOf(ch);
        if (e.tab)
            continue;
        for (int f = 0; f < RawFontCount(); ++f) {
            e.font = f;
            e.glyph = GlyphIndex(RawFont(f), ch);
            if (e.glyph != kMissingGlyph)
                break;
        }
        if (e.glyph == kMissingGlyph)
            e.font = 0; // the display font's "missing" box
        const QList<QPointF> advances = RawFont(e.font).advancesForGlyphIndexes(QList<quint32>{e.glyph});
        // Whole pixels: text art lives on a grid of equal cells, and fractional
        // advances would make columns drift by a pixel here and there.
        const qreal advance = advances.isEmpty() ? kMinAdvance : advances.front().x();
        e.advance = std::max(kMinAdvance, std::round(advance));
    }
}

QRectF TGlyphTable::BlockRect(Block block, qreal x, qreal top, qreal advance) const noexcept
{
    const qreal halfWidth = std::round(advance / 2);
    const qreal halfHeight = std::round(lineHeight_ / 2.0);
    switch (block) {
    case Block::Full: return QRectF(x, top, advance, lineHeight_);
    case Block::Lower: return QRectF(x, top + halfHeight, advance, lineHeight_ - halfHeight);
    case Block::Left: return QRectF(x, top, halfWidth, lineHeight_);
    case Block::Right: return QRectF(x + halfWidth, top, advance - halfWidth, lineHeight_);
    case Block::Upper: return QRectF(x, top, advance, halfHeight);
    case Block::None: break;
    }
    return QRectF();
}

qreal TGlyphTable::NextTabStop(qreal x) const noexcept
{
    return (std::floor(x / tabStop_ + kStopEpsilon) + 1) * tabStop_;
}

qreal TGlyphTable::LineWidth(std::string_view line) const noexcept
{
    qreal x = 0;
    for (const char byte : line) {
        const Entry& e = entries_[static_cast<unsigned char>(byte)];
        x = e.tab ? NextTabStop(x) : x + e.advance;
    }
    return x;
}

} // namespace glim
