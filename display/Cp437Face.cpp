#include "display/Cp437Face.h"

#include "base/Errors.h"
#include "base/WholeFile.h"
#include "display/Cp437.h"
#include "display/Gunzip.h"

#include <algorithm>

namespace glim {
namespace {

// Console fonts are a few kilobytes; this leaves ample room.
constexpr std::size_t kMaxFontBytes = 1024 * 1024;

struct OwnGlyph {
    char16_t ch;
    Cp437Face::Bitmap rows;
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

const OwnGlyph* FindOwn(char16_t ch) noexcept
{
    const auto found = std::find_if(kOwnGlyphs.begin(), kOwnGlyphs.end(), [ch](const OwnGlyph& g) { return g.ch == ch; });
    return found == kOwnGlyphs.end() ? nullptr : &*found;
}

} // namespace

Cp437Face Cp437Face::FromFont(const PsfFont& font)
{
    if (font.Width() != kCellSize || font.Height() != kCellSize)
        throw EInvalidFont("not an 8 x 8 face");
    Cp437Face face;
    for (int byte = 0; byte < static_cast<int>(face.glyphs_.size()); ++byte) {
        const auto index = static_cast<std::size_t>(byte);
        const char16_t ch = Cp437Glyph(static_cast<unsigned char>(byte));
        if (ch == kTab) {
            face.sources_[index] = Source::Blank; // a tab moves on; it draws nothing
            continue;
        }
        if (const auto glyph = font.GlyphFor(ch)) {
            const auto rows = font.Glyph(*glyph);
            std::copy(rows.begin(), rows.end(), face.glyphs_[index].begin());
            face.sources_[index] = Source::Font;
        } else if (const OwnGlyph* own = FindOwn(ch)) {
            face.glyphs_[index] = own->rows;
            face.sources_[index] = Source::OwnTable;
        } else {
            throw EInvalidFont("no glyph for code page 437 byte " + std::to_string(byte));
        }
    }
    return face;
}

Cp437Face Cp437Face::Load(const std::string& path)
{
    const ByteBuffer file = ReadWholeFile(path);
    const std::vector<std::uint8_t> psf = Gunzip({file.Data(), file.Size()}, kMaxFontBytes);
    return FromFont(PsfFont::Parse(psf));
}

} // namespace glim
