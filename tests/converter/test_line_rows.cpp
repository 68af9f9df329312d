// The rows a line stands for in cells of a chosen shape: round(resolution ×
// height / width), halves away from zero, refused outside 1 to 64.
#include "converter/LineRows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using glim::CellRowsFit;

TEST(LineRows, ACellsRowsAreTheResolutionScaledByItsShapeWithinBounds)
{
    struct Case {
        std::int64_t resolution;
        double height;
        double width;
        CellRowsFit fit;
        std::int64_t rows;
    };
    const Case cases[] = {
        {3, 2, 1, CellRowsFit::Fits, 6},       // a terminal's cell at the default quality
        {3, 5, 3, CellRowsFit::Fits, 5},       // the shape the window's layout is made for
        {3, 1, 1, CellRowsFit::Fits, 3},       // square cells: a row per pixel across
        {3, 1.9, 1, CellRowsFit::Fits, 6},     // 5.7
        {1, 2, 1, CellRowsFit::Fits, 2},
        {6, 2.1, 1, CellRowsFit::Fits, 13},    // 12.6
        {3, 1, 2, CellRowsFit::Fits, 2},       // 1.5: halves round up
        {5, 2.5, 1, CellRowsFit::Fits, 13},    // 12.5
        {1, 1, 2, CellRowsFit::Fits, 1},       // 0.5, the fewest
        {1, 1, 2.01, CellRowsFit::TooFew, 0},  // just under 0.5
        {3, 1, 100, CellRowsFit::TooFew, 0},   // 0.03
        {32, 2, 1, CellRowsFit::Fits, 64},     // the most
        {3, 21.49, 1, CellRowsFit::Fits, 64},  // 64.47
        {3, 21.5, 1, CellRowsFit::TooMany, 0}, // 64.5 rounds to 65
        {3, 100, 1, CellRowsFit::TooMany, 0},
        {255, 1, 4, CellRowsFit::Fits, 64},    // 63.75
        {255, 1, 3, CellRowsFit::TooMany, 0},  // 85
        // Far past any double product: the ratio is taken first.
        {6, 1e300, 1e-300, CellRowsFit::TooMany, 0},
        {6, 1e-300, 1e300, CellRowsFit::TooFew, 0},
        {6, 1e300, 1e300, CellRowsFit::Fits, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("resolution " + std::to_string(c.resolution) + ", cell " + std::to_string(c.height) + ":" +
                     std::to_string(c.width));
        const glim::CellRows rows = glim::RowsPerLineForCell(c.resolution, {c.height, c.width});
        EXPECT_EQ(rows.fit, c.fit);
        EXPECT_EQ(rows.rows, c.rows);
    }
}

} // namespace
