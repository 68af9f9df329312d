// A frame drawn into pixels with each built-in face: cells, tabs, zoom,
// effects, the area asked for, and the fitted view's mixing, in the style's
// two colours and in each cell's own.
#include "FaceCache.h"

#include "base/Errors.h"
#include "display/Cp437Face.h"
#include "display/FrameRaster.h"
#include "display/PsfFont.h"
#include "display/ZoomLevel.h"
#include "frames/FrameLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t kInk = 0xFF102030;
constexpr std::uint32_t kPaper = 0xFFF0E0D0;

struct Drawn {
    glim::FrameRaster raster;
    std::uint32_t At(int x, int y) const { return raster.Pixels()[y * raster.Width() + x]; }
};

// The drawing, for each built-in face: their cells differ in width, so a
// cell size taken for another shows.
class FaceRaster : public testing::TestWithParam<const char*> {
protected:
    const glim::Cp437Face& face = facetest::Installed(GetParam());
    const int cw = face.CellWidth();
    const int ch = face.CellHeight();

    // The face's own pixel (x, y) of a text drawn at scale 1, worked out
    // from the glyph table alone: the expected picture.
    bool FaceInk(const std::string& byteLine, std::int64_t x, std::int64_t y) const
    {
        if (y >= ch || x / cw >= static_cast<std::int64_t>(byteLine.size()))
            return false;
        const auto byte = static_cast<unsigned char>(byteLine[static_cast<std::size_t>(x / cw)]);
        return (face.Glyph(byte)[static_cast<std::size_t>(y)] & (glim::Cp437Face::kLeftPixel >> (x % cw))) != 0;
    }

    Drawn Draw(const std::string& text, int scale, std::int64_t x, std::int64_t y, int w, int h,
               glim::RasterStyle style = {kInk, kPaper}, glim::CellColouring colouring = {}) const
    {
        const auto lines = glim::SplitFrameLines(text);
        Drawn d;
        d.raster.Draw(face, lines, style, scale, x, y, w, h, colouring);
        return d;
    }
};

// A grid of lines x columns whose cells all differ: ink and paper made of
// the cell's place, so a cell drawn with a neighbour's colours shows.
glim::ColourGrid NumberedGrid(std::int64_t lines, std::int64_t columns)
{
    glim::ColourGrid grid{lines, columns, {}};
    for (std::int64_t i = 0; i < lines * columns; ++i) {
        const auto n = static_cast<std::uint32_t>(i);
        grid.cells.push_back({0x100000U * (n + 1) + 0x11U, 0x0FF000U - 0x1000U * n + 0x80U});
    }
    return grid;
}

std::uint32_t Opaque(std::uint32_t rgb)
{
    return 0xFF000000U | rgb;
}

TEST(FrameRaster, MeasuresCellsWithTabsAndLines)
{
    const std::vector<std::string_view> lines = {"ab\tc", "12345678\tx", ""};
    const glim::CellExtent extent = glim::FrameRaster::Measure(lines);
    EXPECT_EQ(extent.columns, 17);
    EXPECT_EQ(extent.rows, 3);
    // Tabs at either end and side by side, each line alone.
    const std::pair<std::string_view, std::int64_t> cases[] = {
        {"\tx", 9}, {"abc\t", 8}, {"\t\t", 16}, {"a\t\tb", 17}, {"abcdefgh", 8}, {"", 0}};
    for (const auto& [line, columns] : cases)
        EXPECT_EQ(glim::FrameRaster::Measure(std::span(&line, 1)).columns, columns) << line;
}

TEST_P(FaceRaster, EachFacePixelIsScaleSquaredScreenPixels)
{
    const std::string line = "A\xB1\x01";
    for (const int scale : {1, 2, 3, 4}) {
        const int w = 3 * cw * scale, h = ch * scale;
        const Drawn d = Draw(line, scale, 0, 0, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(d.At(x, y), FaceInk(line, x / scale, y / scale) ? kInk : kPaper)
                    << "scale " << scale << " at " << x << "," << y;
    }
}

TEST_P(FaceRaster, AnAreaEqualsTheSameCutOfTheWholeDrawing)
{
    const std::string text = "\xDB#\tZ\r\nq\xB2\xB0";
    // Areas that start and end inside cells, one narrower than a cell, and
    // one that ends on the frame's last pixel.
    const struct {
        int scale, x, y, w, h;
    } areas[] = {{3, 29, 13, 50, 31}, {1, 3, 2, 3 * cw + 2, ch}, {1, 1, 0, cw - 2, 2}, {1, cw, ch, 16 * cw, ch}};
    const glim::ColourGrid grid = NumberedGrid(2, 4);
    for (const glim::CellColouring colouring : {glim::CellColouring{}, glim::CellColouring{&grid, 0}})
        for (const auto& a : areas) {
            const Drawn whole = Draw(text, a.scale, 0, 0, 17 * cw * a.scale, 2 * ch * a.scale, {kInk, kPaper}, colouring);
            const Drawn part = Draw(text, a.scale, a.x, a.y, a.w, a.h, {kInk, kPaper}, colouring);
            for (int y = 0; y < a.h; ++y)
                for (int x = 0; x < a.w; ++x)
                    ASSERT_EQ(part.At(x, y), whole.At(x + a.x, y + a.y))
                        << (colouring.grid ? "in colour, " : "") << "area at " << a.x << "," << a.y << ": " << x
                        << "," << y;
        }
}

TEST_P(FaceRaster, EachColourCellDrawsItsGlyphInItsInkOnItsPaper)
{
    // The second line is a cell shorter than the grid: its last cell is past
    // the line's end and shows the style's paper.
    const std::string first = "A\xB1\x01", second = "\xDB\x02";
    const glim::ColourGrid grid = NumberedGrid(2, 3);
    for (const int scale : {1, 2, 3}) {
        const Drawn d = Draw(first + "\r\n" + second, scale, 0, 0, 3 * cw * scale, 2 * ch * scale, {kInk, kPaper},
                             {&grid, 0});
        for (int y = 0; y < 2 * ch * scale; ++y)
            for (int x = 0; x < 3 * cw * scale; ++x) {
                const int line = y / scale / ch, column = x / scale / cw;
                const std::string& text = line == 0 ? first : second;
                const bool ink = FaceInk(text, x / scale, y / scale % ch);
                const glim::CellColours* cell = grid.At(line, column);
                const std::uint32_t want = column >= static_cast<int>(text.size()) ? kPaper
                                           : ink                                   ? Opaque(cell->ink)
                                                                                   : Opaque(cell->paper);
                ASSERT_EQ(d.At(x, y), want) << "scale " << scale << " at " << x << "," << y;
            }
    }
}

TEST_P(FaceRaster, ColourCellsCountBytesAndSkipTheLinesBeforeTheArt)
{
    // One empty line before the art, which the grid does not cover; a tab's
    // room takes the tab's paper; the effects take the cell's ink. A grid
    // narrower than the line (no file gives one, but nothing must index past
    // it) leaves the cells it lacks in the style's colours.
    const std::string text = "\r\n\xDB\t\xDB";
    const struct {
        std::int64_t columns;
        bool lastInOwnInk;
    } cases[] = {{3, true}, {2, false}};
    for (const auto& c : cases) {
        const glim::ColourGrid grid = NumberedGrid(1, c.columns);
        const Drawn d = Draw(text, 1, 0, 0, 10 * cw, 3 * ch, {kInk, kPaper, true, false}, {&grid, 1});
        const std::uint32_t tabPaper = Opaque(grid.At(0, 1)->paper);
        EXPECT_EQ(d.At(0, 0), kPaper) << "the empty line before the art";
        EXPECT_EQ(d.At(0, ch), Opaque(grid.At(0, 0)->ink)) << "the first block";
        for (int x = cw; x < 8 * cw; ++x) {
            ASSERT_EQ(d.At(x, ch), tabPaper) << "the tab's room, at " << x;
            ASSERT_EQ(d.At(x, 2 * ch - 1), tabPaper) << "the tab's room is not underlined, at " << x;
        }
        EXPECT_EQ(d.At(8 * cw, ch), c.lastInOwnInk ? Opaque(grid.At(0, 2)->ink) : kInk) << c.columns << " columns";
        EXPECT_EQ(d.At(9 * cw, ch), kPaper) << "past the line's end";
        EXPECT_EQ(d.At(0, 2 * ch), kPaper) << "below the last line";
    }
}

TEST_P(FaceRaster, FitMeansTheSampledCellsColours)
{
    // Blocks, blanks, then a block and a blank, shrunk to one pixel per two
    // cells: the means of two inks, of two papers, and of an ink and a paper.
    const auto lines = glim::SplitFrameLines("\xDB\xDB  \xDB ");
    const glim::ColourGrid grid{1, 6, {{0x102030, 0}, {0x304050, 0}, {0, 0x80A0C0}, {0, 0xA0C0E0}, {0x204060, 0},
                                       {0, 0x406080}}};
    glim::FrameRaster raster;
    raster.DrawFit(face, lines, {kInk, kPaper}, 3, 1, {&grid, 0});
    EXPECT_EQ(raster.Pixels()[0], 0xFF203040U);
    EXPECT_EQ(raster.Pixels()[1], 0xFF90B0D0U);
    EXPECT_EQ(raster.Pixels()[2], 0xFF305070U);
}

TEST_P(FaceRaster, AGridOfTheStylesColoursDrawsAsNoGrid)
{
    const std::string text = "\r\n#\xB1\t\xDB\r\nq\xB2\xB0 x";
    glim::ColourGrid grid{2, 5, std::vector<glim::CellColours>(10, {kInk & 0xFFFFFF, kPaper & 0xFFFFFF})};
    const auto lines = glim::SplitFrameLines(text);
    for (const int scale : {1, 2}) {
        const Drawn plain = Draw(text, scale, 0, 0, 20 * cw * scale, 3 * ch * scale);
        const Drawn coloured = Draw(text, scale, 0, 0, 20 * cw * scale, 3 * ch * scale, {kInk, kPaper}, {&grid, 1});
        ASSERT_TRUE(std::equal(plain.raster.Pixels(), plain.raster.Pixels() + 20 * cw * scale * 3 * ch * scale,
                               coloured.raster.Pixels()))
            << "scale " << scale;
    }
    glim::FrameRaster plainFit, colouredFit;
    plainFit.DrawFit(face, lines, {kInk, kPaper}, 7, 3);
    colouredFit.DrawFit(face, lines, {kInk, kPaper}, 7, 3, {&grid, 1});
    EXPECT_TRUE(std::equal(plainFit.Pixels(), plainFit.Pixels() + 21, colouredFit.Pixels()));
}

TEST_P(FaceRaster, TabAndLineEndLeavePaperAndPastTheFrameIsPaper)
{
    const Drawn d = Draw("\xDB\t\xDB\r\n", 1, 0, 0, 10 * cw, 3 * ch, {kInk, kPaper, true, false});
    for (int x = cw; x < 8 * cw; ++x)
        EXPECT_EQ(d.At(x, ch - 1), kPaper) << "the room a tab skips is not underlined, at " << x;
    EXPECT_EQ(d.At(8 * cw, 0), kInk) << "the block after the tab sits at the stop";
    EXPECT_EQ(d.At(8 * cw - 1, 0), kPaper) << "and not a pixel before it";
    EXPECT_EQ(d.At(9 * cw, ch - 1), kPaper) << "past the line's end";
    EXPECT_EQ(d.At(0, 2 * ch), kPaper) << "below the last line";
}

TEST_P(FaceRaster, UnderlineAndStrikeOutFillTheirRowOfEveryCell)
{
    const Drawn d = Draw("  ", 1, 0, 0, 2 * cw + 1, ch, {kInk, kPaper, true, true});
    for (int x = 0; x < 2 * cw; ++x) {
        EXPECT_EQ(d.At(x, ch - 1), kInk);
        EXPECT_EQ(d.At(x, ch / 2), kInk);
        EXPECT_EQ(d.At(x, 0), kPaper);
    }
    EXPECT_EQ(d.At(2 * cw, ch - 1), kPaper) << "past the line";
}

TEST_P(FaceRaster, FitMixesInkByItsShare)
{
    // Full blocks, then blanks: shrunk to one pixel per two cells, the left
    // pixel is all ink and the right all paper; one block and one blank mix.
    const auto lines = glim::SplitFrameLines("\xDB\xDB  \xDB ");
    glim::FrameRaster raster;
    raster.DrawFit(face, lines, {0xFF000000, 0xFFFFFFFF}, 3, 1);
    EXPECT_EQ(raster.Pixels()[0], 0xFF000000);
    EXPECT_EQ(raster.Pixels()[1], 0xFFFFFFFF);
    const std::uint32_t grey = raster.Pixels()[2] & 0xFF;
    EXPECT_GT(grey, 0x60u);
    EXPECT_LT(grey, 0xA0u);
}

TEST_P(FaceRaster, FitOfACellStripeFindsTheCellEdges)
{
    // One line of blanks with a full block every fourth cell, shrunk to one
    // pixel per cell: each block's pixel is all ink, its neighbours paper.
    const auto lines = glim::SplitFrameLines("\xDB   \xDB   \xDB");
    glim::FrameRaster raster;
    raster.DrawFit(face, lines, {0xFF000000, 0xFFFFFFFF}, 9, 1);
    for (int x = 0; x < 9; ++x)
        EXPECT_EQ(raster.Pixels()[x], x % 4 == 0 ? 0xFF000000 : 0xFFFFFFFF) << x;
}

TEST_P(FaceRaster, FitAtTheFramesOwnSizeOrLargerIsItsFacePixels)
{
    // A frame the fitted view shows at its size, or twice it, takes each
    // face pixel as it is (one sample a pixel), as the actual-size view does.
    const auto lines = glim::SplitFrameLines("\r\nA\xB0#\r\n\xDB g");
    const auto extent = glim::FrameRaster::Measure(lines);
    const int width = static_cast<int>(extent.columns) * face.CellWidth();
    const int height = static_cast<int>(extent.rows) * face.CellHeight();
    for (const int scale : {1, 2}) {
        glim::FrameRaster fit;
        glim::FrameRaster actual;
        fit.DrawFit(face, lines, {0xFF000000, 0xFFFFFFFF}, width * scale, height * scale);
        actual.Draw(face, lines, {0xFF000000, 0xFFFFFFFF}, scale, 0, 0, width * scale, height * scale);
        const std::vector<std::uint32_t> fitted(fit.Pixels(), fit.Pixels() + width * height * scale * scale);
        const std::vector<std::uint32_t> drawn(actual.Pixels(), actual.Pixels() + width * height * scale * scale);
        EXPECT_EQ(fitted, drawn) << "scale " << scale;
    }
}

INSTANTIATE_TEST_SUITE_P(Display, FaceRaster, testing::Values(glim::kFixedFacePath, glim::kConsoleFacePath),
                         [](const auto& tc) {
                             return std::string(tc.param == std::string(glim::kFixedFacePath) ? "Fixed5x8" : "Vga8x8");
                         });

TEST(FrameRaster, RefusesAnAreaPastItsPixelBudget)
{
    glim::FrameRaster raster;
    const std::vector<std::string_view> lines = {"x"};
    EXPECT_THROW(raster.Draw(facetest::Installed(glim::kConsoleFacePath), lines, {}, 1, 0, 0, 1 << 14, 1 << 14),
                 glim::EInvalidOperation);
}

TEST(ZoomLevel, StepsUpToFourAndDownToFit)
{
    using glim::ZoomLevel;
    ZoomLevel z = ZoomLevel::Actual();
    std::vector<int> up;
    for (int i = 0; i < 4; ++i) {
        z = z.In();
        up.push_back(z.Factor());
    }
    EXPECT_EQ(up, (std::vector<int>{2, 3, 4, 4}));
    EXPECT_EQ(z.Out().Factor(), 3);
    EXPECT_EQ(ZoomLevel::Actual().Out(), ZoomLevel::Fit());
    EXPECT_EQ(ZoomLevel::Fit().Out(), ZoomLevel::Fit());
    EXPECT_EQ(ZoomLevel::Fit().In(), ZoomLevel::Actual());
}

} // namespace
