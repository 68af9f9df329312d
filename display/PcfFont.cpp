/*
 * Reads a PCF bitmap font from memory. The table of contents is checked first, so that tables lie
 * inside the file, apart from each other and one per kind. Then the metrics, bitmaps and encodings
 * tables are read into the font, and the height comes from the accelerators or, lacking them, from
 * the glyph metrics. Each table is read through a Table view whose reads follow the table's byte
 * order and throw EInvalidFont past its end. After parsing, MetricsOf, Ink and GlyphFor look
 * glyphs up by index or by character code.
 */
#include "display/PcfFont.h"

#include "base/Errors.h"
#include "base/LittleEndian.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

namespace glim {
namespace {

constexpr std::array<std::uint8_t, 4> kMagic = {0x01, 'f', 'c', 'p'};
// The four magic bytes and the 32-bit table count come before the first entry.
constexpr std::size_t kTocStart = 8;
constexpr std::size_t kTocEntryBytes = 16;
// An entry: type, format, size and offset, 32-bit each.
constexpr std::size_t kTocFormatAt = 4;
constexpr std::size_t kTocSizeAt = 8;
constexpr std::size_t kTocOffsetAt = 12;
// bdftopcf writes nine kinds of table; room for a few more, not for a
// table of contents that claims the whole file.
constexpr std::uint32_t kMaxTables = 32;

// Table types are single bits; only these five are looked up.
constexpr std::uint32_t kAccelerators = 1U << 1;
constexpr std::uint32_t kMetrics = 1U << 2;
constexpr std::uint32_t kBitmaps = 1U << 3;
constexpr std::uint32_t kEncodings = 1U << 5;
constexpr std::uint32_t kBdfAccelerators = 1U << 8;

// A format word: the table's layout in the high bits, how its numbers and
// bitmaps are stored in the low byte.
constexpr std::uint32_t kLayoutMask = 0xFFFFFF00;
constexpr std::uint32_t kDefaultLayout = 0;
// These two layouts share a value and are told apart only by which table's format word is being
// read.
constexpr std::uint32_t kCompressedMetrics = 0x100;
constexpr std::uint32_t kAcceleratorsWithInkBounds = 0x100;
// In the low byte, bits 0-1 are the row padding's log2, bit 2 the byte order, bit 3 the bit order
// and bits 4-5 the scan unit's log2; Parse refuses bits 6-7.
constexpr std::uint32_t kGlyphPadMask = 0x03;
constexpr std::uint32_t kMsbByteFirst = 0x04;
constexpr std::uint32_t kMsbBitFirst = 0x08;
constexpr std::uint32_t kScanUnitMask = 0x30;
constexpr int kScanUnitShift = 4;
constexpr std::uint32_t kUnusedFormatBits = 0xC0;

constexpr std::size_t kFormatBytes = 4;
constexpr std::size_t kCompressedMetricBytes = 5;
constexpr std::size_t kMetricBytes = 12;
// A compressed metric byte stores the value plus 0x80: 0x85 reads as 5, 0x7E as -2.
constexpr int kCompressedBias = 0x80;
constexpr std::size_t kBitmapSizeCount = 4;
// The format word and five 16-bit fields; ReadEncodings reads the first four and passes over the
// fifth.
constexpr std::size_t kEncodingHeaderBytes = kFormatBytes + 5 * sizeof(std::uint16_t);
constexpr int kByteValues = 256;
constexpr std::uint16_t kNoGlyph = 0xFFFF;
// Glyph indices are 16 bits, kNoGlyph excluded.
constexpr std::size_t kMaxGlyphs = kNoGlyph;
// Format, eight flag bytes, ascent, descent, overlap, two boxes; the ink
// bounds add two more boxes.
constexpr std::size_t kAscentAt = kFormatBytes + 8;
constexpr std::size_t kDescentAt = kAscentAt + 4;
constexpr std::size_t kAcceleratorBytes = kDescentAt + 8 + 2 * kMetricBytes;
constexpr std::size_t kAcceleratorInkBytes = kAcceleratorBytes + 2 * kMetricBytes;
constexpr int kBitsPerByte = 8;
constexpr std::uint8_t kLeftBit = 0x80;

// Exponents come from two-bit fields, so the result is 1, 2, 4 or 8.
std::size_t Power2(std::uint32_t exponent) noexcept
{
    return std::size_t{1} << exponent;
}

} // namespace

struct PcfFont::TocEntry {
    std::uint32_t type = 0;
    std::uint32_t format = 0;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
};

// One table's bytes, read in the byte order its format names; every read is
// checked against the table's end.
class PcfFont::Table {
public:
    // Holds only a view of the bytes, so the span given to Parse must outlive every Table made
    // from it.
    Table(std::span<const std::uint8_t> bytes, std::uint32_t format) : bytes_(bytes), format_(format) {}

    std::uint32_t Format() const noexcept { return format_; }
    std::uint32_t Layout() const noexcept { return format_ & kLayoutMask; }

    // Throws unless count bytes from at lie inside the table.
    void Need(std::size_t at, std::size_t count) const
    {
        // Written as a subtraction so at + count cannot wrap around.
        if (at > bytes_.size() || bytes_.size() - at < count)
            throw EInvalidFont("a table is cut short");
    }
    std::span<const std::uint8_t> Bytes(std::size_t at, std::size_t count) const
    {
        Need(at, count);
        return bytes_.subspan(at, count);
    }
    std::uint8_t U8(std::size_t at) const { return Bytes(at, 1)[0]; }
    std::uint16_t U16(std::size_t at) const
    {
        const auto b = Bytes(at, sizeof(std::uint16_t));
        // With kMsbByteFirst the first byte is the high one: bytes 01 02 read as 0x0102.
        return (format_ & kMsbByteFirst) != 0 ? static_cast<std::uint16_t>(b[0] << kBitsPerByte | b[1])
                                              : ReadU16(b.data());
    }
    std::uint32_t U32(std::size_t at) const
    {
        if ((format_ & kMsbByteFirst) == 0)
            return ReadU32(Bytes(at, sizeof(std::uint32_t)).data());
        // Big-endian 32 bits as two big-endian halves, high half first: bytes 00 01 00 02 give
        // 0x00010002.
        return static_cast<std::uint32_t>(U16(at)) << (2 * kBitsPerByte) | U16(at + sizeof(std::uint16_t));
    }
    int I16(std::size_t at) const { return static_cast<std::int16_t>(U16(at)); }
    int I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }

private:
    std::span<const std::uint8_t> bytes_;
    std::uint32_t format_;
};

bool PcfFont::IsPcf(std::span<const std::uint8_t> data) noexcept
{
    return data.size() >= kMagic.size() && std::equal(kMagic.begin(), kMagic.end(), data.begin());
}

std::vector<PcfFont::TocEntry> PcfFont::ReadToc(std::span<const std::uint8_t> data)
{
    if (data.size() < kTocStart)
        throw EInvalidFont("no PCF table of contents");
    // The count is read with ReadU32 directly, not in any table's byte order.
    const std::uint32_t count = ReadU32(data.data() + kMagic.size());
    if (count == 0 || count > kMaxTables)
        throw EInvalidFont("table count out of range");
    // At most 32 entries keeps this at 8 + 32 × 16 = 520 bytes, so it cannot overflow.
    const std::size_t tocEnd = kTocStart + count * kTocEntryBytes;
    if (tocEnd > data.size())
        throw EInvalidFont("the table of contents runs past the end of the file");
    std::vector<TocEntry> toc(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = data.data() + kTocStart + i * kTocEntryBytes;
        toc[i] = {ReadU32(entry), ReadU32(entry + kTocFormatAt), ReadU32(entry + kTocSizeAt), ReadU32(entry + kTocOffsetAt)};
        // An offset inside the header or the table of contents is refused; one equal to the file
        // size passes and leaves zero room.
        if (toc[i].offset < tocEnd || toc[i].offset > data.size())
            throw EInvalidFont("a table lies outside the file");
    }
    // Sorting by offset lets the overlap check compare each table only with the one before it.
    std::sort(toc.begin(), toc.end(), [](const auto& a, const auto& b) { return a.offset < b.offset; });
    for (std::size_t i = 0; i < toc.size(); ++i) {
        TocEntry& entry = toc[i];
        // Cannot go negative, since every offset was checked against the file size above.
        const std::size_t room = data.size() - entry.offset;
        // bdftopcf states 100 bytes for the accelerators whatever they hold,
        // and writes the last table only as long as it is: that one may end
        // with the file.
        if (i + 1 == toc.size())
            entry.size = static_cast<std::uint32_t>(std::min<std::size_t>(entry.size, room));
        else if (entry.size > room)
            throw EInvalidFont("a table lies outside the file");
        // Widened to 64 bits so that offset plus size cannot wrap past the next offset.
        if (i > 0 && std::uint64_t{toc[i - 1].offset} + toc[i - 1].size > entry.offset)
            throw EInvalidFont("tables overlap");
        // Scans the earlier entries for the same type; with at most 32 entries the quadratic cost
        // stays small.
        if (std::any_of(toc.begin(), toc.begin() + static_cast<std::ptrdiff_t>(i),
                        [&](const auto& e) { return e.type == entry.type; }))
            throw EInvalidFont("two tables of one kind");
    }
    return toc;
}

PcfFont PcfFont::Parse(std::span<const std::uint8_t> data)
{
    if (!IsPcf(data))
        throw EInvalidFont("no PCF header");
    const std::vector<TocEntry> toc = ReadToc(data);
    // Finds a table by kind; its first four bytes must repeat its entry's format word, and the
    // unused format bits must be clear.
    const auto table = [&](std::uint32_t type, const char* name) -> std::optional<Table> {
        const auto entry = std::find_if(toc.begin(), toc.end(), [type](const TocEntry& e) { return e.type == type; });
        if (entry == toc.end())
            return std::nullopt;
        const auto bytes = data.subspan(entry->offset, entry->size);
        if (bytes.size() < kFormatBytes || ReadU32(bytes.data()) != entry->format)
            throw EInvalidFont(std::string("the ") + name + " table's format differs from its entry");
        if ((entry->format & kUnusedFormatBits) != 0)
            throw EInvalidFont(std::string("unknown format of the ") + name + " table");
        return Table(bytes, entry->format);
    };
    const auto required = [&](std::uint32_t type, const char* name) {
        std::optional<Table> found = table(type, name);
        if (!found)
            throw EInvalidFont(std::string("no ") + name + " table");
        return *found;
    };
    PcfFont font;
    // Metrics go first: ReadBitmaps compares its count with metrics_, and ReadEncodings checks
    // each glyph index against it.
    font.ReadMetrics(required(kMetrics, "metrics"));
    font.ReadBitmaps(required(kBitmaps, "bitmaps"));
    font.ReadEncodings(required(kEncodings, "encodings"));
    // The BDF accelerators describe the glyphs encoded; the older ones may not.
    if (auto accelerators = table(kBdfAccelerators, "accelerators"))
        font.ReadAccelerators(*accelerators);
    else if (auto older = table(kAccelerators, "accelerators"))
        font.ReadAccelerators(*older);
    else
        font.TakeTallestGlyph();
    return font;
}

void PcfFont::ReadMetrics(const Table& table)
{
    const bool compressed = table.Layout() == kCompressedMetrics;
    if (!compressed && table.Layout() != kDefaultLayout)
        throw EInvalidFont("unknown metrics format");
    // Compressed metrics store a 16-bit count, the default layout a 32-bit one; either way 0 and
    // more than 65535 are refused.
    const std::size_t count = compressed ? table.U16(kFormatBytes) : table.U32(kFormatBytes);
    if (count == 0 || count > kMaxGlyphs)
        throw EInvalidFont("glyph count out of range");
    const std::size_t first = kFormatBytes + (compressed ? sizeof(std::uint16_t) : sizeof(std::uint32_t));
    const std::size_t entryBytes = compressed ? kCompressedMetricBytes : kMetricBytes;
    table.Need(first, count * entryBytes); // the whole array is there before it is taken
    metrics_.resize(count);
    for (std::size_t g = 0; g < count; ++g) {
        const std::size_t at = first + g * entryBytes;
        Metrics& m = metrics_[g];
        // Left, right, advance, ascent, descent: biased bytes, or signed 16-bit fields.
        const auto field = [&](std::size_t k) {
            return compressed ? table.U8(at + k) - kCompressedBias : table.I16(at + k * sizeof(std::int16_t));
        };
        m = {field(0), field(1), field(2), field(3), field(4)};
        // Widths and heights outside 0..kMaxSide are refused, which bounds each glyph's bitmap
        // size used by ReadBitmaps.
        if (m.Columns() < 0 || m.Columns() > kMaxSide || m.Rows() < 0 || m.Rows() > kMaxSide)
            throw EInvalidFont("glyph size out of range");
    }
}

namespace {

// Bytes of one bitmap row: whole bytes, padded to the glyph padding.
std::size_t RowStride(int columns, std::size_t pad) noexcept
{
    // Whole bytes rounded up to the padding: 9 columns with pad 4 need 2 bytes, stored as 4.
    const auto bytes = static_cast<std::size_t>((columns + kBitsPerByte - 1) / kBitsPerByte);
    return (bytes + pad - 1) / pad * pad;
}

std::size_t GlyphPad(std::uint32_t format) noexcept
{
    return Power2(format & kGlyphPadMask);
}

std::size_t ScanUnit(std::uint32_t format) noexcept
{
    return Power2((format & kScanUnitMask) >> kScanUnitShift);
}

} // namespace

void PcfFont::ReadBitmaps(const Table& table)
{
    if (table.Layout() != kDefaultLayout)
        throw EInvalidFont("unknown bitmaps format");
    const std::size_t pad = GlyphPad(table.Format());
    // Rows are swapped unit by unit; a unit wider than a row's padding
    // would reach into the next row.
    if (ScanUnit(table.Format()) > pad)
        throw EInvalidFont("bitmap scan unit wider than the row padding");
    // Must equal the metrics count, so glyphStarts_ and metrics_ share indices.
    const std::size_t count = table.U32(kFormatBytes);
    if (count != metrics_.size())
        throw EInvalidFont("bitmap count differs from the metrics");
    const std::size_t offsetsAt = 2 * kFormatBytes;
    const std::size_t sizesAt = offsetsAt + count * sizeof(std::uint32_t);
    // Four data sizes follow the offsets, one per padding; the one at the format's padding index
    // is used, so padding bits 2 pick the third.
    const std::size_t dataSize = table.U32(sizesAt + (table.Format() & kGlyphPadMask) * sizeof(std::uint32_t));
    // Throws if the table holds fewer bitmap bytes than that size claims.
    const auto data = table.Bytes(sizesAt + kBitmapSizeCount * sizeof(std::uint32_t), dataSize);
    glyphStarts_.resize(count);
    for (std::size_t g = 0; g < count; ++g) {
        const std::uint32_t start = table.U32(offsetsAt + g * sizeof(std::uint32_t));
        const Metrics& m = metrics_[g];
        const std::size_t bytes = static_cast<std::size_t>(m.Rows()) * RowStride(m.Columns(), pad);
        // Every row of every glyph must lie inside the data, so Ink needs no bounds check of its
        // own.
        if (start > dataSize || dataSize - start < bytes)
            throw EInvalidFont("a glyph's bitmap runs past its table");
        glyphStarts_[g] = start;
    }
    // Copied out of the input, so the font keeps its bitmaps after the file buffer is gone.
    bitmaps_.assign(data.begin(), data.end());
    bitmapFormat_ = table.Format();
}

void PcfFont::ReadEncodings(const Table& table)
{
    if (table.Layout() != kDefaultLayout)
        throw EInvalidFont("unknown encodings format");
    const auto field = [&](std::size_t k) { return table.I16(kFormatBytes + k * sizeof(std::int16_t)); };
    const int firstColumn = field(0);
    const int lastColumn = field(1);
    const int firstRow = field(2);
    const int lastRow = field(3);
    // Both bounds must lie in 0..255 and be in order, so there are at most 256 × 256 slots.
    const auto inByte = [](int first, int last) { return first >= 0 && first <= last && last < kByteValues; };
    if (!inByte(firstColumn, lastColumn) || !inByte(firstRow, lastRow))
        throw EInvalidFont("encoding range out of bounds");
    firstColumn_ = firstColumn;
    columns_ = lastColumn - firstColumn + 1;
    firstRow_ = firstRow;
    rows_ = lastRow - firstRow + 1;
    // Row-major slots: columns 0x20..0x7E on the single row 0 give 95 × 1 = 95.
    const auto count = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    table.Need(kEncodingHeaderBytes, count * sizeof(std::uint16_t));
    encodings_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t glyph = table.U16(kEncodingHeaderBytes + i * sizeof(std::uint16_t));
        // Each glyph index must name a glyph from the metrics table, which is why the metrics are
        // read first.
        if (glyph != kNoGlyph && glyph >= metrics_.size())
            throw EInvalidFont("an encoding names a glyph past the last");
        encodings_[i] = glyph;
    }
}

void PcfFont::ReadAccelerators(const Table& table)
{
    const bool withInk = table.Layout() == kAcceleratorsWithInkBounds;
    if (!withInk && table.Layout() != kDefaultLayout)
        throw EInvalidFont("unknown accelerators format");
    // The whole block must be present, although only the ascent and descent are read from it.
    table.Need(0, withInk ? kAcceleratorInkBytes : kAcceleratorBytes);
    const int ascent = table.I32(kAscentAt);
    const int descent = table.I32(kDescentAt);
    // Each part must lie in 0..kMaxSide, and a total height of zero is refused.
    if (ascent < 0 || ascent > kMaxSide || descent < 0 || descent > kMaxSide || ascent + descent == 0)
        throw EInvalidFont("font height out of range");
    ascent_ = ascent;
    descent_ = descent;
}

void PcfFont::TakeTallestGlyph()
{
    for (const Metrics& m : metrics_) {
        // Negative values count as 0 and large ones as kMaxSide; the ascent and descent taken may
        // come from different glyphs.
        ascent_ = std::max(ascent_, std::clamp(m.ascent, 0, kMaxSide));
        descent_ = std::max(descent_, std::clamp(m.descent, 0, kMaxSide));
    }
}

const PcfFont::Metrics& PcfFont::MetricsOf(int glyph) const
{
    if (glyph < 0 || glyph >= GlyphCount())
        throw EInvalidFont("glyph index out of range");
    return metrics_[static_cast<std::size_t>(glyph)];
}

bool PcfFont::Ink(int glyph, int column, int row) const
{
    // Throws on a bad glyph index or a pixel outside the glyph, so the bitmaps_ index below stays
    // inside the data ReadBitmaps checked.
    const Metrics& m = MetricsOf(glyph);
    if (column < 0 || column >= m.Columns() || row < 0 || row >= m.Rows())
        throw EInvalidFont("pixel outside the glyph");
    std::size_t byte = static_cast<std::size_t>(column / kBitsPerByte);
    const bool msbBit = (bitmapFormat_ & kMsbBitFirst) != 0;
    // Rows are runs of scan units, each an integer in the byte order
    // named, whose first pixel is the bit order's first bit.
    if (msbBit != ((bitmapFormat_ & kMsbByteFirst) != 0)) {
        const std::size_t unit = ScanUnit(bitmapFormat_);
        byte = byte / unit * unit + (unit - 1 - byte % unit);
    }
    const std::size_t at = glyphStarts_[static_cast<std::size_t>(glyph)] +
                           static_cast<std::size_t>(row) * RowStride(m.Columns(), GlyphPad(bitmapFormat_)) + byte;
    const int bit = column % kBitsPerByte;
    // MSB-first puts column 0 in the 0x80 bit, LSB-first in 0x01: column 10 uses mask 0x20 or
    // 0x04.
    const unsigned mask = msbBit ? kLeftBit >> bit : 1U << bit;
    return (bitmaps_[at] & mask) != 0;
}

std::optional<int> PcfFont::GlyphFor(char32_t code) const
{
    // The high bits pick the encoding row and the low byte the column: 0x141 is row 1, column
    // 0x41. Any code whose row falls outside the range yields nothing, however large.
    const auto row = static_cast<int>(code >> kBitsPerByte);
    const auto column = static_cast<int>(code & (kByteValues - 1));
    if (row < firstRow_ || row >= firstRow_ + rows_ || column < firstColumn_ || column >= firstColumn_ + columns_)
        return std::nullopt;
    // Row-major index within the encoded block: (row − firstRow_) × columns_ + (column −
    // firstColumn_).
    const std::uint16_t glyph = encodings_[static_cast<std::size_t>((row - firstRow_) * columns_ + column - firstColumn_)];
    if (glyph == kNoGlyph)
        return std::nullopt;
    return glyph;
}

} // namespace glim
