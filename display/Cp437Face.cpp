/*
 * Builds a Cp437Face for all 256 frame bytes from a PSF or PCF font. FillGlyphs walks the bytes in
 * order, asks a drawer made for the font's format for each byte's glyph, uses the built-in table
 * only for an 8 x 8 face and only where the font lacks the glyph, and throws when neither has it.
 * Rows are left-aligned in a 16-bit Row, so font bits are shifted to its top end. Load reads a
 * file under a size cap, unpacks it under the same cap, and picks the PCF parser when IsPcf
 * accepts the data.
 */
#include "display/Cp437Face.h"

#include "base/Errors.h"
#include "base/WholeFile.h"
#include "display/Cp437.h"
#include "display/Gunzip.h"
#include "display/PcfFont.h"
#include "display/PsfFont.h"

#include <algorithm>

namespace glim {
namespace {

// Console fonts are a few kilobytes and X11's misc faces under a megabyte;
// this leaves ample room.
constexpr std::size_t kMaxFontBytes = 4 * 1024 * 1024;
constexpr int kGlyphCount = 256;
constexpr int kBitsPerByte = 8;
// The face our own glyphs are drawn for: the VGA console's.
constexpr int kOwnSide = 8;

// Each row is a byte with its leftmost pixel in the top bit; FillGlyphs shifts it into the Row's
// top byte.
struct OwnGlyph {
    char16_t ch;
    std::array<std::uint8_t, kOwnSide> rows;
};

// Code page 437 glyphs the VGA console faces leave out, drawn in their style.
constexpr std::array<OwnGlyph, 7> kOwnGlyphs = {{
    {u'\u25BA', {0x80, 0xE0, 0xF8, 0xFE, 0xF8, 0xE0, 0x80, 0x00}}, // black right-pointing pointer
    {u'\u25C4', {0x02, 0x0E, 0x3E, 0xFE, 0x3E, 0x0E, 0x02, 0x00}}, // black left-pointing pointer
    {u'\u20A7', {0xF8, 0xCC, 0xCC, 0xFA, 0xC6, 0xCF, 0xC6, 0xC7}}, // peseta sign
    {u'\u2310', {0x00, 0x00, 0x00, 0xFC, 0xC0, 0xC0, 0x00, 0x00}}, // reversed not sign
    {u'\u221E', {0x00, 0x00, 0x7E, 0xDB, 0xDB, 0x7E, 0x00, 0x00}}, // infinity
    {u'\u2229', {0x78, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x00}}, // intersection
    {u'\u2261', {0x00, 0x7E, 0x00, 0x7E, 0x00, 0x7E, 0x00, 0x00}}, // identical to
}};

// A linear search of the seven entries; null when the character has none.
const OwnGlyph* FindOwn(char16_t ch) noexcept
{
    const auto found = std::find_if(kOwnGlyphs.begin(), kOwnGlyphs.end(), [ch](const OwnGlyph& g) { return g.ch == ch; });
    return found == kOwnGlyphs.end() ? nullptr : &*found;
}

} // namespace

Cp437Face::Cp437Face(int width, int height) : width_(width), height_(height)
{
    // The cell is checked before anything is allocated; a width above 16 would not fit a Row.
    if (width < 1 || width > kMaxCellWidth || height < 1 || height > kMaxCellHeight)
        throw EInvalidFont("a cell of " + std::to_string(width) + " x " + std::to_string(height) +
                           " pixels is no small text face");
    // All rows start cleared, as a GlyphDrawer expects; an 8-row face holds 256 * 8 = 2048 rows.
    rows_.assign(static_cast<std::size_t>(kGlyphCount) * static_cast<std::size_t>(height), 0);
}

Cp437Face::Row* Cp437Face::MutableGlyph(unsigned char byte) noexcept
{
    // Byte b's glyph is the height_ rows from b * height_.
    return rows_.data() + std::size_t{byte} * static_cast<std::size_t>(height_);
}

void Cp437Face::FillGlyphs(const GlyphDrawer& fromFont)
{
    const bool ownTableFits = width_ == kOwnSide && height_ == kOwnSide;
    for (int b = 0; b < kGlyphCount; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const char16_t ch = Cp437Glyph(byte);
        Row* rows = MutableGlyph(byte);
        // Byte 9 maps to the tab itself, and its rows stay cleared.
        if (ch == kTab) {
            sources_[byte] = Source::Blank; // a tab moves on; it draws nothing
        } else if (fromFont(ch, rows)) {
            sources_[byte] = Source::Font;
        } else if (const OwnGlyph* own = ownTableFits ? FindOwn(ch) : nullptr) {
            for (int r = 0; r < kOwnSide; ++r)
                rows[r] = static_cast<Row>(own->rows[static_cast<std::size_t>(r)] << kBitsPerByte);
            sources_[byte] = Source::OwnTable;
        } else {
            // The face is a local of FromFont, so a throw here hands out no half-built face.
            throw EInvalidFont("no glyph for code page 437 byte " + std::to_string(b));
        }
    }
}

Cp437Face Cp437Face::FromFont(const PsfFont& font)
{
    Cp437Face face(font.Width(), font.Height());
    const int rowBytes = font.BytesPerRow(); // at most 2: the width is checked above
    // Keeps the cell's top width_ bits: width 5 gives ~0 << 11, 0xF800, clearing the padding bits
    // of the font's bytes.
    const Row inCell = static_cast<Row>(~Row{0} << (kRowBits - face.width_));
    face.FillGlyphs([&](char16_t ch, Row* rows) {
        const auto glyph = font.GlyphFor(ch);
        if (!glyph)
            return false;
        const auto bytes = font.Glyph(*glyph);
        for (int r = 0; r < face.height_; ++r) {
            unsigned row = 0;
            for (int k = 0; k < rowBytes; ++k)
                row |= unsigned{bytes[static_cast<std::size_t>(r * rowBytes + k)]} << (kRowBits - kBitsPerByte * (k + 1));
            rows[r] = static_cast<Row>(row) & inCell;
        }
        return true;
    });
    return face;
}

namespace {

// The advance every glyph of a fixed-pitch font shares: the blank's.
int CellWidthOf(const PcfFont& font)
{
    // The cell's width comes from the space glyph, so a font without one is rejected.
    const auto blank = font.GlyphFor(U' ');
    if (!blank)
        throw EInvalidFont("no glyph for code page 437 byte 32");
    return font.MetricsOf(*blank).advance;
}

} // namespace

Cp437Face Cp437Face::FromFont(const PcfFont& font)
{
    Cp437Face face(CellWidthOf(font), font.Ascent() + font.Descent());
    face.FillGlyphs([&](char16_t ch, Row* rows) {
        const auto glyph = font.GlyphFor(ch);
        if (!glyph)
            return false;
        const PcfFont::Metrics& m = font.MetricsOf(*glyph);
        // A glyph of another advance than the space's is rejected, whatever byte it serves.
        if (m.advance != face.width_)
            throw EInvalidFont("glyphs of more than one width");
        for (int r = 0; r < m.Rows(); ++r) {
            // Places glyph row r against the face's ascent: ascent 7, glyph ascent 5 and r 0 give
            // y 2; pixels outside the cell are skipped.
            const int y = font.Ascent() - m.ascent + r;
            for (int c = 0; c < m.Columns(); ++c) {
                const int x = m.left + c;
                if (y >= 0 && y < face.height_ && x >= 0 && x < face.width_ && font.Ink(*glyph, c, r))
                    rows[y] = static_cast<Row>(rows[y] | (kLeftPixel >> x));
            }
        }
        return true;
    });
    return face;
}

Cp437Face Cp437Face::Load(const std::string& path)
{
    // A font file is at most what it may unpack to.
    const std::string file = ReadWholeFile(path, kMaxFontBytes);
    const std::vector<std::uint8_t> data =
        Gunzip({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()}, kMaxFontBytes);
    // Whatever IsPcf turns down goes to the PSF parser.
    if (PcfFont::IsPcf(data))
        return FromFont(PcfFont::Parse(data));
    return FromFont(PsfFont::Parse(data));
}

} // namespace glim
