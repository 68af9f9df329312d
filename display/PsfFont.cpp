/*
 * Reads PSF1 and PSF2 console fonts from bytes. Parse picks the version by its magic, and that
 * version's parser checks the header fields against the data, copies the glyph bitmaps, then walks
 * the Unicode table that follows them, passing each glyph's single characters to Map. After Parse
 * returns, Glyph and GlyphFor use only that copy of the bitmaps and the character map, never the
 * input span.
 */
#include "display/PsfFont.h"

#include "base/Errors.h"
#include "base/LittleEndian.h"
#include "base/Utf8.h"

#include <cstddef>
#include <string_view>

namespace glim {
namespace {

constexpr std::uint8_t kPsf1Magic0 = 0x36;
constexpr std::uint8_t kPsf1Magic1 = 0x04;
constexpr std::size_t kPsf1HeaderSize = 4;
constexpr std::uint8_t kPsf1Mode512 = 0x01;
constexpr std::uint8_t kPsf1ModeHasTab = 0x02;
constexpr std::uint8_t kPsf1ModeHasSeq = 0x04;
constexpr int kPsf1Glyphs = 256;
constexpr int kPsf1WideGlyphs = 512;
constexpr int kPsf1Width = 8;
constexpr std::uint16_t kPsf1Separator = 0xFFFF;
constexpr std::uint16_t kPsf1StartSeq = 0xFFFE;

constexpr std::uint32_t kPsf2Magic = 0x864AB572;
constexpr std::size_t kPsf2HeaderSize = 32;
constexpr std::uint32_t kPsf2HasUnicodeTable = 0x01;
constexpr std::uint8_t kPsf2Separator = 0xFF;
constexpr std::uint8_t kPsf2StartSeq = 0xFE;

// Far beyond any console font; keeps a hostile header from asking for a
// huge allocation even when the file claims to be that large.
constexpr std::uint32_t kMaxGlyphs = 65536;
// Caps each PSF2 glyph side, so the byte-count check and count times glyph bytes below stay small.
constexpr std::uint32_t kMaxSide = 64;

} // namespace

PsfFont PsfFont::Parse(std::span<const std::uint8_t> data)
{
    if (data.size() >= kPsf1HeaderSize && data[0] == kPsf1Magic0 && data[1] == kPsf1Magic1)
        return ParsePsf1(data);
    if (data.size() >= kPsf2HeaderSize && ReadU32(data.data()) == kPsf2Magic)
        return ParsePsf2(data);
    throw EInvalidFont("no PSF header");
}

PsfFont PsfFont::ParsePsf1(std::span<const std::uint8_t> data)
{
    // The PSF1 header is four bytes: two of magic, the mode flags at 2 and the glyph height at 3.
    // Parse has already checked that all four are present.
    const std::uint8_t mode = data[2];
    PsfFont font;
    font.width_ = kPsf1Width;
    font.height_ = data[3];
    font.count_ = (mode & kPsf1Mode512) != 0 ? kPsf1WideGlyphs : kPsf1Glyphs;
    // PSF1 glyphs are 8 pixels wide, so each row is one byte and a glyph takes height bytes. A
    // 16-row font in 512-glyph mode holds 512 * 16 = 8192 bytes of bitmaps.
    font.glyphBytes_ = font.height_;
    if (font.height_ == 0)
        throw EInvalidFont("glyph height 0");
    if ((mode & (kPsf1ModeHasTab | kPsf1ModeHasSeq)) == 0)
        throw EInvalidFont("no Unicode table");
    const std::size_t glyphData = static_cast<std::size_t>(font.count_) * font.glyphBytes_;
    // Parse guaranteed the header, so this subtraction cannot wrap. Comparing the remainder with
    // the need avoids adding to an offset.
    if (data.size() - kPsf1HeaderSize < glyphData)
        throw EInvalidFont("glyphs run past the end of the file");
    font.bitmaps_.assign(data.begin() + kPsf1HeaderSize, data.begin() + kPsf1HeaderSize + glyphData);
    // The Unicode table is whatever follows the bitmaps. If it is empty, reading it throws,
    // because there are always at least 256 glyphs to find entries for.
    font.ReadUcs2Table(data.subspan(kPsf1HeaderSize + glyphData));
    return font;
}

PsfFont PsfFont::ParsePsf2(std::span<const std::uint8_t> data)
{
    // The PSF2 header fields are 32-bit words at offsets 8 to 28. Parse checked that all 32 header
    // bytes exist.
    const std::uint32_t headerSize = ReadU32(data.data() + 8);
    const std::uint32_t flags = ReadU32(data.data() + 12);
    const std::uint32_t count = ReadU32(data.data() + 16);
    const std::uint32_t glyphBytes = ReadU32(data.data() + 20);
    const std::uint32_t height = ReadU32(data.data() + 24);
    const std::uint32_t width = ReadU32(data.data() + 28);
    // The header may be longer than 32 bytes, since the bitmaps start at headerSize. It may not
    // pass the file's end, so data.size() - headerSize below cannot wrap.
    if (headerSize < kPsf2HeaderSize || headerSize > data.size())
        throw EInvalidFont("header size outside the file");
    if (count == 0 || count > kMaxGlyphs)
        throw EInvalidFont("glyph count out of range");
    if (width == 0 || width > kMaxSide || height == 0 || height > kMaxSide)
        throw EInvalidFont("glyph size out of range");
    // Rows are padded to whole bytes. A 9-wide, 16-row glyph needs (9 + 7) / 8 = 2 bytes a row, 32
    // in all. Any other count is refused, so Glyph's slices fall on row boundaries.
    if (glyphBytes != height * ((width + kBitsPerByte - 1) / kBitsPerByte))
        throw EInvalidFont("glyph byte count does not match its size");
    if ((flags & kPsf2HasUnicodeTable) == 0)
        throw EInvalidFont("no Unicode table");
    // Both factors are capped above, so the product cannot overflow.
    const std::size_t glyphData = static_cast<std::size_t>(count) * glyphBytes;
    if (data.size() - headerSize < glyphData)
        throw EInvalidFont("glyphs run past the end of the file");
    PsfFont font;
    font.width_ = static_cast<int>(width);
    font.height_ = static_cast<int>(height);
    font.count_ = static_cast<int>(count);
    font.glyphBytes_ = glyphBytes;
    font.bitmaps_.assign(data.begin() + headerSize, data.begin() + headerSize + glyphData);
    // If no bytes follow the bitmaps, the table read throws, since count is at least 1.
    font.ReadUtf8Table(data.subspan(headerSize + glyphData));
    return font;
}

void PsfFont::ReadUcs2Table(std::span<const std::uint8_t> table)
{
    std::size_t at = 0;
    // Each glyph's entry is a list of 16-bit units ended by kPsf1Separator, in glyph order. The
    // loop reads exactly count_ entries and ignores any bytes after the last.
    for (int glyph = 0; glyph < count_; ++glyph) {
        // Reset per glyph: a sequence marker affects only the rest of its own glyph's entry.
        bool inSequence = false;
        for (;;) {
            if (table.size() - at < sizeof(std::uint16_t))
                throw EInvalidFont("Unicode table runs off the end");
            const std::uint16_t unit = ReadU16(table.data() + at);
            at += sizeof(std::uint16_t);
            if (unit == kPsf1Separator)
                break;
            if (unit == kPsf1StartSeq)
                inSequence = true; // combining sequences: not single characters
            else if (!inSequence)
                Map(unit, glyph);
        }
    }
}

void PsfFont::ReadUtf8Table(std::span<const std::uint8_t> table)
{
    std::size_t at = 0;
    for (int glyph = 0; glyph < count_; ++glyph) {
        bool inSequence = false;
        for (;;) {
            if (at >= table.size())
                throw EInvalidFont("Unicode table runs off the end");
            const std::uint8_t lead = table[at];
            // The bytes 0xFF and 0xFE are tested before decoding. They never occur in valid UTF-8,
            // so they cannot be mistaken for part of a character.
            if (lead == kPsf2Separator) {
                ++at;
                break;
            }
            if (lead == kPsf2StartSeq) {
                ++at;
                inSequence = true;
                continue;
            }
            // The decoder gets all remaining bytes, and next.length says how far to advance.
            const Utf8Char next = DecodeUtf8(
                std::string_view(reinterpret_cast<const char*>(table.data()) + at, table.size() - at));
            if (!next.valid)
                throw EInvalidFont("broken UTF-8 in the Unicode table");
            if (!inSequence)
                Map(next.code, glyph);
            at += next.length;
        }
    }
}

void PsfFont::Map(char32_t ch, int glyph)
{
    unicode_.emplace(ch, glyph); // the first glyph named for a character wins
}

std::span<const std::uint8_t> PsfFont::Glyph(int index) const
{
    // bitmaps_ holds exactly count_ * glyphBytes_ bytes, so this check keeps the slice inside it.
    if (index < 0 || index >= count_)
        throw EInvalidFont("glyph index out of range");
    return std::span<const std::uint8_t>(bitmaps_).subspan(static_cast<std::size_t>(index) * glyphBytes_, glyphBytes_);
}

std::optional<int> PsfFont::GlyphFor(char32_t ch) const
{
    const auto found = unicode_.find(ch);
    if (found == unicode_.end())
        return std::nullopt;
    return found->second;
}

} // namespace glim
