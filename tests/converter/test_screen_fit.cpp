#include "converter/ScreenFit.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
    const char* what;
    std::int64_t width, height, resolution, rowsPerLine;
    glim::ScreenCells screen;
    std::int64_t columns; // worked out by hand from the scaled height and ceil(rows / rowsPerLine)
};

class ScreenFitTable : public testing::TestWithParam<FitCase> {};

TEST_P(ScreenFitTable, TakesTheMostColumnsWhoseLinesFit)
{
    const FitCase& c = GetParam();
    const std::int64_t columns = glim::FitColumns(c.width, c.height, c.resolution, c.rowsPerLine, c.screen);
    EXPECT_EQ(columns, c.columns) << c.what;
    EXPECT_LE(glim::TextLinesFor(c.width, c.height, columns, c.resolution, c.rowsPerLine), c.screen.lines) << c.what;
    if (columns < c.screen.columns && columns > 1) {
        EXPECT_GT(glim::TextLinesFor(c.width, c.height, columns + 1, c.resolution, c.rowsPerLine), c.screen.lines)
            << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ScreenFitTable,
    testing::Values(
        // 241 × 135.6 → 136 rows, 23 lines: the width is the limit.
        FitCase{"720p in 80 x 24", 1280, 720, 3, 6, {80, 24}, 80},
        FitCase{"720p in 200 x 60", 1280, 720, 3, 6, {200, 60}, 200},
        // 106 × 141.3 → 141 rows, 24 lines; 36 columns make 145 rows, 25 lines.
        FitCase{"portrait in 80 x 24", 480, 640, 3, 6, {80, 24}, 35},
        // A square: 142 rows, 24 lines; 47 columns of cells twice as tall as
        // wide stand 48 cell widths tall, so a disc stays round.
        FitCase{"square in 80 x 24", 100, 100, 3, 6, {80, 24}, 47},
        FitCase{"one line of screen", 100, 100, 3, 6, {80, 1}, 1},
        FitCase{"a strip as wide as the screen", 1000, 1, 3, 6, {80, 24}, 80}));

TEST(ScreenFit, ScaledHeightRoundsHalvesUpAndNeverReachesZero)
{
    EXPECT_EQ(glim::ScaledPictureHeight(1280, 720, 301), 169); // 169.3
    EXPECT_EQ(glim::ScaledPictureHeight(64, 48, 34), 26);      // 25.5
    EXPECT_EQ(glim::ScaledPictureHeight(1000, 1, 10), 1);      // 0.01
}

TEST(ScreenFit, CellShapeComesFromThePixelsWhereTheTerminalTellsThem)
{
    struct Case {
        glim::ScreenCells cells;
        std::int64_t pixelHeight, pixelWidth;
        double height, width;
    };
    const Case cases[] = {
        {{80, 24}, 24 * 17, 80 * 7, 17, 7}, // xterm's 7 × 17 cells
        {{80, 24}, 0, 0, 2, 1},             // not told
        {{80, 24}, 24 * 17, 0, 2, 1},       // half told
        {{80, 24}, 10, 10, 2, 1},           // less than a pixel a cell
        {{0, 0}, 100, 100, 2, 1},
    };
    for (const Case& c : cases) {
        const glim::CellAspect cell = glim::CellOfScreen(c.cells, c.pixelHeight, c.pixelWidth);
        EXPECT_DOUBLE_EQ(cell.height, c.height) << c.pixelHeight << " x " << c.pixelWidth;
        EXPECT_DOUBLE_EQ(cell.width, c.width) << c.pixelHeight << " x " << c.pixelWidth;
    }
}

} // namespace
