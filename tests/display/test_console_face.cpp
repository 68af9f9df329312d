// The faces: gzip and PSF reading of outside files, every frame byte's glyph
// in each installed face's cell, and faces made of PSF and PCF fonts.
#include "FaceCache.h"
#include "PcfFixture.h"

#include "base/Errors.h"
#include "display/Cp437.h"
#include "display/Cp437Face.h"
#include "display/Gunzip.h"
#include "display/InstalledFaces.h"
#include "display/PcfFont.h"
#include "display/PsfFont.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// PSF stores its numbers little-endian; this writes the low byte first.
void Put16(Bytes& b, std::uint32_t v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Low half first, which makes the 32-bit value little-endian too.
void Put32(Bytes& b, std::uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A PSF1 font of 256 8 x 8 glyphs, glyph g filled with byte g, and a
// Unicode table naming U+0100 + g for glyph g.
Bytes Psf1()
{
    // PSF1 magic, mode 0x02 (a Unicode table follows the glyphs), then 8 bytes a glyph, which is
    // also the height.
    Bytes b = {0x36, 0x04, 0x02, 8};
    for (int g = 0; g < 256; ++g)
        b.insert(b.end(), 8, static_cast<std::uint8_t>(g));
    for (int g = 0; g < 256; ++g) {
        // Each glyph's table entry is its one code point, ended by 0xFFFF, so GlyphFor(0x1C3)
        // finds glyph 0xC3.
        Put16(b, 0x100 + static_cast<std::uint32_t>(g));
        Put16(b, 0xFFFF);
    }
    return b;
}

// A PSF2 font of two 10 x 3 glyphs (two bytes a row); glyph 1 is named by
// "é" and by a combining sequence that must not count as a character.
Bytes Psf2()
{
    Bytes b;
    Put32(b, 0x864AB572);
    Put32(b, 0);  // version
    Put32(b, 32); // header size
    Put32(b, 1);  // has a Unicode table
    Put32(b, 2);  // glyphs
    Put32(b, 6);  // bytes per glyph
    Put32(b, 3);  // height
    Put32(b, 10); // width
    // Two bytes a row for 10 pixels, three rows each; glyph 1's second row starts 0xBB, which
    // Glyph(1)[2] reads.
    b.insert(b.end(), {0x11, 0x40, 0x22, 0x40, 0x33, 0x40, 0xAA, 0xC0, 0xBB, 0xC0, 0xCC, 0xC0});
    // 0xFF ends each glyph's entry and 0xFE opens a sequence, whose leading 'e' must not become a
    // name of glyph 1.
    b.insert(b.end(), {'A', 0xFF, 0xC3, 0xA9, 0xFE, 'e', 0xCC, 0x81, 0xFF});
    return b;
}

Bytes Gzip(const Bytes& raw)
{
    z_stream s{};
    // A window-bits value of 16 + MAX_WBITS makes zlib write a gzip wrapper instead of a zlib one.
    EXPECT_EQ(deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound sizes the buffer so a single Z_FINISH call completes the stream; the resize
    // then keeps only what was written.
    Bytes out(deflateBound(&s, raw.size()));
    s.next_in = const_cast<Bytef*>(raw.data());
    s.avail_in = static_cast<uInt>(raw.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

TEST(PsfFont, ReadsPsf1GlyphsAndTable)
{
    const glim::PsfFont font = glim::PsfFont::Parse(Psf1());
    EXPECT_EQ(font.Width(), 8);
    EXPECT_EQ(font.Height(), 8);
    EXPECT_EQ(font.GlyphCount(), 256);
    EXPECT_EQ(font.GlyphFor(0x1C3), 0xC3);
    EXPECT_EQ(font.Glyph(0xC3)[7], 0xC3);
    EXPECT_FALSE(font.GlyphFor(U'A').has_value());
}

TEST(PsfFont, ReadsPsf2WideRowsAndUtf8TableWithoutSequences)
{
    const glim::PsfFont font = glim::PsfFont::Parse(Psf2());
    EXPECT_EQ(font.Width(), 10);
    EXPECT_EQ(font.BytesPerRow(), 2);
    EXPECT_EQ(font.GlyphFor(U'A'), 0);
    EXPECT_EQ(font.GlyphFor(U'\u00E9'), 1);
    EXPECT_FALSE(font.GlyphFor(U'e').has_value()) << "a sequence's first character is not a glyph of its own";
    EXPECT_EQ(font.Glyph(1)[2], 0xBB);
}

struct HostileCase {
    const char* name;
    Bytes data;
};

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

Bytes Cut(Bytes b, std::size_t size)
{
    // Only shortens in these tests; growing would pad with zeros instead.
    b.resize(size);
    return b;
}

// Overwrites four little-endian bytes at `at` in a copy: PSF2 offsets 8, 12, 16, 20 and 28 are
// header size, flags, glyph count, bytes per glyph and width.
Bytes With32(Bytes b, std::size_t at, std::uint32_t v)
{
    Bytes field;
    Put32(field, v);
    std::copy(field.begin(), field.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
    return b;
}

Bytes With8(Bytes b, std::size_t at, std::uint8_t v)
{
    b[at] = v;
    return b;
}

class PsfHostile : public testing::TestWithParam<HostileCase> {};

TEST_P(PsfHostile, IsRefusedAsInvalidFont)
{
    EXPECT_THROW(glim::PsfFont::Parse(GetParam().data), glim::EInvalidFont);
}

// Psf1GlyphsPastEnd stops after glyph 254; Psf2CountTimesSizePastFile claims 0x10000 glyphs of 6
// bytes; Psf2Utf8CutInTable keeps three of the nine table bytes, ending inside a two-byte UTF-8
// character.
INSTANTIATE_TEST_SUITE_P(
    Display, PsfHostile,
    testing::Values(HostileCase{"Empty", {}},
                    HostileCase{"BadMagic", With8(Psf1(), 1, 0x05)},
                    HostileCase{"Psf1HeaderTruncated", Cut(Psf1(), 3)},
                    HostileCase{"Psf2HeaderTruncated", Cut(Psf2(), 20)},
                    HostileCase{"Psf1GlyphsPastEnd", Cut(Psf1(), 4 + 255 * 8)},
                    HostileCase{"Psf1ZeroHeight", With8(Psf1(), 3, 0)},
                    HostileCase{"Psf1NoTable", With8(Psf1(), 2, 0x00)},
                    HostileCase{"Psf1TableRunsOff", Cut(Psf1(), Psf1().size() - 1)},
                    HostileCase{"Psf2CountTimesSizePastFile", With32(Psf2(), 16, 0x10000)},
                    HostileCase{"Psf2CountHuge", With32(Psf2(), 16, 0xFFFFFFFF)},
                    HostileCase{"Psf2GlyphSizeMismatch", With32(Psf2(), 20, 0x40000000)},
                    HostileCase{"Psf2HeaderSizePastFile", With32(Psf2(), 8, 0xFFFFFF00)},
                    HostileCase{"Psf2WidthZero", With32(Psf2(), 28, 0)},
                    HostileCase{"Psf2NoTable", With32(Psf2(), 12, 0)},
                    HostileCase{"Psf2TableRunsOff", Cut(Psf2(), Psf2().size() - 1)},
                    HostileCase{"Psf2Utf8CutInTable", Cut(Psf2(), Psf2().size() - 6)}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(Gunzip, InflatesAndPassesPlainDataThrough)
{
    const Bytes raw = Psf1();
    // Input without a gzip header comes back unchanged; the second argument caps the inflated
    // size.
    EXPECT_EQ(glim::Gunzip(Gzip(raw), 1 << 20), raw);
    EXPECT_EQ(glim::Gunzip(raw, 1 << 20), raw);
}

TEST(Gunzip, RefusesDamagedShortAndOversizedStreams)
{
    // 100000 zero bytes shrink far below 1000, yet inflate past that cap.
    const Bytes packed = Gzip(Bytes(100000, 0));
    EXPECT_THROW(glim::Gunzip(packed, 1000), glim::EInvalidFont) << "inflates past the cap";
    EXPECT_THROW(glim::Gunzip(Cut(packed, packed.size() / 2), 1 << 20), glim::EInvalidFont) << "cut short";
    // Byte 12 lies past zlib's default ten-byte gzip header, inside the deflate data.
    EXPECT_THROW(glim::Gunzip(With8(packed, 12, packed[12] ^ 0xFF), 1 << 20), glim::EInvalidFont) << "damaged";
}

using Row = glim::Cp437Face::Row;

std::vector<Row> Rows(const glim::Cp437Face& face, unsigned char byte)
{
    const auto glyph = face.Glyph(byte);
    return {glyph.begin(), glyph.end()};
}

struct InstalledCase {
    const char* name;
    const char* path;
    int width;
    int height;
    // Bytes whose glyph comes from the face's own table rather than the font.
    std::vector<unsigned char> fromOwnTable;
    // The block elements: full, lower half, upper half, left half (rounded up).
    std::vector<Row> full, lower, upper, left;
};

void PrintTo(const InstalledCase& c, std::ostream* os)
{
    *os << c.name;
}

class InstalledFace : public testing::TestWithParam<InstalledCase> {};

TEST_P(InstalledFace, GivesEveryByteAGlyphInItsCell)
{
    const InstalledCase& c = GetParam();
    const glim::Cp437Face& face = facetest::Installed(c.path);
    EXPECT_EQ(face.CellWidth(), c.width);
    EXPECT_EQ(face.CellHeight(), c.height);
    // Rows keep the leftmost pixel in the top bit, so the bits below the cell width are outside
    // it: width 5 gives 0xFFFF >> 5 = 0x07FF.
    const Row outside = static_cast<Row>(0xFFFF >> c.width);
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const auto source = face.SourceOf(byte);
        if (byte == '\t')
            EXPECT_EQ(source, glim::Cp437Face::Source::Blank);
        else if (std::find(c.fromOwnTable.begin(), c.fromOwnTable.end(), byte) != c.fromOwnTable.end())
            EXPECT_EQ(source, glim::Cp437Face::Source::OwnTable) << "byte " << b;
        else
            EXPECT_EQ(source, glim::Cp437Face::Source::Font) << "byte " << b;
        const std::vector<Row> rows = Rows(face, byte);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.height));
        const bool drawn = std::any_of(rows.begin(), rows.end(), [](Row r) { return r != 0; });
        // Only these four bytes may draw nothing; each other byte must ink at least one pixel.
        const bool blank = byte == 0x00 || byte == ' ' || byte == '\t' || byte == 0xFF;
        EXPECT_EQ(drawn, !blank) << "byte " << b;
        EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [&](Row r) { return (r & outside) != 0; }))
            << "byte " << b << " inks past its cell";
    }
    EXPECT_EQ(Rows(face, 0xDB), c.full);
    EXPECT_EQ(Rows(face, 0xDC), c.lower);
    EXPECT_EQ(Rows(face, 0xDF), c.upper);
    EXPECT_EQ(Rows(face, 0xDD), c.left);
}

std::vector<Row> Halves(Row first, Row second, int height)
{
    // The top height / 2 rows get `first`, the rest `second`: at height 8, rows 0 to 3 and 4 to 7.
    std::vector<Row> rows(static_cast<std::size_t>(height), second);
    std::fill(rows.begin(), rows.begin() + height / 2, first);
    return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Display, InstalledFace,
    testing::Values(InstalledCase{"Vga8x8", glim::kConsoleFacePath, 8, 8, {0x10, 0x11, 0x9E, 0xA9, 0xEC, 0xEF, 0xF0},
                                  std::vector<Row>(8, 0xFF00), Halves(0, 0xFF00, 8), Halves(0xFF00, 0, 8),
                                  std::vector<Row>(8, 0xF000)},
                    InstalledCase{"Fixed5x8", glim::kFixedFacePath, 5, 8, {}, std::vector<Row>(8, 0xF800),
                                  Halves(0, 0xF800, 8), Halves(0xF800, 0, 8), std::vector<Row>(8, 0xE000)}),
    [](const auto& tc) { return std::string(tc.param.name); });

// A PSF1 face of the given height whose glyph 0, filled with 0x5A, is named
// for every code page 437 character but those missing.
Bytes Psf1NamingAllByGlyph0(std::uint8_t height, const std::vector<char16_t>& missing = {})
{
    // Prefilled with 0x5A so every glyph's rows are 0x5A; the header then overwrites the first
    // four bytes and the table is appended.
    Bytes b(4 + 256 * std::size_t{height}, 0x5A);
    const Bytes header = {0x36, 0x04, 0x02, height};
    std::copy(header.begin(), header.end(), b.begin());
    for (int byte = 0; byte < 256; ++byte) {
        const char16_t ch = glim::Cp437Glyph(static_cast<unsigned char>(byte));
        if (std::find(missing.begin(), missing.end(), ch) == missing.end())
            Put16(b, ch);
    }
    // Ends glyph 0's names; glyphs 1 to 255 each get an empty entry.
    Put16(b, 0xFFFF);
    for (int g = 1; g < 256; ++g)
        Put16(b, 0xFFFF);
    return b;
}

// A PSF2 face of one width x height glyph named for every code page 437
// character.
Bytes Psf2NamingAll(std::uint32_t width, std::uint32_t height)
{
    // A row takes whole bytes: 12 x 24 needs 2 bytes a row, 48 a glyph.
    const std::uint32_t glyphBytes = height * ((width + 7) / 8);
    Bytes b;
    for (const std::uint32_t v : {0x864AB572U, 0U, 32U, 1U, 1U, glyphBytes, height, width})
        Put32(b, v);
    b.insert(b.end(), glyphBytes, 0xFF);
    for (int byte = 0; byte < 256; ++byte) {
        std::string utf8;
        glim::AppendUtf8(utf8, glim::Cp437Glyph(static_cast<unsigned char>(byte)));
        b.insert(b.end(), utf8.begin(), utf8.end());
    }
    b.push_back(0xFF);
    return b;
}

TEST(Cp437Face, TheOwnTableFillsOnlyAnEightByEightFace)
{
    // U+25BA is left unnamed, and the own table supplies byte 0x10 in its place.
    const glim::Cp437Face vga = glim::Cp437Face::FromFont(glim::PsfFont::Parse(Psf1NamingAllByGlyph0(8, {u'\u25BA'})));
    EXPECT_EQ(vga.SourceOf(0x10), glim::Cp437Face::Source::OwnTable);
    EXPECT_EQ(vga.SourceOf(0x11), glim::Cp437Face::Source::Font) << "a font glyph wins over the own table";
    // The 8-bit row 0x5A lands in the top byte of the 16-bit row.
    EXPECT_EQ(vga.Glyph(0x11)[0], 0x5A00);

    const glim::Cp437Face tall = glim::Cp437Face::FromFont(glim::PsfFont::Parse(Psf1NamingAllByGlyph0(16)));
    EXPECT_EQ(tall.CellHeight(), 16);
    EXPECT_THROW(glim::Cp437Face::FromFont(glim::PsfFont::Parse(Psf1NamingAllByGlyph0(16, {u'\u25BA'}))),
                 glim::EInvalidFont)
        << "the own glyphs are 8 x 8";
    EXPECT_THROW(glim::Cp437Face::FromFont(glim::PsfFont::Parse(Psf1())), glim::EInvalidFont)
        << "a face without the letters is no code page 437 face";
}

TEST(Cp437Face, CellsOfEveryRowWidthUpToTheBoundsAndNoFurther)
{
    const glim::Cp437Face wide = glim::Cp437Face::FromFont(glim::PsfFont::Parse(Psf2NamingAll(12, 24)));
    EXPECT_EQ(wide.CellWidth(), 12);
    // The row bytes are 0xFF 0xFF, but only 12 columns count, so the low four bits drop.
    EXPECT_EQ(wide.Glyph('A')[23], 0xFFF0) << "two bytes a row, the padding bits left out";
    EXPECT_EQ(glim::Cp437Face::FromFont(glim::PsfFont::Parse(Psf2NamingAll(16, 32))).Glyph('A')[0], 0xFFFF);
    // 16 x 32 loads just above; one column or one row more is refused.
    for (const auto& [w, h] : {std::pair{17U, 8U}, {8U, 33U}})
        EXPECT_THROW(glim::Cp437Face::FromFont(glim::PsfFont::Parse(Psf2NamingAll(w, h))), glim::EInvalidFont)
            << w << " x " << h;
}

// A 5 x 8 PCF face: glyph 0 inks the whole cell and is named for every code
// page 437 character but 'A' and 'B'; 'A' is a 2 x 2 dot placed by its
// bearing and ascent, 'B' a bar that reaches past the cell on every side.
pcftest::Bytes PlacedGlyphs()
{
    pcftest::Font font;
    font.ascentDescent = std::pair{7, 1};
    const pcftest::Bytes fullRow = {0xF8, 0, 0, 0};
    // Left 0, right 5, advance 5, 7 rows above the baseline and 1 below: the whole 5 x 8 cell.
    pcftest::Glyph full{0, 5, 5, 7, 1, {}};
    for (int r = 0; r < 8; ++r)
        full.bitmap.insert(full.bitmap.end(), fullRow.begin(), fullRow.end());
    // Ascent 3 and descent -1 give two rows, 4 and 5; columns 2 to 3 of 0xC0 become 0x2000 |
    // 0x1000 = 0x3000.
    const pcftest::Glyph dot{2, 4, 5, 3, -1, {0xC0, 0, 0, 0, 0xC0, 0, 0, 0}};
    // Columns -1 to 6 and rows -2 to 8 of the cell, which clipping cuts to 0xF800 on every row.
    pcftest::Glyph bar{-1, 7, 5, 9, 2, {}};
    for (int r = 0; r < 11; ++r)
        bar.bitmap.insert(bar.bitmap.end(), {0xFF, 0, 0, 0});
    font.glyphs = {full, dot, bar};
    // firstColumn and firstRow stay 0, so 65536 entries cover every 16-bit code.
    font.lastColumn = font.lastRow = 255;
    font.encodings.assign(256 * 256, pcftest::kNoGlyph);
    for (int byte = 0; byte < 256; ++byte)
        font.encodings[glim::Cp437Glyph(static_cast<unsigned char>(byte))] = 0;
    font.encodings['A'] = 1;
    font.encodings['B'] = 2;
    return pcftest::Build(font);
}

TEST(Cp437Face, PcfGlyphsSitInTheCellByTheirMetrics)
{
    const glim::Cp437Face face = glim::Cp437Face::FromFont(glim::PcfFont::Parse(PlacedGlyphs()));
    EXPECT_EQ(face.CellWidth(), 5);
    EXPECT_EQ(face.CellHeight(), 8);
    EXPECT_EQ(Rows(face, 'A'), (std::vector<Row>{0, 0, 0, 0, 0x3000, 0x3000, 0, 0}))
        << "three rows above the baseline at row 7, two columns in";
    EXPECT_EQ(Rows(face, 'B'), std::vector<Row>(8, 0xF800)) << "ink past the cell is cut off";
    EXPECT_EQ(Rows(face, 'C'), std::vector<Row>(8, 0xF800));
    EXPECT_EQ(face.SourceOf('C'), glim::Cp437Face::Source::Font);
}

struct PcfFaceRefusal {
    const char* name;
    pcftest::Bytes font;
    const char* fault;
};

void PrintTo(const PcfFaceRefusal& c, std::ostream* os)
{
    *os << c.name;
}

// PlacedGlyphs with one glyph's advance changed (glyph 0 is the blank's).
pcftest::Bytes WithAdvance(std::size_t glyph, int advance)
{
    pcftest::Bytes font = PlacedGlyphs();
    // Compressed metrics, five bytes a glyph after the format and count; the third is the advance.
    const std::size_t metrics = pcftest::ReadLe32(font, pcftest::TocField(pcftest::kMetricsEntry, 3));
    // The table offset comes from the table of contents; 4 format bytes and a 2-byte count precede
    // five bytes a glyph, the third of which is the advance, biased by 0x80 (glyph 1 and 6 write
    // 0x86).
    font[metrics + 6 + 5 * glyph + 2] = static_cast<std::uint8_t>(advance + 0x80);
    return font;
}

class PcfFaceRefused : public testing::TestWithParam<PcfFaceRefusal> {};

TEST_P(PcfFaceRefused, ForItsFault)
{
    try {
        glim::Cp437Face::FromFont(glim::PcfFont::Parse(GetParam().font));
        ADD_FAILURE() << "accepted";
    } catch (const glim::EInvalidFont& error) {
        // Passes only when the message contains the expected fault; an exception of another type
        // fails the test.
        EXPECT_NE(std::string(error.what()).find(GetParam().fault), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Display, PcfFaceRefused,
    testing::Values(
        // Only the 8 x 8 VGA face has our own glyphs to fill a gap.
        PcfFaceRefusal{"MissingGlyphOfAFiveByEightFace", pcftest::Cp437Cells(5, 8, 0xF8, {u'\u25BA'}),
                       "no glyph for code page 437 byte 16"},
        PcfFaceRefusal{"MissingBlank", pcftest::Cp437Cells(5, 8, 0xF8, {u' '}), "byte 32"},
        PcfFaceRefusal{"GlyphsOfTwoWidths", WithAdvance(1, 6), "more than one width"},
        PcfFaceRefusal{"CellTooWide", WithAdvance(0, 17), "no small text face"},
        PcfFaceRefusal{"CellTooTall", pcftest::Cp437Cells(5, 33, 0xF8), "no small text face"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(Cp437Face, AnEightByEightPcfFaceTakesTheOwnTableToo)
{
    // Only byte 0x10 is unnamed; an 8 x 8 PCF face fills it from the own table like the PSF one.
    const glim::Cp437Face face = glim::Cp437Face::FromFont(glim::PcfFont::Parse(pcftest::Cp437Cells(8, 8, 0xFF, {u'\u25BA'})));
    EXPECT_EQ(face.SourceOf(0x10), glim::Cp437Face::Source::OwnTable);
}

TEST(InstalledFaces, AMissingOrBrokenFaceIsPassedOverForTheNext)
{
    const glimtest::TempDir dir;
    dir.Write("broken.pcf.gz", "\x1F\x8B not gzip");
    const std::string broken = dir.File("broken.pcf.gz");
    // A missing path, a file that opens with the gzip magic but isn't gzip, and a real face; only
    // the third should load.
    const std::array<glim::InstalledFace, 3> faces = {
        {{"gone", "Gone", "/nonexistent/5x8.pcf.gz"}, {"broken", "Broken", broken.c_str()}, glim::kInstalledFaces[1]}};
    const std::vector<glim::LoadedFace> loaded = glim::LoadInstalledFaces(faces);
    ASSERT_EQ(loaded.size(), 1U);
    // The loaded entry points into the array passed in, so that array must outlive `loaded`.
    EXPECT_EQ(loaded[0].face, &faces[2]);
    EXPECT_EQ(loaded[0].glyphs.CellWidth(), 8);
    EXPECT_TRUE(glim::LoadInstalledFaces(std::span(faces).first(2)).empty()) << "none to show: the system's fonts then";

    // The real list loads both installed faces, with the 5-wide one first.
    const std::vector<glim::LoadedFace> installed = glim::LoadInstalledFaces(glim::kInstalledFaces);
    ASSERT_EQ(installed.size(), 2U) << "scripts/setup.sh installs both";
    EXPECT_STREQ(installed[0].face->name, "fixed");
    EXPECT_EQ(installed[0].glyphs.CellWidth(), 5);
}

TEST(Cp437Face, MissingFileThrows)
{
    // A missing file throws the open error, not EInvalidFont.
    EXPECT_THROW(glim::Cp437Face::Load("/nonexistent/font.psf.gz"), glim::EFOpenError);
}

} // namespace
