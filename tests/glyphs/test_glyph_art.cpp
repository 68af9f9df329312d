// The glyph styles' text: the ramp's form for every picture and layout,
// the same bytes from every search, pictures it must refuse, and choices
// that show the matching works (a face's darkest glyph for black, blanks
// for white, half blocks for half-dark cells, the tone of a gradient kept,
// a flat area between close glyph tones drawn in one glyph and one midway
// between far ones in a checkerboard, a thin light line kept), the tone
// ladder and the ordered dither's rungs, and the residual handed on only
// to cells not chosen yet,
// whichever way a line is taken, only across a wide gap between glyph
// tones and less across an edge in the picture; and a converter kept from
// frame to frame writing what a new one writes.
#include "GlyphPictures.h"
#include "base/Errors.h"
#include "converter/LineRows.h"
#include "converter/ShadeLines.h"
#include "converter/TAsciiArt.h"
#include "glyphs/FeatureGrid.h"
#include "glyphs/GlyphArt.h"
#include "glyphs/GlyphKernels.h"
#include "glyphs/GlyphTable.h"
#include "glyphs/OrderedDither.h"
#include "glyphs/ToneDiffusion.h"
#include "glyphs/ToneLadder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <numeric>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using glim::GlyphFace;
using glim::GlyphSet;
using glim::GlyphStyle;
using glimtest::Bgr;
using glimtest::GreyPixel;
using glimtest::PictureOf;

constexpr GlyphStyle kStyles[] = {{GlyphSet::Detail, GlyphFace::Small},
                                  {GlyphSet::Detail, GlyphFace::Terminal},
                                  {GlyphSet::Ascii, GlyphFace::Small},
                                  {GlyphSet::Ascii, GlyphFace::Terminal}};

std::string Describe(GlyphStyle style)
{
    return std::string(style.set == GlyphSet::Detail ? "detail" : "ascii") +
           (style.face == GlyphFace::Small ? " in the small face" : " in the terminal face");
}

struct Layout {
    int resolution;
    bool fixDistortion;
};
constexpr Layout kLayouts[] = {{3, true}, {1, false}, {6, true}, {2, false}, {5, true}};

struct Picture {
    const char* name;
    std::string file;
};

std::vector<Picture> Pictures()
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    return {
        {"photo-like noise", PictureOf(61, 43, [&](int, int) {
             return Bgr{static_cast<std::uint8_t>(byte(random)), static_cast<std::uint8_t>(byte(random)),
                        static_cast<std::uint8_t>(byte(random))};
         })},
        {"gradients", PictureOf(64, 40, [](int x, int y) {
             return Bgr{static_cast<std::uint8_t>(4 * x), static_cast<std::uint8_t>(6 * y),
                        static_cast<std::uint8_t>(2 * (x + y))};
         })},
        {"one colour", PictureOf(30, 17, [](int, int) { return Bgr{40, 200, 90}; })},
        {"one pixel wide", PictureOf(1, 12, [](int, int y) { return GreyPixel(20 * y); })},
        {"two rows", PictureOf(25, 2, [](int x, int) { return GreyPixel(10 * x); })},
    };
}

std::string Convert(const std::string& file, const Layout& layout, GlyphStyle style,
                    glim::LineKernels kernels = glim::LineKernels::Fastest)
{
    glim::TBitmap bitmap;
    glimtest::Load(bitmap, file);
    glim::GlyphArt art(style, kernels);
    const std::int64_t rows = glim::DistortionRowsPerLine(layout.resolution, layout.fixDistortion);
    art.Convert(bitmap, glim::TextLayout::For(bitmap, layout.resolution, rows, true));
    return art.Text();
}

std::string Ramp(const std::string& file, const Layout& layout)
{
    glim::TAsciiArt art;
    glimtest::Load(art.Bitmap(), file);
    art.SetResolution(static_cast<std::uint8_t>(layout.resolution));
    art.SetFixDistortion(layout.fixDistortion);
    art.SetCalcMedian(true);
    art.Convert();
    return art.Text();
}

TEST(GlyphArtForm, EveryStyleWritesTheRampsLinesAndColumnsWithoutControlBytes)
{
    for (const Picture& picture : Pictures())
        for (const Layout& layout : kLayouts) {
            const std::string ramp = Ramp(picture.file, layout);
            for (const GlyphStyle style : kStyles) {
                SCOPED_TRACE(testing::Message() << picture.name << ", resolution " << layout.resolution << ", "
                                                << Describe(style));
                const std::string text = Convert(picture.file, layout, style);
                ASSERT_EQ(text.size(), ramp.size());
                for (std::size_t i = 0; i < text.size(); ++i) {
                    const auto byte = static_cast<unsigned char>(text[i]);
                    if (ramp[i] == '\r' || ramp[i] == '\n') {
                        ASSERT_EQ(text[i], ramp[i]) << "at " << i;
                        continue;
                    }
                    ASSERT_GE(byte, 32) << "at " << i;
                    ASSERT_NE(byte, 127) << "at " << i;
                    if (style.set == GlyphSet::Ascii) {
                        ASSERT_LT(byte, 127) << "at " << i;
                    }
                }
            }
        }
}

TEST(GlyphArtForm, APictureNoWiderThanACharacterGivesEmptyLines)
{
    const std::string narrow = PictureOf(3, 11, [](int, int) { return GreyPixel(0); });
    for (const GlyphStyle style : kStyles)
        EXPECT_EQ(Convert(narrow, {3, true}, style), "\r\n\r\n\r\n") << Describe(style);
}

// Other depths are read through the picture's format: an 8-bit palette
// picture gives the text of the 24-bit picture of its colours.
TEST(GlyphArtForm, APalettePictureGivesTheTextOfItsTrueColours)
{
    constexpr int kWidth = 40;
    constexpr int kHeight = 23;
    constexpr int kColours = 256;
    std::vector<Bgr> palette;
    for (int i = 0; i < kColours; ++i)
        palette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                           static_cast<std::uint8_t>(i * 7)});
    const auto index = [](int x, int y) { return (x * 13 + y * 29) % kColours; };
    glimtest::PixelRows indices(kHeight, std::vector<std::uint32_t>(kWidth));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            indices[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = static_cast<std::uint32_t>(index(x, y));
    const std::string paletted = glimtest::MakeBmp({.bitsPerPixel = 8, .pixels = indices, .palette = palette});
    const std::string trueColour =
        PictureOf(kWidth, kHeight, [&](int x, int y) { return palette[static_cast<std::size_t>(index(x, y))]; });
    for (const GlyphStyle style : kStyles)
        EXPECT_EQ(Convert(paletted, {3, true}, style), Convert(trueColour, {3, true}, style)) << Describe(style);
}

TEST(GlyphKernels, EverySearchWritesTheSameBytes)
{
    if (glim::Avx2GlyphSearch() == nullptr)
        GTEST_SKIP() << "this processor has no AVX2: the portable search is the only one";
    for (const Picture& picture : Pictures())
        for (const Layout& layout : kLayouts)
            for (const GlyphStyle style : kStyles) {
                SCOPED_TRACE(testing::Message() << picture.name << ", resolution " << layout.resolution << ", "
                                                << Describe(style));
                EXPECT_EQ(Convert(picture.file, layout, style, glim::LineKernels::Avx2),
                          Convert(picture.file, layout, style, glim::LineKernels::Portable));
            }
}

// One converter kept from picture to picture, as a video's frames go
// through it, gives each picture exactly what a new converter gives: cells
// that changed, cells whose pixels stayed but whose diffused residual
// changed (the first cell whitened, upstream of them) and another grid are
// all searched again.
TEST(GlyphArtFrames, AConverterKeptFromPictureToPictureGivesWhatANewOneGives)
{
    const auto grey = [](int x, int y) {
        const std::uint32_t value = static_cast<std::uint32_t>(x) * 73856093U ^ static_cast<std::uint32_t>(y) * 19349663U;
        return 96 + 64 * ((x / 2 + y / 3) % 2) + static_cast<int>((value * 2654435761U) >> 27);
    };
    const auto noise = [&](int x, int y) { return GreyPixel(grey(x, y)); };
    const std::string first = PictureOf(61, 43, noise);
    const std::string onePatchRepainted = PictureOf(61, 43, [&](int x, int y) {
        return x >= 6 && x < 12 && y >= 5 && y < 15 ? GreyPixel(200) : noise(x, y);
    });
    const std::string firstCellWhite = PictureOf(61, 43, [&](int x, int y) {
        return x < 3 && y < 6 ? GreyPixel(255) : noise(x, y);
    });
    struct Step {
        const char* name;
        const std::string& file;
        Layout layout;
    };
    const Step steps[] = {
        {"the first picture", first, kLayouts[0]},
        {"the same again", first, kLayouts[0]},
        {"one patch repainted", onePatchRepainted, kLayouts[0]},
        {"the first again", first, kLayouts[0]},
        {"the first cell whitened", firstCellWhite, kLayouts[0]},
        {"cells of another shape", first, kLayouts[1]},
        {"back to the first", first, kLayouts[0]},
    };
    for (const GlyphStyle style : kStyles) {
        glim::GlyphArt kept(style);
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << Describe(style) << ", " << step.name);
            glim::TBitmap bitmap;
            glimtest::Load(bitmap, step.file);
            const std::int64_t rows = glim::DistortionRowsPerLine(step.layout.resolution, step.layout.fixDistortion);
            kept.Convert(bitmap, glim::TextLayout::For(bitmap, step.layout.resolution, rows, true));
            EXPECT_EQ(kept.Text(), Convert(step.file, step.layout, style));
        }
    }
}

// Each search the processor has against the plain one, glyph by glyph.
TEST(GlyphKernels, EverySearchFindsThePlainSearchsGlyphForAnyFeatures)
{
    struct Search {
        const char* name;
        glim::GlyphSearchFunction function;
    };
    const Search searches[] = {{"portable", glim::PortableGlyphSearch()}, {"AVX2", glim::Avx2GlyphSearch()}};
    std::mt19937 random(11);
    // Features anywhere in the range, and often at its ends, where glyphs
    // tie most.
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_int_distribution<int> value(0, glim::kMaxFeature);
    for (const GlyphStyle style : kStyles) {
        const glim::GlyphTable& table = glim::GlyphTable::For(style);
        for (int i = 0; i < 20000; ++i) {
            glim::CellFeatures cell;
            for (std::int16_t& f : cell) {
                const int k = kind(random);
                f = static_cast<std::int16_t>(k == 0 ? 0 : k == 1 ? glim::kMaxFeature : value(random));
            }
            const int plain = glim::PlainGlyphSearch()(table, cell);
            for (const Search& search : searches) {
                if (search.function != nullptr) {
                    ASSERT_EQ(search.function(table, cell), plain) << search.name << ", " << Describe(style);
                }
            }
        }
    }
}

TEST(GlyphArtErrors, PicturesAndLayoutsItCannotTakeLeaveNoText)
{
    const std::string good = PictureOf(31, 20, [](int x, int) { return GreyPixel(8 * x); });
    glim::TBitmap oneRow;
    glimtest::Load(oneRow, PictureOf(31, 1, [](int, int) { return GreyPixel(0); }));
    glim::TBitmap picture;
    glimtest::Load(picture, good);
    const glim::TextLayout fits = glim::TextLayout::For(picture, 3, glim::DistortionRowsPerLine(3, true), true);
    glim::TextLayout noPixels = fits;
    noPixels.resolution = 0;
    glim::TextLayout noRows = fits;
    noRows.rowsPerLine = 0;
    glim::TextLayout tooWide = fits;
    tooWide.characters = fits.characters + 2;
    glim::TextLayout tooTall = fits;
    tooTall.lines = fits.lines + 1;

    glim::GlyphArt art;
    const auto refuses = [&](const glim::TBitmap& bitmap, const glim::TextLayout& layout, const char* what,
                             auto expected) {
        SCOPED_TRACE(what);
        art.Convert(picture, fits);
        ASSERT_FALSE(art.Text().empty());
        EXPECT_THROW(art.Convert(bitmap, layout), decltype(expected));
        EXPECT_EQ(art.Text(), "");
    };
    refuses(oneRow, glim::TextLayout::For(oneRow, 3, glim::DistortionRowsPerLine(3, true), true),
            "a picture of one row", glim::EInvalidGraphicOperation());
    refuses(picture, noPixels, "no pixels a character", glim::EInvalidOperation(""));
    refuses(picture, noRows, "no rows a line", glim::EInvalidOperation(""));
    refuses(picture, tooWide, "more characters than the picture has blocks", glim::EInvalidOperation(""));
    refuses(picture, tooTall, "a line below the picture", glim::EInvalidOperation(""));
}

// 16320 x 12000 pixels of one colour from a 1.5 MB file: a 196 MB raster.
// At quality 1 its text passes the budget of its file.
constexpr std::int32_t kLargeWidth = 16320;
constexpr std::int32_t kLargeHeight = 12000;

TEST(GlyphArtErrors, TextPastTheHeapBudgetIsRefusedBeforeAnythingIsRead)
{
    glim::TBitmap bitmap;
    glimtest::Load(bitmap, glimtest::OneColourRle8(kLargeWidth, kLargeHeight, kLargeHeight));
    glim::GlyphArt art;
    const glim::TextLayout layout = glim::TextLayout::For(bitmap, 1, glim::DistortionRowsPerLine(1, true), true);
    EXPECT_THROW(art.Convert(bitmap, layout), glim::EInvalidGraphic);
    EXPECT_EQ(art.Text(), "");
}

// Every character of a text but the line breaks.
std::string Characters(const std::string& text)
{
    std::string out;
    for (const char c : text)
        if (c != '\r' && c != '\n')
            out += c;
    return out;
}

// A picture of whole cells, each of `resolution` x `rows` pixels, coloured
// by `grey` from a pixel's place in its cell; and its text in a layout of
// such cells (rows a line set explicitly, as a cell aspect would).
std::string CellsText(int resolution, int rows, const std::function<int(int x, int y)>& grey, GlyphStyle style)
{
    constexpr int kCells = 12;
    glim::TBitmap bitmap;
    glimtest::Load(bitmap, PictureOf(kCells * resolution + 1, kCells * rows, [&](int x, int y) {
                       return GreyPixel(grey(x % resolution, y % rows));
                   }));
    const glim::TextLayout layout = glim::TextLayout::For(bitmap, resolution, rows, true);
    glim::GlyphArt art(style);
    art.Convert(bitmap, layout);
    return Characters(art.Text());
}

TEST(GlyphArtChoice, FlatAndHalfDarkCellsGetTheGlyphsThatDrawThem)
{
    constexpr int kBlack = 0;
    constexpr int kWhite = 255;
    constexpr GlyphStyle kSmall{GlyphSet::Detail, GlyphFace::Small};
    constexpr GlyphStyle kTerminal{GlyphSet::Detail, GlyphFace::Terminal};
    // Cells shaped as each face's: the small face is 5 x 8 pixels and its
    // left block three columns wide; a terminal's blocks are exact halves.
    struct Case {
        const char* name;
        GlyphStyle style;
        int resolution;
        int rows;
        std::function<int(int x, int y)> grey;
        char glyph;
    };
    const Case cases[] = {
        {"black", kSmall, 3, 5, [](int, int) { return kBlack; }, '\xDB'},
        {"black in a terminal", kTerminal, 3, 5, [](int, int) { return kBlack; }, '\xDB'},
        {"white", kSmall, 3, 5, [](int, int) { return kWhite; }, ' '},
        {"white in ascii", {GlyphSet::Ascii, GlyphFace::Terminal}, 3, 5, [](int, int) { return kWhite; }, ' '},
        {"left half dark", kSmall, 5, 8, [](int x, int) { return x < 3 ? kBlack : kWhite; }, '\xDD'},
        {"left half dark in a terminal", kTerminal, 4, 8, [](int x, int) { return x < 2 ? kBlack : kWhite; }, '\xDD'},
        {"right half dark in a terminal", kTerminal, 4, 8, [](int x, int) { return x < 2 ? kWhite : kBlack; },
         '\xDE'},
        {"upper half dark", kSmall, 5, 8, [](int, int y) { return y < 4 ? kBlack : kWhite; }, '\xDF'},
        {"lower half dark in a terminal", kTerminal, 4, 8, [](int, int y) { return y < 4 ? kWhite : kBlack; },
         '\xDC'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = CellsText(c.resolution, c.rows, c.grey, c.style);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text, std::string(text.size(), c.glyph));
    }
}

TEST(GlyphArtChoice, BlackInAsciiIsTheFacesDarkestGlyph)
{
    for (const GlyphFace face : {GlyphFace::Small, GlyphFace::Terminal}) {
        const glim::GlyphTable& table = glim::GlyphTable::For({GlyphSet::Ascii, face});
        int darkest = 0;
        for (int g = 1; g < table.Count(); ++g)
            if (table.FeatureSums()[g] < table.FeatureSums()[darkest])
                darkest = g;
        const std::string text = CellsText(3, 5, [](int, int) { return 0; }, {GlyphSet::Ascii, face});
        EXPECT_EQ(text, std::string(text.size(), static_cast<char>(table.Byte(darkest))));
    }
}

// Tones darker than printable ASCII's darkest glyph still differ in its
// text: black beside a dark grey shows as two areas, not one of the
// darkest glyph, and the grey one is the brighter.
TEST(GlyphArtChoice, DarkTonesBelowAsciisDarkestGlyphStayApart)
{
    constexpr int kResolution = 3;
    constexpr int kRows = 5;
    constexpr int kCells = 12;
    constexpr int kDarkGrey = 64;
    for (const GlyphFace face : {GlyphFace::Small, GlyphFace::Terminal}) {
        SCOPED_TRACE(face == GlyphFace::Small ? "small face" : "terminal face");
        const GlyphStyle style{GlyphSet::Ascii, face};
        const std::string picture = PictureOf(kCells * kResolution + 1, kCells * kRows, [&](int x, int) {
            return GreyPixel(x < kCells / 2 * kResolution ? 0 : kDarkGrey);
        });
        const std::string text = Characters(Convert(picture, {kResolution, true}, style));
        ASSERT_EQ(text.size(), std::size_t{kCells} * kCells);
        const glim::GlyphTable& table = glim::GlyphTable::For(style);
        const auto brightness = [&](char byte) {
            for (int g = 0; g < table.Count(); ++g)
                if (table.Byte(g) == static_cast<unsigned char>(byte))
                    return table.FeatureSums()[g];
            return -1;
        };
        std::int64_t black = 0;
        std::int64_t grey = 0;
        for (std::size_t i = 0; i < text.size(); ++i)
            (static_cast<int>(i % kCells) < kCells / 2 ? black : grey) += brightness(text[i]);
        EXPECT_GT(grey, black) << text;
    }
}

// The tone of a horizontal gradient, seen as the glyphs' ink in the face
// (the table's features), stays that of the picture: band by band of
// columns, the glyphs' mean brightness is within a few percent of the
// pixels', fitted into the range the style's glyphs reach (printable ASCII
// has no glyph darker than half ink, so black becomes its darkest glyph and
// every other tone keeps its place between that and white).
TEST(GlyphArtChoice, AGradientKeepsItsToneBandByBand)
{
    constexpr int kResolution = 3;
    constexpr int kRows = 5;
    constexpr int kColumns = 120;
    constexpr int kLines = 24;
    constexpr int kBand = 10;
    constexpr double kTolerance = 0.04 * glim::kMaxFeature;
    const auto grey = [](int x) { return x * 255 / (kColumns * kResolution); };
    const std::string picture =
        PictureOf(kColumns * kResolution + 1, kLines * kRows, [&](int x, int) { return GreyPixel(grey(x)); });
    for (const GlyphStyle style : kStyles) {
        SCOPED_TRACE(Describe(style));
        const glim::GlyphTable& table = glim::GlyphTable::For(style);
        std::vector<int> glyphOf(256, -1);
        for (int g = 0; g < table.Count(); ++g)
            if (glyphOf[table.Byte(g)] < 0)
                glyphOf[table.Byte(g)] = g;
        const auto [darkest, brightest] = std::minmax_element(table.FeatureSums(), table.FeatureSums() + table.Count());
        const std::string text = Characters(Convert(picture, {kResolution, true}, style));
        ASSERT_EQ(text.size(), std::size_t{kColumns} * kLines);
        for (int band = 0; band < kColumns; band += kBand) {
            double seen = 0;
            double wanted = 0;
            for (int c = band; c < band + kBand; ++c) {
                double cell = 0;
                for (int x = c * kResolution; x < (c + 1) * kResolution; ++x)
                    cell += grey(x) * glim::kFeatureScale / double{kResolution};
                const double floor = static_cast<double>(*darkest) / glim::kFeatures;
                const double ceiling = static_cast<double>(*brightest) / glim::kFeatures;
                wanted += kLines * (floor + cell * (ceiling - floor) / glim::kMaxFeature);
                for (int line = 0; line < kLines; ++line) {
                    const auto byte = static_cast<unsigned char>(text[static_cast<std::size_t>(line * kColumns + c)]);
                    seen += static_cast<double>(table.FeatureSums()[glyphOf[byte]]) / glim::kFeatures;
                }
            }
            EXPECT_NEAR(seen / (kLines * kBand), wanted / (kLines * kBand), kTolerance) << "columns from " << band;
        }
    }
}

// Where two glyphs' tones lie close, a flat area in a tone between them is
// drawn in one glyph throughout: the nearest keeps its tone well enough,
// and handing the small residual on would only speckle it. Flat cells of
// grey g have features 4 g each, so the detail styles' cells sum to 48 g.
// Light greys, whose glyphs differ in shape: mid greys take a shade
// whatever is handed on.
TEST(GlyphArtChoice, AFlatAreaBetweenCloseGlyphTonesIsOneGlyph)
{
    constexpr int kFirstGrey = 200;
    constexpr int kLastGrey = 250;
    // Close: within 4 % of the range, about a glyph of one more pixel of ink.
    constexpr std::int32_t kClosePercent = 4;
    constexpr std::int32_t kPercent = 100;
    constexpr std::int32_t kCloseGap = glim::kFeatures * glim::kMaxFeature * kClosePercent / kPercent;
    for (const GlyphFace face : {GlyphFace::Small, GlyphFace::Terminal}) {
        const GlyphStyle style{GlyphSet::Detail, face};
        SCOPED_TRACE(Describe(style));
        const glim::GlyphTable& table = glim::GlyphTable::For(style);
        int grey = -1;
        for (int g = kFirstGrey; g <= kLastGrey && grey < 0; ++g) {
            const std::int32_t sum = g * glim::kFeatureScale * glim::kFeatures;
            const std::int32_t gap = table.ToneGap(sum);
            const std::int32_t* sums = table.FeatureSums();
            const std::int32_t* above = std::lower_bound(sums, sums + table.Count(), sum);
            // Well inside a small gap, so that a residual handed on would
            // tip some cells to the other side.
            if (gap < kCloseGap && *above - sum > gap / 3 && *above - sum < gap * 2 / 3)
                grey = g;
        }
        ASSERT_GE(grey, 0) << "no grey between two close glyph tones";
        const std::string text = CellsText(3, 5, [&](int, int) { return grey; }, style);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text, std::string(text.size(), text[0])) << "grey " << grey;
    }
}

// The rungs of a ladder with the widest gap between them (the first of
// equal ones).
glim::ToneLadder::Rungs WidestGap(const glim::ToneLadder& ladder)
{
    const std::vector<std::int32_t>& tones = ladder.Tones();
    glim::ToneLadder::Rungs widest{tones.front(), tones.front()};
    for (std::size_t i = 1; i < tones.size(); ++i)
        if (tones[i] - tones[i - 1] > widest.brighter - widest.darker)
            widest = {tones[i - 1], tones[i]};
    return widest;
}

// A flat area midway between two far apart rungs (in the terminal face, a
// shade and the next) is a checkerboard of the two: the finest mix cells
// make, an even grey to the eye, where diffusion's clusters show as noise.
TEST(GlyphArtChoice, AFlatGreyMidwayBetweenFarGlyphTonesIsACheckerboard)
{
    constexpr int kCells = 12; // CellsText's
    const GlyphStyle style{GlyphSet::Detail, GlyphFace::Terminal};
    const glim::GlyphTable& table = glim::GlyphTable::For(style);
    const glim::ToneLadder::Rungs rungs = WidestGap(glim::ToneLadder::For(style));
    ASSERT_GE(rungs.brighter - rungs.darker, glim::OrderedDither::kSmallestGap);
    const int grey = (rungs.darker + rungs.brighter) / 2 / (glim::kFeatureScale * glim::kFeatures);
    std::vector<std::int32_t> toneOf(256, -1);
    for (int g = table.Count() - 1; g >= 0; --g)
        toneOf[table.Byte(g)] = table.FeatureSums()[g];
    const std::string text = CellsText(3, 5, [&](int, int) { return grey; }, style);
    ASSERT_EQ(text.size(), std::size_t{kCells} * kCells);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool brightSquare = (i / kCells + i % kCells) % 2 == 0;
        EXPECT_EQ(toneOf[static_cast<unsigned char>(text[i])], brightSquare ? rungs.brighter : rungs.darker)
            << "line " << i / kCells << ", column " << i % kCells << ", grey " << grey;
    }
}

// The rungs are the tones flat cells get: each, as a flat cell, comes back
// to a glyph of its own tone. The small face's left block is no rung,
// although its tone lies between the shades: a flat cell of its tone gets
// the medium shade, whose even ink costs less, so mixing towards it would
// leave an area lighter than its tone.
TEST(ToneLadder, ItsRungsAreTheTonesFlatCellsGet)
{
    for (const GlyphStyle style : kStyles) {
        SCOPED_TRACE(Describe(style));
        const glim::GlyphTable& table = glim::GlyphTable::For(style);
        const std::vector<std::int32_t>& rungs = glim::ToneLadder::For(style).Tones();
        ASSERT_GE(rungs.size(), std::size_t{2});
        for (std::size_t i = 0; i < rungs.size(); ++i) {
            if (i > 0) {
                EXPECT_GT(rungs[i], rungs[i - 1]);
            }
            glim::CellFeatures cell;
            std::fill(std::begin(cell), std::end(cell),
                      static_cast<std::int16_t>((rungs[i] + glim::kFeatures / 2) / glim::kFeatures));
            EXPECT_EQ(table.FeatureSums()[glim::PlainGlyphSearch()(table, cell)], rungs[i]);
        }
    }
    constexpr unsigned char kLeftBlock = 0xDD;
    const GlyphStyle small{GlyphSet::Detail, GlyphFace::Small};
    glim::CellFeatures block;
    glim::GlyphTable::FeaturesOf(GlyphFace::Small, kLeftBlock, block);
    const std::int32_t blockTone = std::accumulate(std::begin(block), std::end(block), 0);
    const std::vector<std::int32_t>& rungs = glim::ToneLadder::For(small).Tones();
    EXPECT_EQ(std::find(rungs.begin(), rungs.end(), blockTone), rungs.end());
}

// Where a tone lies in a wide gap decides the rung: near either rung that
// rung on every square, in the middle the brighter on the checkerboard's
// bright squares and the darker on the others; across a close gap nothing
// moves.
TEST(OrderedDither, AToneTakesTheNearRungOrTheCheckerboardBetween)
{
    using glim::OrderedDither;
    const glim::ToneLadder& ladder = glim::ToneLadder::For({GlyphSet::Detail, GlyphFace::Terminal});
    const glim::ToneLadder::Rungs wide = WidestGap(ladder);
    const std::int32_t gap = wide.brighter - wide.darker;
    struct Case {
        const char* name;
        std::int32_t share; // of OrderedDither::kShareSteps
        bool brightOnBrightSquare;
        bool brightOnDarkSquare;
    };
    const Case cases[] = {
        {"near the darker rung", OrderedDither::kKeptSteps, false, false},
        {"in the middle", OrderedDither::kShareSteps / 2, true, false},
        {"near the brighter rung", OrderedDither::kShareSteps - OrderedDither::kKeptSteps, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t tone =
            wide.darker + (gap * c.share + OrderedDither::kShareSteps - 1) / OrderedDither::kShareSteps;
        const auto moved = [&](std::int64_t column, std::int64_t line) {
            return tone + glim::kFeatures * OrderedDither::Offset(ladder, column, line, tone);
        };
        const auto rung = [&](bool bright) { return bright ? wide.brighter : wide.darker; };
        EXPECT_NEAR(moved(0, 0), rung(c.brightOnBrightSquare), glim::kFeatures / 2);
        EXPECT_NEAR(moved(1, 0), rung(c.brightOnDarkSquare), glim::kFeatures / 2);
        EXPECT_NEAR(moved(0, 1), rung(c.brightOnDarkSquare), glim::kFeatures / 2);
    }
    const std::vector<std::int32_t>& tones = ladder.Tones();
    const auto close = std::adjacent_find(tones.begin(), tones.end(), [](std::int32_t a, std::int32_t b) {
        return b - a > 1 && b - a < OrderedDither::kSmallestGap;
    });
    ASSERT_NE(close, tones.end()) << "no close gap";
    const std::int32_t between = (*close + *(close + 1)) / 2;
    EXPECT_EQ(OrderedDither::Offset(ladder, 0, 0, between), 0);
    EXPECT_EQ(OrderedDither::Offset(ladder, 1, 0, between), 0);
}

// The residual handed on, cell by cell.
constexpr std::int64_t kDiffusionCells = 6;
constexpr std::int32_t kResidual = glim::kFeatures * glim::kMaxFeature / 2;
constexpr std::int32_t kWideGap = glim::GlyphTable::kNoGap;

TEST(ToneDiffusion, LinesAreTakenInTurnFromEitherEnd)
{
    glim::ToneDiffusion diffusion(kDiffusionCells);
    for (int line = 0; line < 3; ++line) {
        SCOPED_TRACE(line);
        for (std::int64_t step = 0; step < kDiffusionCells; ++step)
            EXPECT_EQ(diffusion.CellAt(step), line % 2 == 0 ? step : kDiffusionCells - 1 - step);
        diffusion.NextLine();
    }
}

TEST(ToneDiffusion, AResidualReachesOnlyCellsNotChosenYet)
{
    glim::ToneDiffusion diffusion(kDiffusionCells);
    // Left to right: the cell after it on this line, and three below.
    diffusion.Spread(2, kResidual, kWideGap);
    EXPECT_GT(diffusion.Offset(3), 0);
    EXPECT_EQ(diffusion.Offset(1), 0);
    diffusion.NextLine();
    for (const std::int64_t below : {1, 2, 3})
        EXPECT_GT(diffusion.Offset(below), 0) << below;
    EXPECT_EQ(diffusion.Offset(0), 0);
    EXPECT_EQ(diffusion.Offset(4), 0);
    // Right to left: cell 4 is chosen before cell 3, so its residual goes
    // to 3, not back to 5.
    const std::int32_t before = diffusion.Offset(3);
    diffusion.Spread(4, -kResidual, kWideGap);
    EXPECT_LT(diffusion.Offset(3), before);
    EXPECT_EQ(diffusion.Offset(5), 0);
    diffusion.NextLine();
    for (const std::int64_t below : {3, 4, 5})
        EXPECT_LT(diffusion.Offset(below), 0) << below;
}

// A neighbour whose picture tone lies half an edge away takes less than
// one of the cell's own tone, and one an edge away nothing.
TEST(ToneDiffusion, AResidualCrossesAnEdgeLessOrNotAtAll)
{
    constexpr std::int32_t kTone = glim::kFeatures * glim::kMaxFeature / 2;
    constexpr std::int32_t kEdge = glim::ToneDiffusion::kEdge;
    struct Case {
        const char* name;
        std::int32_t step;
    };
    const Case cases[] = {{"no step", 0}, {"half an edge", kEdge / 2}, {"an edge", kEdge}, {"past an edge", 2 * kEdge}};
    std::int32_t previous = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glim::ToneDiffusion diffusion(kDiffusionCells);
        for (std::int64_t cell = 0; cell < kDiffusionCells; ++cell) {
            diffusion.Tones()[cell] = cell == 2 ? kTone : kTone + c.step;
            diffusion.TonesBelow()[cell] = kTone + c.step;
        }
        diffusion.Spread(2, kResidual, kWideGap);
        const std::int32_t ahead = diffusion.Offset(3);
        diffusion.NextLine();
        for (const std::int64_t below : {1, 2, 3}) {
            if (c.step >= kEdge)
                EXPECT_EQ(diffusion.Offset(below), 0) << below;
            else
                EXPECT_GT(diffusion.Offset(below), 0) << below;
        }
        if (c.step == 0)
            EXPECT_GT(ahead, 0);
        else if (c.step < kEdge)
            EXPECT_LT(ahead, previous);
        else
            EXPECT_EQ(ahead, 0);
        previous = ahead;
    }
}

TEST(ToneDiffusion, NothingIsHandedOnAcrossACloseGap)
{
    glim::ToneDiffusion diffusion(kDiffusionCells);
    diffusion.Spread(2, kResidual, glim::ToneDiffusion::kSmallestHandedOnGap - 1);
    diffusion.Spread(3, kResidual, glim::ToneDiffusion::kSmallestHandedOnGap);
    EXPECT_EQ(diffusion.Offset(3), 0) << "handed on across a close gap";
    EXPECT_GT(diffusion.Offset(4), 0) << "not handed on across a wide one";
}

} // namespace

// A thin light line between mid-grey areas, as the mortar between bricks:
// the residual of the grey cells beside it, dithered between far apart
// glyph tones, must not grey it over. Every line of text keeps it lighter
// than the cells either side of it.
TEST(GlyphArtChoice, AThinLightLineBetweenGreyAreasStaysLighter)
{
    constexpr int kResolution = 3;
    constexpr int kRows = 5;
    constexpr int kColumns = 36;
    constexpr int kLines = 24;
    constexpr int kPeriod = 6; // a line every kPeriod cells
    constexpr int kGrey = 105;
    constexpr int kLight = 230;
    const std::string picture = PictureOf(kColumns * kResolution + 1, kLines * kRows, [&](int x, int) {
        // The first pixel column of every kPeriod-th cell is light.
        return GreyPixel(x % (kPeriod * kResolution) == 0 && x > 0 ? kLight : kGrey);
    });
    for (const GlyphFace face : {GlyphFace::Small, GlyphFace::Terminal}) {
        const GlyphStyle style{GlyphSet::Detail, face};
        SCOPED_TRACE(Describe(style));
        const glim::GlyphTable& table = glim::GlyphTable::For(style);
        std::vector<int> toneOf(256, 0);
        for (int g = table.Count() - 1; g >= 0; --g)
            toneOf[table.Byte(g)] = table.FeatureSums()[g];
        const std::string text = Characters(Convert(picture, {kResolution, true}, style));
        ASSERT_EQ(text.size(), std::size_t{kColumns} * kLines);
        const auto tone = [&](int line, int column) {
            return toneOf[static_cast<unsigned char>(text[static_cast<std::size_t>(line * kColumns + column)])];
        };
        for (int line = 0; line < kLines; ++line)
            for (int column = kPeriod; column + 1 < kColumns; column += kPeriod) {
                EXPECT_GT(tone(line, column), tone(line, column - 1)) << "line " << line << ", column " << column;
                EXPECT_GT(tone(line, column), tone(line, column + 1)) << "line " << line << ", column " << column;
            }
    }
}
