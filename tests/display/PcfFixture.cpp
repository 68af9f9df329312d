/*
 * Builds PCF font files byte by byte from a Font description and offers helpers that locate and
 * overwrite their fields. Build serialises one table per kind and writes them after a
 * little-endian header and table of contents, each entry holding type, format, padded size and
 * offset. Each table body opens with its format word, and the fields after it use the byte order
 * that word names. The table order matches TableIndex, so tests reach an entry through TocField
 * and spoil it with the With helpers.
 */
#include "PcfFixture.h"

#include "display/Cp437.h"

#include <algorithm>

namespace pcftest {
namespace {

constexpr std::uint32_t kAcceleratorsType = 1U << 8; // the BDF accelerators
constexpr std::uint32_t kMetricsType = 1U << 2;
constexpr std::uint32_t kBitmapsType = 1U << 3;
constexpr std::uint32_t kEncodingsType = 1U << 5;
// Compressed metrics store each value as one byte with 0x80 added, so -1 becomes 0x7F and 5
// becomes 0x85, and only -128 to 127 fit.
constexpr int kBias = 0x80;

// Appends the low `bytes` bytes of v and drops the higher ones, most significant first when msb is
// set: 0x01020304 with bytes 2 gives 03 04, or 04 03 without msb.
void Put(Bytes& b, std::uint32_t v, int bytes, bool msb)
{
    for (int i = 0; i < bytes; ++i) {
        const int shift = 8 * (msb ? bytes - 1 - i : i);
        b.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

struct Table {
    std::uint32_t type;
    std::uint32_t format;
    Bytes bytes; // from the format word on
};

// The format word is always written little-endian, whatever byte order the table's own fields use.
Table Start(std::uint32_t type, std::uint32_t format)
{
    Table t{type, format, {}};
    Put(t.bytes, format, 4, false);
    return t;
}

// Reads ascentDescent without a check, so only call it for a font that has one; Build does.
Table Accelerators(const Font& f)
{
    const std::uint32_t format = f.msbNumbers ? kMsbByte : 0;
    Table t = Start(kAcceleratorsType, format);
    t.bytes.insert(t.bytes.end(), 8, 0); // flags
    // Font ascent, descent and a zero overlap, in the font's byte order, after the eight flag
    // bytes.
    Put(t.bytes, static_cast<std::uint32_t>(f.ascentDescent->first), 4, f.msbNumbers);
    Put(t.bytes, static_cast<std::uint32_t>(f.ascentDescent->second), 4, f.msbNumbers);
    Put(t.bytes, 0, 4, f.msbNumbers);    // overlap
    t.bytes.insert(t.bytes.end(), 24, 0); // the min and max boxes
    return t;
}

// Compressed: a 2-byte count, then five biased bytes a glyph. Uncompressed: a 4-byte count, then
// five 16-bit values and 16-bit attributes, 12 bytes a glyph, with negatives stored as two's
// complement (-1 as 0xFFFF).
Table Metrics(const Font& f)
{
    const std::uint32_t format = (f.msbNumbers ? kMsbByte : 0) | (f.compressedMetrics ? kCompressed : 0);
    Table t = Start(kMetricsType, format);
    const auto count = static_cast<std::uint32_t>(f.glyphs.size());
    Put(t.bytes, count, f.compressedMetrics ? 2 : 4, f.msbNumbers);
    for (const Glyph& g : f.glyphs) {
        for (const int v : {g.left, g.right, g.advance, g.ascent, g.descent}) {
            if (f.compressedMetrics)
                t.bytes.push_back(static_cast<std::uint8_t>(v + kBias));
            else
                Put(t.bytes, static_cast<std::uint16_t>(v), 2, f.msbNumbers);
        }
        if (!f.compressedMetrics)
            Put(t.bytes, 0, 2, f.msbNumbers); // attributes
    }
    return t;
}

Table Bitmaps(const Font& f)
{
    // The count and offsets follow the bitmap format's own byte-order bit, not msbNumbers.
    const bool msb = (f.bitmapFormat & kMsbByte) != 0;
    Table t = Start(kBitmapsType, f.bitmapFormat);
    Put(t.bytes, static_cast<std::uint32_t>(f.glyphs.size()), 4, msb);
    Bytes data;
    for (const Glyph& g : f.glyphs) {
        // Each glyph's offset is where its bitmap starts in the joined data, so glyph bitmaps must
        // already carry the padding the format names.
        Put(t.bytes, static_cast<std::uint32_t>(data.size()), 4, msb);
        data.insert(data.end(), g.bitmap.begin(), g.bitmap.end());
    }
    for (int pad = 0; pad < 4; ++pad)
        Put(t.bytes, static_cast<std::uint32_t>(data.size()), 4, msb); // only the format's own is read
    t.bytes.insert(t.bytes.end(), data.begin(), data.end());
    return t;
}

// First and last column, first and last row and a zero default character, then one glyph index for
// each code, row by row; nothing here checks that the encodings count matches the ranges.
Table Encodings(const Font& f)
{
    Table t = Start(kEncodingsType, f.msbNumbers ? kMsbByte : 0);
    for (const int v : {f.firstColumn, f.lastColumn, f.firstRow, f.lastRow, 0})
        Put(t.bytes, static_cast<std::uint16_t>(v), 2, f.msbNumbers);
    for (const std::uint16_t glyph : f.encodings)
        Put(t.bytes, glyph, 2, f.msbNumbers);
    return t;
}

} // namespace

// Four tables are always written, so every TableIndex entry holds its table whether or not the
// font has accelerators.
Bytes Build(const Font& font)
{
    std::vector<Table> tables;
    if (font.ascentDescent)
        tables.push_back(Accelerators(font));
    else
        tables.push_back(Start(1U << 0, 0)); // an empty properties table keeps the entries in their places
    tables.push_back(Metrics(font));
    tables.push_back(Bitmaps(font));
    tables.push_back(Encodings(font));
    // The PCF magic, followed by the table count.
    Bytes b = {0x01, 'f', 'c', 'p'};
    Put(b, static_cast<std::uint32_t>(tables.size()), 4, false);
    // Bodies start after the 8-byte header and 16 bytes per entry; with four tables, the first
    // sits at 72.
    std::uint32_t offset = static_cast<std::uint32_t>(8 + 16 * tables.size());
    for (Table& t : tables) {
        // Padding comes before the size is recorded, so both the entry's size and the next offset
        // include it.
        while (t.bytes.size() % 4 != 0)
            t.bytes.push_back(0); // tables start on 32-bit boundaries
        for (const std::uint32_t v : {t.type, t.format, static_cast<std::uint32_t>(t.bytes.size()), offset})
            Put(b, v, 4, false);
        offset += static_cast<std::uint32_t>(t.bytes.size());
    }
    for (const Table& t : tables)
        b.insert(b.end(), t.bytes.begin(), t.bytes.end());
    return b;
}

// One glyph, index 0, at left 0 and advance `width`, with height-1 rows above the baseline and 1
// below; the encodings span the full 256 x 256 range, so a code point indexes its entry directly.
Bytes Cp437Cells(int width, int height, std::uint8_t rowBits, const std::vector<char16_t>& missing)
{
    Font font;
    font.ascentDescent = std::pair{height - 1, 1};
    Glyph g{0, width, width, height - 1, 1, {}};
    for (int row = 0; row < height; ++row) {
        // One byte of row bits, then three zero bytes, matching the kPad4 and kUnit1 of
        // kX11Bitmaps.
        g.bitmap.push_back(rowBits);
        g.bitmap.insert(g.bitmap.end(), 3, 0); // padded to four bytes
    }
    font.glyphs = {g};
    font.firstColumn = 0;
    font.lastColumn = 255;
    font.firstRow = 0;
    font.lastRow = 255;
    font.encodings.assign(256 * 256, kNoGlyph);
    for (int byte = 0; byte < 256; ++byte) {
        const char16_t ch = glim::Cp437Glyph(static_cast<unsigned char>(byte));
        if (std::find(missing.begin(), missing.end(), ch) == missing.end())
            font.encodings[ch] = 0;
    }
    return Build(font);
}

std::size_t TocField(std::size_t table, std::size_t field)
{
    // 8 header bytes, 16 per entry, 4 per field: the metrics offset field is at 8 + 16 + 12 = 36.
    return 8 + 16 * table + 4 * field;
}

std::uint32_t ReadLe32(const Bytes& b, std::size_t at)
{
    // The top byte is widened before shifting by 24, so it can't reach an int's sign bit.
    return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16) | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

Bytes WithLe32(Bytes b, std::size_t at, std::uint32_t v)
{
    Bytes field;
    Put(field, v, 4, false);
    // Works on a copy and returns it; at + 4 must lie within b.
    std::copy(field.begin(), field.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
    return b;
}

Bytes WithBe32(Bytes b, std::size_t at, std::uint32_t v)
{
    Bytes field;
    Put(field, v, 4, true);
    std::copy(field.begin(), field.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
    return b;
}

Bytes WithBe16(Bytes b, std::size_t at, std::uint16_t v)
{
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
    return b;
}

} // namespace pcftest
