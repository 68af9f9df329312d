// PCF reading of outside files: the installed 5 x 8 face, every way a PCF
// file may store its numbers and bitmaps, and hostile files refused for the
// fault they carry.
#include "PcfFixture.h"

#include "base/Errors.h"
#include "base/WholeFile.h"
#include "display/Cp437Face.h"
#include "display/Gunzip.h"
#include "display/PcfFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pcftest::Bytes;

// A 4 MiB cap that applies both to the bytes read from disk and to the unpacked font.
constexpr std::size_t kFontBytes = 4 << 20;

// The glyph's ink as rows of '#' and '.'.
std::vector<std::string> Picture(const glim::PcfFont& font, int glyph)
{
    // Walks the glyph's own box, Rows by Columns, top row first, asking Ink for each pixel.
    const glim::PcfFont::Metrics& m = font.MetricsOf(glyph);
    std::vector<std::string> rows;
    for (int r = 0; r < m.Rows(); ++r) {
        rows.emplace_back();
        for (int c = 0; c < m.Columns(); ++c)
            rows.back() += font.Ink(glyph, c, r) ? '#' : '.';
    }
    return rows;
}

std::vector<std::string> PictureOf(const glim::PcfFont& font, char32_t code)
{
    // A code with no glyph gives an empty picture, which differs from every expected picture, so
    // the comparison fails instead of the call.
    const auto glyph = font.GlyphFor(code);
    return glyph ? Picture(font, *glyph) : std::vector<std::string>{};
}

TEST(PcfFont, ReadsTheInstalledFixedFace)
{
    const std::string file = glim::ReadWholeFile(glim::kFixedFacePath, kFontBytes); // scripts/setup.sh installs it
    const glim::PcfFont font = glim::PcfFont::Parse(
        glim::Gunzip({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()}, kFontBytes));
    // Ascent and descent add up to the eight rows each picture shows, and the full block's advance
    // of 5 matches its five columns.
    EXPECT_EQ(font.Ascent(), 7);
    EXPECT_EQ(font.Descent(), 1);
    EXPECT_EQ(PictureOf(font, U'A'),
              (std::vector<std::string>{".....", ".##..", "#..#.", "#..#.", "####.", "#..#.", "#..#.", "....."}));
    EXPECT_EQ(PictureOf(font, U'\u2580'),
              (std::vector<std::string>{"#####", "#####", "#####", "#####", ".....", ".....", ".....", "....."}));
    EXPECT_EQ(PictureOf(font, U'\u258C'), std::vector<std::string>(8, "###.."));
    const auto block = font.GlyphFor(U'\u2588');
    ASSERT_TRUE(block);
    EXPECT_EQ(font.MetricsOf(*block).advance, 5);
    EXPECT_FALSE(font.GlyphFor(U'\t'));
    EXPECT_FALSE(font.GlyphFor(U'\U0001F600')) << "past the 16-bit codes a PCF font can name";
}

// One glyph of 16 x 2 pixels named for 'A':
//   ####..........#.
//   .#..............
// stored as the format says.
struct StorageCase {
    // stored holds the two rows' bytes as bitmapFormat lays them out; msbNumbers and
    // compressedMetrics choose how the rest of the file stores its numbers and metrics.
    const char* name;
    std::uint32_t bitmapFormat;
    Bytes stored;
    bool msbNumbers;
    bool compressedMetrics;
};

void PrintTo(const StorageCase& c, std::ostream* os)
{
    *os << c.name;
}

class PcfStorage : public testing::TestWithParam<StorageCase> {};

// Every case stores the same two rows, so each must read back to the same pixels, and no other
// code may gain a glyph.
TEST_P(PcfStorage, EveryOrderAndPaddingGivesTheSamePixels)
{
    const StorageCase& c = GetParam();
    pcftest::Font spec;
    spec.msbNumbers = c.msbNumbers;
    spec.compressedMetrics = c.compressedMetrics;
    spec.bitmapFormat = c.bitmapFormat;
    spec.glyphs = {{0, 16, 16, 2, 0, c.stored}};
    // The encoding covers only the column 'A', mapped to glyph 0, so 'B' has no glyph.
    spec.firstColumn = spec.lastColumn = 'A';
    spec.encodings = {0};
    spec.ascentDescent = std::pair{2, 0};
    const glim::PcfFont font = glim::PcfFont::Parse(pcftest::Build(spec));
    EXPECT_EQ(PictureOf(font, U'A'), (std::vector<std::string>{"####..........#.", ".#.............."}));
    EXPECT_FALSE(font.GlyphFor(U'B'));
    EXPECT_EQ(font.Ascent(), 2);
}

using namespace pcftest;

// With the most significant bit first, row 0 reads 0xF0 0x02 and row 1 reads 0x40 0x00.
// Least-significant bit order reverses each byte, turning 0xF0 into 0x0F and 0x02 into 0x40.
// Within a scan unit the bytes are reversed only where byte order and bit order differ. So 16-bit
// units swap each pair, 32-bit units turn F0 02 00 00 into 00 00 02 F0, and byte units never
// reorder. Padding rounds each row up to 2 or 4 bytes.
INSTANTIATE_TEST_SUITE_P(
    Display, PcfStorage,
    testing::Values(
        StorageCase{"MsbBytesMsbBits", kMsbByte | kMsbBit | kPad2, {0xF0, 0x02, 0x40, 0x00}, true, true},
        StorageCase{"LsbBitsInByteUnits", kMsbByte | kPad2 | kUnit1, {0x0F, 0x40, 0x02, 0x00}, true, false},
        StorageCase{"LsbBytesMsbBitsInByteUnits", kMsbBit | kPad2 | kUnit1, {0xF0, 0x02, 0x40, 0x00}, false, true},
        StorageCase{"LsbBytesMsbBitsIn16BitUnits", kMsbBit | kPad2 | kUnit2, {0x02, 0xF0, 0x00, 0x40}, false, false},
        StorageCase{"MsbBytesLsbBitsIn16BitUnits", kMsbByte | kPad2 | kUnit2, {0x40, 0x0F, 0x00, 0x02}, true, true},
        StorageCase{"LsbBytesLsbBitsIn16BitUnits", kPad2 | kUnit2, {0x0F, 0x40, 0x02, 0x00}, false, true},
        StorageCase{"LsbBytesMsbBitsIn32BitUnits", kMsbBit | kPad4 | kUnit4,
                    {0x00, 0x00, 0x02, 0xF0, 0x00, 0x00, 0x00, 0x40}, true, false},
        StorageCase{"RowsPaddedToFourBytes", kX11Bitmaps, {0xF0, 0x02, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00}, true, true}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Two glyphs: 'a' of 3 x 2 above the baseline, 'g' of 2 x 3 reaching below
// it, in the given metrics form.
Font Small(bool compressed = true)
{
    Font f;
    f.compressedMetrics = compressed;
    // Each row is padded to four bytes. 'a' is 0xE0, 0xA0, that is "###" over "#.#". 'g' is 0xC0,
    // 0x40, 0x80, the picture the test below expects.
    f.glyphs = {{0, 3, 4, 2, 0, {0xE0, 0, 0, 0, 0xA0, 0, 0, 0}},
                {-1, 1, 4, 1, 2, {0xC0, 0, 0, 0, 0x40, 0, 0, 0, 0x80, 0, 0, 0}}};
    f.firstColumn = 'a';
    f.lastColumn = 'g';
    // There is one entry per code from 'a' to 'g', and only the first and last name a glyph.
    f.encodings = {0, kNoGlyph, kNoGlyph, kNoGlyph, kNoGlyph, kNoGlyph, 1};
    return f;
}

TEST(PcfFont, WithoutAcceleratorsTheTallestGlyphsGiveTheFontsHeight)
{
    // This font has uncompressed metrics and no ascent or descent, so the parse must take the
    // font's height from the glyphs themselves.
    Font spec = Small(false);
    spec.ascentDescent.reset();
    const glim::PcfFont font = glim::PcfFont::Parse(Build(spec));
    // Ascent 2 comes from 'a', which stands above the baseline, and descent 2 comes from 'g',
    // which reaches below it.
    EXPECT_EQ(font.Ascent(), 2);
    EXPECT_EQ(font.Descent(), 2);
    const glim::PcfFont::Metrics& g = font.MetricsOf(*font.GlyphFor(U'g'));
    EXPECT_EQ(g.left, -1) << "a negative bearing survives the signed 16-bit field";
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(PictureOf(font, U'g'), (std::vector<std::string>{"##", ".#", "#."}));
}

std::size_t TableStart(const Bytes& b, std::size_t table)
{
    // Field 3 of a table's entry in the little-endian table of contents holds the offset where the
    // table starts.
    return ReadLe32(b, TocField(table, 3));
}

// The patch lands at an offset from that start and is written big-endian.
Bytes InTable32(Bytes b, std::size_t table, std::size_t at, std::uint32_t v)
{
    const std::size_t start = TableStart(b, table);
    return WithBe32(std::move(b), start + at, v);
}

Bytes InTable16(Bytes b, std::size_t table, std::size_t at, std::uint16_t v)
{
    const std::size_t start = TableStart(b, table);
    return WithBe16(std::move(b), start + at, v);
}

// The format in the table of contents and at the table's start alike.
Bytes WithFormat(Bytes b, std::size_t table, std::uint32_t format)
{
    // Writing the format both in the entry and at the table's head keeps the two equal. The parse
    // then gets past its check that they match and reports the unknown bits instead.
    const std::size_t start = TableStart(b, table);
    return WithLe32(WithLe32(std::move(b), TocField(table, 1), format), start, format);
}

Bytes Cut(Bytes b, std::size_t size)
{
    // Used only to shorten the bytes, so the resize just drops the tail.
    b.resize(size);
    return b;
}

struct HostileCase {
    const char* name;
    Bytes data;
    const char* fault; // part of the message
};

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

class PcfHostile : public testing::TestWithParam<HostileCase> {};

TEST_P(PcfHostile, IsRefusedForItsFault)
{
    // Parse must throw EInvalidFont. A normal return is recorded as a failure, and any other
    // exception type escapes and fails the test too.
    try {
        glim::PcfFont::Parse(GetParam().data);
        ADD_FAILURE() << "accepted";
    } catch (const glim::EInvalidFont& error) {
        // Matching part of the message ties each case to its own fault without depending on the
        // exact wording.
        EXPECT_NE(std::string(error.what()).find(GetParam().fault), std::string::npos) << error.what();
    }
}

// Both fonts are built once. kSmall uses compressed metrics, with byte-sized fields and a 16-bit
// glyph count. kSmallWide uses full-size fields and a 32-bit count, which is why the glyph-count
// cases patch the same offset with different widths.
const Bytes kSmall = Build(Small());
const Bytes kSmallWide = Build(Small(false));
// Each name is the index of a table's entry in the table of contents, passed to TocField and
// TableStart.
const std::size_t kAcc = kAcceleratorsEntry, kMet = kMetricsEntry, kBit = kBitmapsEntry, kEnc = kEncodingsEntry;

// Entry fields 0 to 3 are type, format, size and offset. Compressed metrics store each field plus
// 0x80, so 0x85 0x80 gives left 5 and right 0. The encodings table holds first and last column,
// first and last row and a default, with entries starting at byte 14, so the entry written there
// names glyph 2 when only glyphs 0 and 1 exist. The bitmaps take 8 and 12 bytes, 20 in all, so
// moving the second glyph to offset 12 needs bytes up to 24. The accelerators keep ascent at byte
// 12 and descent at 16.
INSTANTIATE_TEST_SUITE_P(
    Display, PcfHostile,
    testing::Values(
        HostileCase{"Empty", {}, "no PCF header"},
        HostileCase{"BadMagic", WithLe32(kSmall, 0, 0x70636602), "no PCF header"},
        HostileCase{"CutInTheTableOfContents", Cut(kSmall, 20), "table of contents runs past"},
        HostileCase{"NoTables", WithLe32(kSmall, 4, 0), "table count"},
        HostileCase{"HugeTableCount", WithLe32(kSmall, 4, 0xFFFFFFFF), "table count"},
        HostileCase{"TableCountPastTheFile", WithLe32(kSmall, 4, 32), "table of contents runs past"},
        HostileCase{"Truncated", Cut(kSmall, kSmall.size() - 3), "cut short"},
        HostileCase{"OffsetPastTheEnd", WithLe32(kSmall, TocField(kMet, 3), 0xFFFFFFF0), "outside the file"},
        HostileCase{"SizePastTheEnd", WithLe32(kSmall, TocField(kBit, 2), 0xFFFFFFF0), "outside the file"},
        HostileCase{"TableInsideTheTableOfContents", WithLe32(kSmall, TocField(kMet, 3), 8), "outside the file"},
        HostileCase{"OverlappingTables",
                    WithLe32(kSmall, TocField(kEnc, 3), ReadLe32(kSmall, TocField(kBit, 3)) + 4), "overlap"},
        HostileCase{"TwoMetricsTables", WithLe32(kSmall, TocField(kAcc, 0), 1U << 2), "two tables of one kind"},
        HostileCase{"NoBitmaps", WithLe32(kSmall, TocField(kBit, 0), 1U << 7), "no bitmaps table"},
        HostileCase{"FormatDiffersFromItsEntry", WithLe32(kSmall, TocField(kMet, 1), kMsbByte), "differs"},
        HostileCase{"UnknownFormatBits", WithFormat(kSmall, kEnc, kMsbByte | 0x40), "unknown format"},
        HostileCase{"UnknownMetricsLayout", WithFormat(kSmall, kMet, kMsbByte | 0x200), "unknown metrics"},
        HostileCase{"UnknownBitmapsLayout", WithFormat(kSmall, kBit, kX11Bitmaps | 0x100), "unknown bitmaps"},
        HostileCase{"ScanUnitWiderThanThePadding", WithFormat(kSmall, kBit, kMsbByte | kPad1 | kUnit4),
                    "scan unit"},
        HostileCase{"HugeGlyphCount", InTable32(kSmallWide, kMet, 4, 0xFFFFFFFF), "glyph count"},
        HostileCase{"GlyphCountPastTheTable", InTable16(kSmall, kMet, 4, 0xFFFF), "cut short"},
        HostileCase{"NoGlyphs", InTable16(kSmall, kMet, 4, 0), "glyph count"},
        HostileCase{"RightBearingLeftOfTheLeft", InTable16(kSmall, kMet, 6, 0x8580), "glyph size"},
        HostileCase{"TallGlyph", InTable16(kSmallWide, kMet, 8 + 6, 0x7FFF), "glyph size"},
        HostileCase{"BitmapCountDiffers", InTable32(kSmall, kBit, 4, 3), "bitmap count"},
        HostileCase{"GlyphOffsetPastTheData", InTable32(kSmall, kBit, 8, 0xFFFFFF00), "runs past"},
        HostileCase{"GlyphRunsOffTheData", InTable32(kSmall, kBit, 12, 12), "runs past"},
        HostileCase{"BitmapDataPastTheTable", InTable32(kSmall, kBit, 16 + 8, 0x7FFFFFFF), "cut short"},
        HostileCase{"EncodingRangeBackwards", InTable16(kSmall, kEnc, 4, 'h'), "encoding range"},
        HostileCase{"EncodingRangePastAByte", InTable16(kSmall, kEnc, 6, 256), "encoding range"},
        HostileCase{"NegativeEncodingRow", InTable16(kSmall, kEnc, 8, 0xFFFF), "encoding range"},
        HostileCase{"EncodingsPastTheTable", InTable16(kSmall, kEnc, 10, 255), "cut short"},
        HostileCase{"EncodingNamesAMissingGlyph", InTable16(kSmall, kEnc, 14, 2), "past the last"},
        HostileCase{"NegativeAscent", InTable32(kSmall, kAcc, 12, 0xFFFFFFFF), "font height"},
        HostileCase{"HugeDescent", InTable32(kSmall, kAcc, 16, 0x7FFFFFFF), "font height"},
        HostileCase{"AcceleratorsCutShort", WithLe32(kSmall, TocField(kAcc, 2), 20), "cut short"}),
    [](const auto& tc) { return std::string(tc.param.name); });

} // namespace
