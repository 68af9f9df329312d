// The colour styles: every cell's glyph, ink and paper for small pictures
// whose right answer is known (a flat colour, a cell split in two colours
// either way, a colour on black), the colours of gradients drawn back to
// the cells' own, the form of text and colours for every layout, the same
// bytes and colours from every search, and what the conversion refuses.
#include "GlyphPictures.h"
#include "base/Errors.h"
#include "converter/LineRows.h"
#include "converter/ShadeLines.h"
#include "converter/TAsciiArt.h"
#include "glyphs/ColourArt.h"
#include "glyphs/GlyphKernels.h"
#include "glyphs/GlyphTable.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using glim::ColourMode;
using glim::GlyphFace;
using glim::GlyphSet;
using glim::GlyphStyle;
using glimtest::Bgr;
using glimtest::PictureOf;

constexpr unsigned char kUpperHalf = 0xDF;
constexpr unsigned char kLowerHalf = 0xDC;
constexpr unsigned char kLeftHalf = 0xDD;
constexpr unsigned char kRightHalf = 0xDE;
constexpr unsigned char kFullBlock = 0xDB;
constexpr unsigned char kMediumShade = 0xB1;
constexpr std::uint32_t kBlack = 0x000000;

constexpr GlyphStyle kStyles[] = {{GlyphSet::Detail, GlyphFace::Small},
                                  {GlyphSet::Detail, GlyphFace::Terminal},
                                  {GlyphSet::Ascii, GlyphFace::Small},
                                  {GlyphSet::Ascii, GlyphFace::Terminal}};
constexpr GlyphStyle kDetailTerminal{GlyphSet::Detail, GlyphFace::Terminal};
constexpr GlyphStyle kDetailSmall{GlyphSet::Detail, GlyphFace::Small};

std::string Describe(GlyphStyle style, ColourMode mode)
{
    return std::string(style.set == GlyphSet::Detail ? "detail" : "ascii") +
           (style.face == GlyphFace::Small ? " in the small face" : " in the terminal face") +
           (mode == ColourMode::Full ? ", full" : ", ink");
}

Bgr FromRgb(std::uint32_t rgb)
{
    return {static_cast<std::uint8_t>(rgb & 0xFF), static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
            static_cast<std::uint8_t>(rgb >> 16)};
}

// Pictures whose cells are `resolution` x `rows` pixels, `columns` x
// `lines` of them (and the one column past the last the layout never
// reads).
struct Cells {
    int resolution;
    int rows;
    int columns;
    int lines;
};

struct Result {
    std::string text;
    glim::ColourGrid colours;
};

glim::TextLayout LayoutOf(const glim::TBitmap& bitmap, const Cells& cells)
{
    return glim::TextLayout::For(bitmap, cells.resolution, cells.rows, true);
}

std::string PictureIn(const Cells& cells, const std::function<std::uint32_t(int x, int y)>& colour)
{
    return PictureOf(cells.columns * cells.resolution + 1, cells.lines * cells.rows,
                     [&](int x, int y) { return FromRgb(colour(x, y)); });
}

Result Convert(const std::string& file, const Cells& cells, GlyphStyle style, ColourMode mode,
               glim::LineKernels kernels = glim::LineKernels::Fastest)
{
    glim::TBitmap bitmap;
    glimtest::Load(bitmap, file);
    glim::ColourArt art(kernels);
    art.Convert(bitmap, LayoutOf(bitmap, cells), style, mode);
    return {art.Text(), art.Colours()};
}

// The ramp's own text of the picture in the layout, and its colours.
Result ColourRamp(const std::string& file, const Cells& cells, GlyphFace face, std::string* rampText = nullptr)
{
    glim::TAsciiArt ramp;
    glimtest::Load(ramp.Bitmap(), file);
    ramp.SetResolution(static_cast<std::uint8_t>(cells.resolution));
    ramp.SetRowsPerLine(cells.rows);
    ramp.Convert();
    if (rampText != nullptr)
        *rampText = ramp.Text();
    glim::ColourArt art;
    art.ColourText(ramp.Bitmap(), ramp.Layout(), ramp.Text(), face);
    return {art.Text(), art.Colours()};
}

unsigned char GlyphAt(const Result& r, std::int64_t line, std::int64_t column)
{
    return static_cast<unsigned char>(
        r.text[static_cast<std::size_t>(line * (2 + r.colours.columns) + 2 + column)]);
}

glim::CellColours ColoursAt(const Result& r, std::int64_t line, std::int64_t column)
{
    return r.colours.cells[static_cast<std::size_t>(line * r.colours.columns + column)];
}

constexpr Cells kSmallCells{5, 8, 4, 3};    // the small face's own cell
constexpr Cells kTerminalCells{6, 12, 4, 3}; // the terminal face's own cell

TEST(ColourArtChoice, AFlatCellIsABlankOrAFullBlockOfItsExactColour)
{
    for (const std::uint32_t colour : {0x3C64C8U, 0xFFFFFFU, 0x000000U, 0x01FE80U}) {
        SCOPED_TRACE(testing::Message() << std::hex << colour);
        const std::string file = PictureIn(kSmallCells, [&](int, int) { return colour; });
        for (const GlyphStyle style : kStyles) {
            SCOPED_TRACE(Describe(style, ColourMode::Full));
            const Result full = Convert(file, kSmallCells, style, ColourMode::Full);
            for (const glim::CellColours& cell : full.colours.cells)
                EXPECT_EQ(cell, (glim::CellColours{colour, colour}));
            for (int c = 0; c < kSmallCells.columns; ++c)
                EXPECT_EQ(GlyphAt(full, 1, c), ' ');
        }
        // Ink on black: the full block in the colour, a blank on black.
        const Result ink = Convert(file, kSmallCells, kDetailSmall, ColourMode::Ink);
        const bool black = colour == kBlack;
        EXPECT_EQ(GlyphAt(ink, 2, 3), black ? ' ' : kFullBlock);
        if (!black) {
            for (const glim::CellColours& cell : ink.colours.cells)
                EXPECT_EQ(cell, (glim::CellColours{colour, kBlack}));
        }
        // The ramp's characters stay; ink and paper both the colour.
        std::string rampText;
        const Result ramp = ColourRamp(file, kSmallCells, GlyphFace::Small, &rampText);
        EXPECT_EQ(ramp.text, rampText);
        for (const glim::CellColours& cell : ramp.colours.cells)
            EXPECT_EQ(cell, (glim::CellColours{colour, colour}));
    }
}

// What a half block cell shows in each half: its two colours in the
// glyph's orientation.
struct HalfCase {
    const char* name;
    std::function<bool(int x, int y, const Cells&)> firstHalf; // the pixel lies in the first (top, left) half
    unsigned char firstInk;   // the glyph whose ink is the first half
    unsigned char secondInk;  // the glyph whose ink is the second half
};

const HalfCase kHalves[] = {
    {"top and bottom", [](int, int y, const Cells& c) { return y % c.rows < c.rows / 2; }, kUpperHalf, kLowerHalf},
    {"left and right", [](int x, int, const Cells& c) { return x % c.resolution < c.resolution / 2; }, kLeftHalf,
     kRightHalf},
};

// The colour the cell shows in its first half and in its second.
std::pair<std::uint32_t, std::uint32_t> HalfColours(unsigned char glyph, const glim::CellColours& c,
                                                    const HalfCase& half)
{
    if (glyph == half.firstInk)
        return {c.ink, c.paper};
    if (glyph == half.secondInk)
        return {c.paper, c.ink};
    ADD_FAILURE() << "glyph " << int{glyph} << " is no half block of " << half.name;
    return {};
}

TEST(ColourArtChoice, ACellHalfOneColourHalfAnotherIsAHalfBlockInThem)
{
    constexpr std::uint32_t kRed = 0xFF0000;
    constexpr std::uint32_t kBlue = 0x0000FF;
    struct Face {
        GlyphStyle style;
        Cells cells;
        std::vector<const HalfCase*> halves;
    };
    // The small face's left half block is two pixels of five: only its
    // upper and lower halves split a cell evenly.
    const Face faces[] = {{kDetailTerminal, kTerminalCells, {&kHalves[0], &kHalves[1]}},
                          {kDetailSmall, kSmallCells, {&kHalves[0]}}};
    for (const Face& face : faces) {
        for (const HalfCase* half : face.halves) {
            for (const auto& [first, second] : {std::pair{kRed, kBlue}, std::pair{kBlue, kRed}}) {
                SCOPED_TRACE(Describe(face.style, ColourMode::Full) + ", " + half->name + ", first " +
                             std::to_string(first));
                const std::string file =
                    PictureIn(face.cells, [&](int x, int y) { return half->firstHalf(x, y, face.cells) ? first : second; });
                const Result r = Convert(file, face.cells, face.style, ColourMode::Full);
                for (int line = 0; line < face.cells.lines; ++line)
                    for (int c = 0; c < face.cells.columns; ++c)
                        EXPECT_EQ(HalfColours(GlyphAt(r, line, c), ColoursAt(r, line, c), *half),
                                  std::pair(first, second));
                // On black paper, the coloured half is the ink.
                const std::string onBlack =
                    PictureIn(face.cells, [&](int x, int y) { return half->firstHalf(x, y, face.cells) ? first : kBlack; });
                const Result ink = Convert(onBlack, face.cells, face.style, ColourMode::Ink);
                EXPECT_EQ(GlyphAt(ink, 1, 1), half->firstInk);
                EXPECT_EQ(ColoursAt(ink, 1, 1), (glim::CellColours{first, kBlack}));
            }
        }
    }
}

// The colour a cell shows on average: its glyph's ink share of the ink
// and the rest of the paper, per channel, in 8-bit levels.
double ShownChannel(const glim::CellColours& c, double inkShare, int shift)
{
    const double ink = (c.ink >> shift) & 0xFF;
    const double paper = (c.paper >> shift) & 0xFF;
    return inkShare * ink + (1 - inkShare) * paper;
}

double InkShare(GlyphFace face, unsigned char byte)
{
    glim::CellFeatures features;
    glim::GlyphTable::FeaturesOf(face, byte, features);
    double paper = 0;
    for (const std::int16_t f : features)
        paper += f;
    return 1 - paper / (glim::kFeatures * glim::kMaxFeature);
}

// Gradients in colour: every cell, drawn in its glyph, ink and paper,
// shows on average the cell's own mean colour (within a few levels), in
// every mode, style and layout, the ramp's included, down to one row a
// line.
TEST(ColourArtChoice, EveryCellShowsItsMeanColour)
{
    const Cells layouts[] = {kSmallCells, kTerminalCells, {3, 5, 9, 6}, {2, 1, 12, 10}, {1, 1, 7, 5}};
    for (const Cells& cells : layouts) {
        const auto colour = [&](int x, int y) {
            const int width = cells.columns * cells.resolution;
            const int height = cells.lines * cells.rows;
            return static_cast<std::uint32_t>(255 * x / width) << 16 | static_cast<std::uint32_t>(255 * y / height) << 8 |
                   static_cast<std::uint32_t>(255 - 255 * (x + y) / (width + height));
        };
        const std::string file = PictureIn(cells, colour);
        const auto mean = [&](int line, int column, int shift) {
            double sum = 0;
            for (int y = line * cells.rows; y < (line + 1) * cells.rows; ++y)
                for (int x = column * cells.resolution; x < (column + 1) * cells.resolution; ++x)
                    sum += (colour(x, y) >> shift) & 0xFF;
            return sum / (cells.rows * cells.resolution);
        };
        struct Run {
            std::string what;
            Result result;
            GlyphFace face;
            double tolerance; // ink alone cannot draw a cell's dark parts brighter than black
        };
        std::vector<Run> runs;
        for (const GlyphStyle style : kStyles)
            runs.push_back({Describe(style, ColourMode::Full), Convert(file, cells, style, ColourMode::Full),
                            style.face, 3.0});
        runs.push_back({"ramp, full", ColourRamp(file, cells, GlyphFace::Small), GlyphFace::Small, 3.0});
        runs.push_back({Describe(kDetailSmall, ColourMode::Ink), Convert(file, cells, kDetailSmall, ColourMode::Ink),
                        GlyphFace::Small, 12.0});
        for (const Run& run : runs) {
            SCOPED_TRACE(run.what + " in cells of " + std::to_string(cells.resolution) + " x " +
                         std::to_string(cells.rows));
            ASSERT_EQ(run.result.colours.columns, cells.columns);
            ASSERT_EQ(run.result.colours.lines, cells.lines);
            for (int line = 0; line < cells.lines; ++line)
                for (int c = 0; c < cells.columns; ++c) {
                    const double share = InkShare(run.face, GlyphAt(run.result, line, c));
                    for (const int shift : {16, 8, 0})
                        EXPECT_NEAR(ShownChannel(ColoursAt(run.result, line, c), share, shift), mean(line, c, shift),
                                    run.tolerance)
                            << "cell " << line << ", " << c << ", channel shift " << shift;
                }
        }
    }
}

std::string NoisePicture(int width, int height)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> byte(0, 255);
    return PictureOf(width, height, [&](int, int) {
        return Bgr{static_cast<std::uint8_t>(byte(random)), static_cast<std::uint8_t>(byte(random)),
                   static_cast<std::uint8_t>(byte(random))};
    });
}

// What a cell of its own colours draws with: the blank, the full block and
// the lower, left, right and upper halves, and on black the light and dark
// shades too.
bool IsBlock(unsigned char glyph, ColourMode mode)
{
    const std::string_view blocks = mode == ColourMode::Full ? " \xDB\xDC\xDD\xDE\xDF" : " \xB0\xB2\xDB\xDC\xDD\xDE\xDF";
    return blocks.find(static_cast<char>(glyph)) != std::string_view::npos;
}

// GlyphArt's form, CR LF before each line, one byte a cell, and the grid
// one colour pair a cell; a picture narrower than a character has empty
// lines and no colours. The detail style draws with blocks alone, and
// never with the medium shade.
TEST(ColourArtForm, TextAndColoursHaveTheLayoutsLinesAndColumns)
{
    const std::string pictures[] = {NoisePicture(61, 43), NoisePicture(1, 12), NoisePicture(25, 2)};
    for (const std::string& file : pictures) {
        glim::TBitmap bitmap;
        glimtest::Load(bitmap, file);
        for (const auto& [resolution, rows] : {std::pair{3, 5}, std::pair{1, 1}, std::pair{6, 12}}) {
            const glim::TextLayout layout = glim::TextLayout::For(bitmap, resolution, rows, true);
            for (const ColourMode mode : {ColourMode::Full, ColourMode::Ink}) {
                SCOPED_TRACE(std::to_string(bitmap.Width()) + " wide, resolution " + std::to_string(resolution) +
                             (mode == ColourMode::Full ? ", full" : ", ink"));
                glim::ColourArt art;
                art.Convert(bitmap, layout, kDetailSmall, mode);
                ASSERT_EQ(static_cast<std::int64_t>(art.Text().size()), layout.TextLength());
                EXPECT_EQ(art.Colours().lines, layout.lines);
                EXPECT_EQ(art.Colours().columns, layout.characters);
                EXPECT_EQ(static_cast<std::int64_t>(art.Colours().cells.size()), layout.lines * layout.characters);
                for (std::int64_t line = 0; line < layout.lines; ++line) {
                    const auto at = static_cast<std::size_t>(line * (2 + layout.characters));
                    EXPECT_EQ(art.Text().substr(at, 2), "\r\n");
                    for (std::int64_t c = 0; c < layout.characters; ++c) {
                        const auto glyph = static_cast<unsigned char>(art.Text()[at + 2 + static_cast<std::size_t>(c)]);
                        EXPECT_GE(glyph, 32);
                        EXPECT_TRUE(IsBlock(glyph, mode)) << "a cell of its own colours draws blocks, not text or "
                                                       "thin marks: "
                                                    << static_cast<int>(glyph);
                        EXPECT_NE(glyph, kMediumShade) << "xterm draws it in wrong colours";
                    }
                }
                if (mode == ColourMode::Ink) {
                    for (const glim::CellColours& cell : art.Colours().cells)
                        EXPECT_EQ(cell.paper, kBlack);
                }
            }
        }
    }
}

TEST(ColourArtKernels, EverySearchGivesTheSameGlyphsAndColours)
{
    if (glim::Avx2GlyphSearch() == nullptr)
        GTEST_SKIP() << "this processor has no AVX2: the portable search is the only one";
    const std::string file = NoisePicture(61, 43);
    const Cells cells{3, 5, 20, 8};
    for (const GlyphStyle style : kStyles)
        for (const ColourMode mode : {ColourMode::Full, ColourMode::Ink}) {
            SCOPED_TRACE(Describe(style, mode));
            const Result wide = Convert(file, cells, style, mode, glim::LineKernels::Avx2);
            const Result portable = Convert(file, cells, style, mode, glim::LineKernels::Portable);
            EXPECT_EQ(wide.text, portable.text);
            EXPECT_EQ(wide.colours, portable.colours);
        }
}

// One converter kept from picture to picture, as a video's frames go
// through it, gives each picture exactly what a new converter gives: cells
// that changed, a mode, style or layout that changed, and a ramp text whose
// character changed over the same pixels, are all chosen again.
TEST(ColourArtFrames, AConverterKeptFromPictureToPictureGivesWhatANewOneGives)
{
    const Cells cells{3, 5, 20, 8};
    const std::string noise = NoisePicture(61, 43);
    glim::TBitmap first;
    glimtest::Load(first, noise);
    const std::string onePatchRepainted = PictureOf(61, 43, [&](int x, int y) {
        const std::uint8_t* row = first.ScanLine(y);
        if (x >= 6 && x < 12 && y >= 5 && y < 15)
            return FromRgb(0x20C040);
        return Bgr{row[3 * x], row[3 * x + 1], row[3 * x + 2]};
    });
    struct Step {
        std::string name;
        const std::string& file;
        GlyphStyle style;
        ColourMode mode;
        Cells cells;
    };
    const Step steps[] = {
        {"the first picture", noise, kDetailSmall, ColourMode::Full, cells},
        {"the same again", noise, kDetailSmall, ColourMode::Full, cells},
        {"one patch repainted", onePatchRepainted, kDetailSmall, ColourMode::Full, cells},
        {"ink on black", onePatchRepainted, kDetailSmall, ColourMode::Ink, cells},
        {"the terminal face", onePatchRepainted, kDetailTerminal, ColourMode::Ink, cells},
        {"ascii", onePatchRepainted, {GlyphSet::Ascii, GlyphFace::Small}, ColourMode::Full, cells},
        {"cells of another shape", noise, kDetailSmall, ColourMode::Full, Cells{2, 4, 30, 10}},
        {"back to the first", noise, kDetailSmall, ColourMode::Full, cells},
    };
    glim::ColourArt kept;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        glim::TBitmap bitmap;
        glimtest::Load(bitmap, step.file);
        kept.Convert(bitmap, LayoutOf(bitmap, step.cells), step.style, step.mode);
        const Result fresh = Convert(step.file, step.cells, step.style, step.mode);
        EXPECT_EQ(kept.Text(), fresh.text);
        EXPECT_EQ(kept.Colours(), fresh.colours);
    }

    // The ramp's text over the same pixels, once as it is and once with a
    // character changed: that cell's colours are fitted to the new glyph.
    std::string rampText;
    ColourRamp(noise, cells, GlyphFace::Small, &rampText);
    glim::TBitmap bitmap;
    glimtest::Load(bitmap, noise);
    const glim::TextLayout layout = LayoutOf(bitmap, cells);
    kept.ColourText(bitmap, layout, rampText, GlyphFace::Small);
    std::string changed = rampText;
    const std::size_t cell = 2 + 5;
    changed[cell] = changed[cell] == '#' ? ' ' : '#';
    kept.ColourText(bitmap, layout, changed, GlyphFace::Small);
    glim::ColourArt fresh;
    fresh.ColourText(bitmap, layout, changed, GlyphFace::Small);
    EXPECT_EQ(kept.Text(), changed);
    EXPECT_EQ(kept.Colours(), fresh.Colours());
}

TEST(ColourArtErrors, PicturesLayoutsAndTextsItCannotTakeLeaveNothing)
{
    glim::TBitmap picture;
    glimtest::Load(picture, NoisePicture(31, 20));
    glim::TBitmap oneRow;
    glimtest::Load(oneRow, NoisePicture(31, 1));
    const glim::TextLayout fits = glim::TextLayout::For(picture, 3, 5, true);
    glim::TextLayout tooWide = fits;
    tooWide.characters = fits.characters + 2;
    glim::TextLayout noRows = fits;
    noRows.rowsPerLine = 0;
    glim::TAsciiArt ramp;
    glimtest::Load(ramp.Bitmap(), NoisePicture(31, 20));
    ramp.SetRowsPerLine(5);
    ramp.Convert();
    const std::string rampText = ramp.Text();
    std::string noBreak = rampText;
    noBreak[static_cast<std::size_t>(2 + fits.characters)] = 'x';

    glim::ColourArt art;
    const auto refuses = [&](const char* what, const std::function<void()>& convert, auto expected) {
        SCOPED_TRACE(what);
        art.Convert(picture, fits, kDetailSmall, ColourMode::Full);
        ASSERT_FALSE(art.Text().empty());
        EXPECT_THROW(convert(), decltype(expected));
        EXPECT_EQ(art.Text(), "");
        EXPECT_EQ(art.Colours(), glim::ColourGrid{});
    };
    refuses("a picture of one row", [&] {
        art.Convert(oneRow, glim::TextLayout::For(oneRow, 3, 5, true), kDetailSmall, ColourMode::Full);
    }, glim::EInvalidGraphicOperation());
    refuses("more characters than the picture has blocks",
            [&] { art.Convert(picture, tooWide, kDetailSmall, ColourMode::Ink); }, glim::EInvalidOperation(""));
    refuses("no rows a line", [&] { art.ColourText(picture, noRows, rampText, GlyphFace::Small); },
            glim::EInvalidOperation(""));
    refuses("a text one byte short", [&] {
        art.ColourText(picture, fits, std::string_view(rampText).substr(1), GlyphFace::Small);
    }, glim::EInvalidOperation(""));
    refuses("a text without a line break where a line starts",
            [&] { art.ColourText(picture, fits, noBreak, GlyphFace::Small); }, glim::EInvalidOperation(""));
}

TEST(ColourArtErrors, APicturePastTheHeapBudgetIsRefusedBeforeAnythingIsRead)
{
    // 16320 x 12000 pixels of one colour from a 1.5 MB file: at quality 1
    // its text and colours pass the budget of its file.
    glim::TBitmap bitmap;
    glimtest::Load(bitmap, glimtest::OneColourRle8(16320, 12000, 12000));
    glim::ColourArt art;
    EXPECT_THROW(art.Convert(bitmap, glim::TextLayout::For(bitmap, 1, 1, true), kDetailSmall, ColourMode::Full),
                 glim::EInvalidGraphic);
    EXPECT_EQ(art.Text(), "");
}

} // namespace
