/*
 * Measures a frame text's grid from its art lines: their count and the longest line's length, with
 * a cell count that saturates instead of overflowing.
 */
#include "frames/FrameGrid.h"

#include "frames/FrameLines.h"

#include <algorithm>
#include <limits>

namespace glim {

FrameGrid FrameGrid::Of(std::string_view frameText)
{
    FrameGrid grid;
    for (const std::string_view line : FrameArtLines(frameText)) {
        ++grid.lines;
        grid.columns = std::max(grid.columns, static_cast<std::int64_t>(line.size()));
    }
    return grid;
}

std::int64_t FrameGrid::Cells() const noexcept
{
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
    // Zero columns give zero cells without dividing.
    if (columns != 0 && lines > kLargest / columns)
        return kLargest;
    return lines * columns;
}

} // namespace glim
