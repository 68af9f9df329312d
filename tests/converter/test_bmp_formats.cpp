// Every BMP form the loader reads gives every pixel's true colour: the same
// picture stored at any depth, header version, row order or compression
// converts exactly like its 24-bit equivalent.
#include "ConverterFixtures.h"
#include "support/BmpWriter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <optional>

namespace {

using glim::PixelColour;
using glim::TBitmap;
using glimtest::BmpCompression;
using glimtest::BmpSpec;
using glimtest::LoadBytes;
using glimtest::MakeBmp;
using glimtest::Outcome;
using glimtest::PixelRows;

// Half of this width, 6 by integer division, is the left part of each row where PalettedPicture
// writes its runs.
constexpr std::int32_t kWidth = 13; // odd, so rows need padding at every depth
constexpr std::int32_t kHeight = 7;

// A channel value of `width` bits stretched to 8 bits as the loader must:
// its bit pattern repeated from the top (narrow) or its top 8 bits (wide).
std::uint8_t Expand(std::uint32_t value, int width)
{
    // An empty mask has no bits. Its channel reads as 0, as in "16-bit without blue".
    if (width == 0)
        return 0;
    // Wide channels keep their top 8 bits: a 10-bit 1023 shifts right by 2 to 255, and 0x201 gives
    // 0x80. An 8-bit channel shifts by 0 and stays as it is.
    if (width >= 8)
        return static_cast<std::uint8_t>(value >> (width - 8));
    // Narrow channels fill the byte by cycling through the value's bits from its top. A 5-bit 16
    // (10000) becomes 10000 100, which is 132. A 3-bit 5 (101) becomes 101 101 10, which is 0xB6.
    // A 1-bit 1 becomes 255.
    unsigned out = 0;
    for (int bit = 0; bit < 8; ++bit) {
        const int from = width - 1 - bit % width; // bit of value, from its top
        out = out << 1 | ((value >> from) & 1U);
    }
    return static_cast<std::uint8_t>(out);
}

// Deterministic bits for test pictures.
std::uint32_t Noise(std::uint32_t x, std::uint32_t y, std::uint32_t salt)
{
    // Each caller passes its own salt and keeps only the bits it needs. Salts 1 to 3 give palette
    // channels, 4 gives right-half indices, 5 gives junk bits, 6 to 8 give masked channels and 9
    // gives true colours.
    std::uint32_t h = x * 0x9E3779B1U ^ y * 0x85EBCA77U ^ salt * 0xC2B2AE3DU;
    h ^= h >> 15;
    h *= 0x2C1B3C6DU;
    return h ^ (h >> 12);
}

// A zero mask means the channel is absent. Masks matter only for the 16- and 32-bit rows; the
// others leave all four at zero.
struct Format {
    const char* name;
    std::uint16_t bits;
    BmpCompression compression;
    std::array<std::uint32_t, 4> masks; // red, green, blue, alpha; 16 and 32 bits
};

// AllForms crosses each entry with every header size and row order it allows. "1-9-2" puts red at
// bit 0 and blue above green, so the loader cannot assume the usual order. Its 9-bit green goes
// through the wide branch of Expand.
const Format kFormats[] = {
    {"1-bit", 1, BmpCompression::Rgb, {}},
    {"4-bit", 4, BmpCompression::Rgb, {}},
    {"8-bit", 8, BmpCompression::Rgb, {}},
    {"RLE4", 4, BmpCompression::Rle4, {}},
    {"RLE8", 8, BmpCompression::Rle8, {}},
    {"16-bit 5-5-5 default", 16, BmpCompression::Rgb, {0x7C00, 0x03E0, 0x001F, 0}},
    {"16-bit 5-6-5", 16, BmpCompression::BitFields, {0xF800, 0x07E0, 0x001F, 0}},
    {"16-bit 4-4-4", 16, BmpCompression::BitFields, {0x0F00, 0x00F0, 0x000F, 0}},
    {"16-bit 1-9-2", 16, BmpCompression::BitFields, {0x0001, 0x03FE, 0x0C00, 0}},
    {"16-bit without blue", 16, BmpCompression::BitFields, {0xFF00, 0x00FF, 0, 0}},
    {"24-bit", 24, BmpCompression::Rgb, {}},
    {"32-bit default", 32, BmpCompression::Rgb, {0xFF0000, 0xFF00, 0xFF, 0}},
    {"32-bit unusual order", 32, BmpCompression::BitFields, {0x0000FF00, 0xFF000000, 0x00FF0000, 0}},
    {"32-bit 10-10-10", 32, BmpCompression::BitFields, {0x3FF00000, 0x000FFC00, 0x000003FF, 0}},
    {"32-bit alpha bit fields", 32, BmpCompression::AlphaBitFields, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
};

// spec.pixels and colours share the row index y and hold one entry per pixel. The test compares
// colours[y] with ScanLine(y) whatever order the file stores its rows in.
struct Picture {
    BmpSpec spec;                              // the file, before header choices
    std::vector<std::vector<PixelColour>> colours; // what each pixel must read as
};

// Palette indices with runs on the left half (for the RLE encoders) and
// varied values on the right.
Picture PalettedPicture(const Format& f)
{
    Picture p;
    // The palette is full for the depth: 2, 16 or 256 entries. Every index the pixels use
    // therefore has a colour.
    const std::uint32_t size = 1U << f.bits;
    for (std::uint32_t i = 0; i < size; ++i)
        p.spec.palette.push_back({static_cast<std::uint8_t>(Noise(i, 0, 1)), static_cast<std::uint8_t>(Noise(i, 0, 2)),
                                  static_cast<std::uint8_t>(Noise(i, 0, 3))});
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        p.spec.pixels.emplace_back();
        p.colours.emplace_back();
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            // On the left, x / 3 + y repeats an index for three pixels and shifts it per row. The
            // modulo keeps it in range. For 1-bit, y = 1 and x = 3 give (1 + 1) % 2 = 0.
            const std::uint32_t index = (x < kWidth / 2 ? x / 3 + y : Noise(x, y, 4)) % size;
            const glimtest::Bgr c = p.spec.palette[index];
            p.spec.pixels.back().push_back(index);
            // A palette entry and PixelColour both list blue first.
            p.colours.back().push_back({c.b, c.g, c.r});
        }
    }
    return p;
}

// Random channel values inside the masks, random junk in the other bits.
Picture MaskedPicture(const Format& f)
{
    Picture p;
    // The alpha mask is left out of `used`, so alpha bits get junk like the other unused bits. The
    // expected colours never depend on them.
    const std::uint32_t used = f.masks[0] | f.masks[1] | f.masks[2];
    // Junk is confined to the pixel's width, so a 16-bit pixel has nothing above bit 15.
    const std::uint32_t depthBits = f.bits == 32 ? 0xFFFFFFFFU : 0xFFFFU;
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        p.spec.pixels.emplace_back();
        p.colours.emplace_back();
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            std::uint32_t pixel = Noise(x, y, 5) & depthBits & ~used;
            std::uint8_t channel[3];
            for (int c = 0; c < 3; ++c) {
                const std::uint32_t mask = f.masks[c];
                // The value is drawn at the mask's width and then moved under it. For 5-6-5 green
                // (0x07E0): shift 5, mask 0x3F, Expand width 6. An empty mask gives value 0, and
                // Expand with width 0 gives 0.
                const int shift = mask ? std::countr_zero(mask) : 0;
                const std::uint32_t value = Noise(x, y, 6 + c) & (mask >> shift);
                pixel |= value << shift;
                channel[c] = Expand(value, std::popcount(mask));
            }
            p.spec.pixels.back().push_back(pixel);
            // channel holds red, green and blue in mask order, while PixelColour takes blue first,
            // so the order is reversed here.
            p.colours.back().push_back({channel[2], channel[1], channel[0]});
        }
    }
    return p;
}

Picture TrueColourPicture()
{
    Picture p;
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        p.spec.pixels.emplace_back();
        p.colours.emplace_back();
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            // Red takes the top byte of the 24 bits and blue the low one, as the colour below
            // reads them.
            const std::uint32_t rgb = Noise(x, y, 9) & 0xFFFFFF;
            p.spec.pixels.back().push_back(rgb);
            p.colours.back().push_back({static_cast<std::uint8_t>(rgb), static_cast<std::uint8_t>(rgb >> 8),
                                        static_cast<std::uint8_t>(rgb >> 16)});
        }
    }
    return p;
}

Picture MakePicture(const Format& f)
{
    // Depths 1, 4 and 8, including RLE, are paletted. 24 is true colour. 16 and 32 are masked.
    Picture p = f.bits <= 8 ? PalettedPicture(f) : f.bits == 24 ? TrueColourPicture() : MaskedPicture(f);
    p.spec.bitsPerPixel = f.bits;
    p.spec.compression = f.compression;
    // Paletted and 24-bit formats copy all-zero masks here.
    p.spec.masks = f.masks;
    return p;
}

// This builds an uncompressed 24-bit file of the expected colours. Every form must convert exactly
// as it does.
std::string Reference24Bit(const Picture& p)
{
    std::vector<std::vector<glimtest::Bgr>> rows;
    for (const auto& row : p.colours) {
        rows.emplace_back();
        for (const PixelColour& c : row)
            rows.back().push_back({c.blue, c.green, c.red});
    }
    return glimtest::MakeBmp24(rows);
}

struct FormCase {
    const Format* format;
    std::uint32_t headerSize;
    bool topDown;
};

// gtest uses this to name a failing parameter in its messages.
void PrintTo(const FormCase& c, std::ostream* os)
{
    *os << c.format->name << ", header " << c.headerSize << (c.topDown ? ", top-down" : ", bottom-up");
}

std::string CaseName(const testing::TestParamInfo<FormCase>& info)
{
    std::string name = std::string(info.param.format->name) + " header " + std::to_string(info.param.headerSize) +
                       (info.param.topDown ? " top-down" : " bottom-up");
    // gtest test names allow only letters, digits and underscores. "16-bit 5-6-5 header 40
    // bottom-up" becomes "16_bit_5_6_5_header_40_bottom_up".
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

std::vector<FormCase> AllForms()
{
    std::vector<FormCase> cases;
    for (const Format& f : kFormats) {
        for (const std::uint32_t header : {12U, 16U, 40U, 52U, 56U, 64U, 108U, 124U}) {
            // OS/2 headers (12, 16 and 64 bytes) take palettes and 24 bits;
            // the two shortest have no compression field.
            const bool runLength = f.compression == BmpCompression::Rle4 || f.compression == BmpCompression::Rle8;
            // Only plain or run-length data at palette depths or at 24 bits fits an OS/2 header.
            // "16-bit 5-5-5 default" is plain but 16-bit, so it skips headers 12, 16 and 64.
            const bool os2Form = (f.compression == BmpCompression::Rgb || runLength) && (f.bits <= 8 || f.bits == 24);
            const bool os2Header = header == 12 || header == 16 || header == 64;
            // RLE8 is also skipped at header 12 and 16, since those headers have no compression
            // field.
            if ((os2Header && !os2Form) || (header < 40 && runLength))
                continue;
            for (const bool topDown : {false, true}) {
                // Core heights are unsigned; run-length rows go bottom-up.
                if (topDown && (header == 12 || runLength))
                    continue;
                // &f points into the static kFormats table, so it stays valid for every
                // instantiated test.
                cases.push_back({&f, header, topDown});
            }
        }
    }
    return cases;
}

class EveryBmpForm : public testing::TestWithParam<FormCase> {};

TEST_P(EveryBmpForm, ReadsTrueColoursAndConvertsLikeTheTwentyFourBitPicture)
{
    const FormCase& c = GetParam();
    Picture picture = MakePicture(*c.format);
    // Header size and row order are set after the picture is made. Every form of one format
    // therefore carries the same pixels and expected colours, and only the file layout differs.
    picture.spec.headerSize = c.headerSize;
    picture.spec.topDown = c.topDown;
    const std::string file = MakeBmp(picture.spec);

    TBitmap bitmap;
    ASSERT_EQ(Outcome([&] { LoadBytes(bitmap, file); }), "ok");
    ASSERT_EQ(bitmap.Width(), kWidth);
    ASSERT_EQ(bitmap.Height(), kHeight);
    // The bitmap keeps the file's depth rather than widening it, so Colour must decode each depth
    // itself.
    EXPECT_EQ(bitmap.PixelDepth(), c.format->bits);
    for (std::int32_t y = 0; y < kHeight; ++y)
        for (std::int32_t x = 0; x < kWidth; ++x) {
            const PixelColour want = picture.colours[y][x];
            // Format().Colour decodes pixel x of a scan line in the bitmap's own depth and layout.
            const PixelColour got = bitmap.Format().Colour(bitmap.ScanLine(y), x);
            ASSERT_EQ(got, want) << "pixel " << x << "," << y << ": got " << int(got.red) << "/" << int(got.green)
                                 << "/" << int(got.blue) << ", want " << int(want.red) << "/" << int(want.green)
                                 << "/" << int(want.blue);
        }

    const std::string reference = Reference24Bit(picture);
    // For each resolution and both flag settings, the converted output of this form must equal
    // that of the 24-bit reference byte for byte.
    for (const int resolution : {1, 2, 3}) {
        SCOPED_TRACE("resolution " + std::to_string(resolution));
        EXPECT_EQ(glimtest::ConvertBytes(file, resolution, false, false),
                  glimtest::ConvertBytes(reference, resolution, false, false));
        EXPECT_EQ(glimtest::ConvertBytes(file, resolution, true, true),
                  glimtest::ConvertBytes(reference, resolution, true, true));
    }
}

// One test is made per entry of AllForms, named by CaseName.
INSTANTIATE_TEST_SUITE_P(Forms, EveryBmpForm, testing::ValuesIn(AllForms()), CaseName);

// ---- Channels -------------------------------------------------------------

TEST(BitFieldChannels, WidenNarrowChannelsByRepeatingTheirBits)
{
    struct Case {
        std::uint32_t mask;
        std::uint32_t value;
        std::uint8_t expected;
    };
    // Only the blue mask is set. The picture is 1 pixel wide and 2 rows high, with the value in
    // its first pixel. The expected bytes follow Expand: the 4-bit 0xC (1100) repeats to 11001100,
    // which is 0xCC.
    const Case cases[] = {
        {0x001F, 31, 255}, {0x001F, 16, 132}, {0x001F, 1, 8},  {0x001F, 0, 0},      // 5 bits: (v << 3) | (v >> 2)
        {0x07E0, 63, 255}, {0x07E0, 32, 130}, {0x07E0, 1, 4},                        // 6 bits: (v << 2) | (v >> 4)
        {0x0001, 1, 255},  {0x0006, 2, 0xAA}, {0x0038, 5, 0xB6}, {0x0F00, 0xC, 0xCC}, // 1, 2, 3, 4 bits
        {0x00FF, 0x5A, 0x5A},                                                        // 8 bits as they are
        {0x0FFC, 1023, 255}, {0x0FFC, 0x201, 0x80},                                  // 10 bits keep their top 8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mask " + std::to_string(c.mask) + " value " + std::to_string(c.value));
        // The shift places the value under its mask, 5 for 0x07E0 and 0 for 0x001F.
        const int shift = std::countr_zero(c.mask);
        // The channel under test is blue; red and green are empty masks.
        BmpSpec spec{.bitsPerPixel = 16, .compression = BmpCompression::BitFields,
                     .pixels = {{c.value << shift}, {0}}, .masks = {0, 0, c.mask, 0}};
        TBitmap bitmap;
        LoadBytes(bitmap, MakeBmp(spec));
        // PixelColour lists blue first, so only blue may be nonzero.
        EXPECT_EQ(bitmap.Format().Colour(bitmap.ScanLine(0), 0), (PixelColour{c.expected, 0, 0}));
    }
}

TEST(BitFieldChannels, ThirtyTwoBitPixelsIgnoreTheFourthByte)
{
    const std::uint32_t junk[] = {0x00, 0x7F, 0xFF};
    for (const std::uint32_t top : junk) {
        TBitmap bitmap;
        // With the top byte at 0, 0x7F or 0xFF, the channel sum stays 0x10 + 0x20 + 0x30 = 96.
        LoadBytes(bitmap, MakeBmp({.bitsPerPixel = 32, .pixels = {{top << 24 | 0x102030}, {0}}}));
        EXPECT_EQ(bitmap.Format().Sum(bitmap.ScanLine(0), 0), 0x10U + 0x20 + 0x30);
    }
}

// ---- Colour tables and pixel offset ---------------------------------------

BmpSpec SmallPaletted()
{
    // Three grey entries of a possible 256. Their channel sums, 30, 60 and 90, identify which
    // entry a pixel read.
    return {.bitsPerPixel = 8, .pixels = {{0, 1, 2}, {2, 1, 0}}, .palette = {{10, 10, 10}, {20, 20, 20}, {30, 30, 30}}};
}

unsigned SumAt(const TBitmap& bitmap, std::int32_t x, std::int32_t y)
{
    return bitmap.Format().Sum(bitmap.ScanLine(y), x);
}

TEST(ColourTable, AShortTableIsFollowedDirectlyByThePixels)
{
    TBitmap bitmap;
    LoadBytes(bitmap, MakeBmp(SmallPaletted()));
    // Row 0 holds indices 0, 1 and 2. Row 1 reverses them, so its first pixel is index 2, summing
    // to 90.
    EXPECT_EQ(SumAt(bitmap, 0, 0), 30U);
    EXPECT_EQ(SumAt(bitmap, 1, 0), 60U);
    EXPECT_EQ(SumAt(bitmap, 2, 0), 90U);
    EXPECT_EQ(SumAt(bitmap, 0, 1), 90U);
}

TEST(ColourTable, IndicesPastTheTableAreBlack)
{
    BmpSpec spec = SmallPaletted();
    // Indices 3 and 255 lie past the three entries and sum to 0. Index 1 still reads 60.
    spec.pixels = {{3, 255, 1}, {0, 0, 0}};
    TBitmap bitmap;
    LoadBytes(bitmap, MakeBmp(spec));
    EXPECT_EQ(SumAt(bitmap, 0, 0), 0U);
    EXPECT_EQ(SumAt(bitmap, 1, 0), 0U);
    EXPECT_EQ(SumAt(bitmap, 2, 0), 60U);
}

TEST(PixelOffset, RowsStartAtTheOffsetOrRightBehindTheTable)
{
    BmpSpec plain = SmallPaletted();
    TBitmap expected;
    LoadBytes(expected, MakeBmp(plain));
    const std::string expectedRows = glimtest::RowBytes(expected, 3);
    // 14 bytes of file header, 40 of info header and three 4-byte entries: 66.
    const std::uint32_t tableEnd = 14 + 40 + 3 * 4;
    struct Case {
        const char* name;
        std::uint32_t gap;
        std::optional<std::uint32_t> offset;
    };
    // Each layout, whether a gap or an offset pointing into the headers, into the table or at 0,
    // must give the same row bytes as the plain file.
    const Case cases[] = {
        {"gap after the table", 10, std::nullopt},
        {"offset inside the headers", 0, 14},
        {"offset inside the table", 0, tableEnd - 4},
        {"offset 0", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpSpec spec = plain;
        spec.gapAfterTable = c.gap;
        spec.pixelOffset = c.offset;
        TBitmap bitmap;
        LoadBytes(bitmap, MakeBmp(spec));
        EXPECT_EQ(glimtest::RowBytes(bitmap, 3), expectedRows);
        EXPECT_EQ(SumAt(bitmap, 2, 0), 90U);
    }
}

TEST(PixelOffset, TableWithoutCountEndsWhereTheOffsetSaysWhenShort)
{
    // The core and the short OS/2 2.x header give no colour count; this
    // table has 3 of 256 entries.
    for (const std::uint32_t header : {12U, 16U}) {
        SCOPED_TRACE("header size " + std::to_string(header));
        BmpSpec spec = SmallPaletted();
        spec.headerSize = header;
        TBitmap bitmap;
        LoadBytes(bitmap, MakeBmp(spec));
        EXPECT_EQ(SumAt(bitmap, 0, 0), 30U);
        EXPECT_EQ(SumAt(bitmap, 2, 0), 90U);
    }
}

// ---- Run-length data --------------------------------------------------------

std::string Rle(std::uint16_t bits, std::int32_t width, std::int32_t height, const std::string& data)
{
    // Entry i has blue i and no red or green, so a pixel's channel sum is its index. Indices
    // relies on this.
    BmpSpec spec{.bitsPerPixel = bits, .compression = bits == 8 ? BmpCompression::Rle8 : BmpCompression::Rle4,
                 .width = width, .height = height, .pixelData = data};
    for (std::uint32_t i = 0; i < 16; ++i)
        spec.palette.push_back({static_cast<std::uint8_t>(i), 0, 0});
    return MakeBmp(spec);
}

// Palette indices of a decoded picture, row by row from the top, one
// character per pixel ('0' + index).
std::string Indices(const std::string& file)
{
    TBitmap bitmap;
    LoadBytes(bitmap, file);
    std::string out;
    // Rows are joined by '/', top row first, as in "2233/1111". Each index below 10 becomes one
    // digit.
    for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
        if (y > 0)
            out += '/';
        for (std::int32_t x = 0; x < bitmap.Width(); ++x)
            out += static_cast<char>('0' + SumAt(bitmap, x, y)); // blue = index, so sum = index
    }
    return out;
}

using namespace std::string_literals;

TEST(RunLength, DecodesRunsLiteralsAndSkips)
{
    struct Case {
        const char* name;
        std::string file;
        std::string indices; // top row first
    };
    // Each case pairs hand-written run-length bytes with the indices expected. Pixels the data
    // never sets read as index 0, as in "000/005/400".
    const Case cases[] = {
        {"RLE8 runs and end of line", Rle(8, 4, 2, "\x04\x01\x00\x00\x02\x02\x02\x03\x00\x01"s), "2233/1111"},
        {"RLE8 literal with padding", Rle(8, 4, 1, "\x00\x03\x05\x06\x07\x00\x01\x09\x00\x01"s), "5679"},
        {"RLE8 delta skips pixels and rows", Rle(8, 3, 3, "\x01\x04\x00\x02\x01\x01\x01\x05\x00\x01"s), "000/005/400"},
        {"RLE8 early end of line and bitmap", Rle(8, 3, 2, "\x01\x07\x00\x00\x01\x08\x00\x01"s), "800/700"},
        {"RLE8 data stopping after the last row's end of line", Rle(8, 2, 1, "\x02\x03\x00\x00"s), "33"},
        {"RLE4 run alternates two indices", Rle(4, 5, 1, "\x05\x12\x00\x01"s), "12121"},
        {"RLE4 literal with odd count", Rle(4, 5, 1, "\x00\x05\x34\x56\x70\x00\x00\x01"s), "34567"},
        {"RLE4 delta", Rle(4, 4, 2, "\x00\x02\x02\x01\x02\x99\x00\x01"s), "0099/0000"},
        // Runs that also cover the row's padding, as some writers make them:
        // the pixels past the row's end are dropped and decoding goes on.
        {"RLE8 run past the row end", Rle(8, 3, 2, "\x05\x01\x02\x02\x00\x00\x02\x03\x00\x01"s), "330/111"},
        {"RLE8 literal past the row end keeps its bytes",
         Rle(8, 2, 2, "\x00\x03\x01\x02\x03\x00\x00\x00\x02\x04\x00\x01"s), "44/12"},
        {"RLE8 delta past the row end, then a run", Rle(8, 2, 2, "\x00\x02\x02\x00\x01\x01\x00\x00\x02\x05\x00\x01"s),
         "55/00"},
        {"RLE4 run past the row end", Rle(4, 3, 1, "\x04\x12\x00\x01"s), "121"},
        {"RLE4 literal past the row end", Rle(4, 3, 2, "\x00\x05\x34\x56\x70\x00\x00\x00\x02\x88\x00\x01"s),
         "880/345"},
        // Data that stops right after the last row's last pixel, without an
        // end-of-line or end-of-bitmap code.
        {"RLE8 data stopping after the last pixel", Rle(8, 2, 2, "\x02\x01\x00\x00\x02\x03"s), "33/11"},
        {"RLE8 rows skipped by a delta, data stopping after the last pixel", Rle(8, 2, 3, "\x00\x02\x00\x02\x02\x05"s),
         "55/00/00"},
        {"RLE8 run past the last row's end, then no more data", Rle(8, 2, 1, "\x05\x07"s), "77"},
        {"RLE8 literal ending the picture without its padding", Rle(8, 3, 1, "\x00\x03\x01\x02\x03"s), "123"},
        {"RLE4 data stopping after the last pixel", Rle(4, 3, 1, "\x03\x12"s), "121"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string indices;
        // Data that ends without an end code, or runs past a row's end, must still load.
        EXPECT_EQ(Outcome([&] { indices = Indices(c.file); }), "ok");
        EXPECT_EQ(indices, c.indices);
    }
}

TEST(RunLength, RefusesRowsOutsideThePictureAndDataCutShort)
{
    struct Case {
        const char* name;
        std::string file;
        const std::string& expected;
    };
    using glimtest::kInvalidGraphic;
    using glimtest::kReadError;
    // Writing past the last row, or a delta leaving the picture, gives kInvalidGraphic. Data
    // ending before the picture is filled gives kReadError. A 100000 by 100000 picture from two
    // bytes of data is refused as invalid.
    const Case cases[] = {
        {"RLE8 run after the last row", Rle(8, 2, 1, "\x02\x01\x00\x00\x01\x01\x00\x01"s), kInvalidGraphic},
        {"RLE8 literal after the last row", Rle(8, 2, 1, "\x02\x01\x00\x00\x00\x03\x01\x02\x03\x00\x00\x01"s),
         kInvalidGraphic},
        {"RLE8 delta out of the picture, then a run", Rle(8, 2, 2, "\x00\x02\x00\x05\x01\x01\x00\x01"s), kInvalidGraphic},
        {"RLE4 run after the last row", Rle(4, 3, 1, "\x03\x11\x00\x00\x02\x11\x00\x01"s), kInvalidGraphic},
        {"RLE8 data ends inside the picture", Rle(8, 2, 2, "\x02\x01\x00\x00"s), kReadError},
        {"RLE8 data ends a pixel before the last row's end", Rle(8, 3, 1, "\x02\x01"s), kReadError},
        {"RLE8 data ends inside a pair", Rle(8, 2, 2, "\x02\x01\x00"s), kReadError},
        {"RLE8 literal cut", Rle(8, 4, 1, "\x00\x04\x01\x02"s), kReadError},
        {"RLE8 literal padding cut", Rle(8, 4, 1, "\x00\x03\x01\x02\x03"s), kReadError},
        {"RLE8 delta cut", Rle(8, 4, 2, "\x00\x02\x01"s), kReadError},
        {"RLE4 literal cut", Rle(4, 8, 1, "\x00\x06\x12"s), kReadError},
        {"no data at all", Rle(8, 2, 2, ""), kReadError},
        {"a huge picture from a few bytes", Rle(8, 100000, 100000, "\x00\x01"s), kInvalidGraphic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap bitmap;
        EXPECT_EQ(Outcome([&] { LoadBytes(bitmap, c.file); }), c.expected);
        // A refused load leaves no picture behind: its height is 0.
        EXPECT_EQ(bitmap.Height(), 0);
    }
}

} // namespace
