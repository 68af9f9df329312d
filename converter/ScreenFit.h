// How wide a picture's text may be to fit a screen of character cells: the
// picture is scaled to columns × resolution + 1 pixels across (aspect
// kept, its height rounded to the nearest row), and its text has a line for
// every rowsPerLine rows begun.
#pragma once

#include "converter/LineRows.h"

#include <cstdint>

namespace glim {

// The scaled picture's height for outWidth pixels across, rounded to the
// nearest row (halves up), never less than 1. Width and height more than 0.
std::int64_t ScaledPictureHeight(std::int64_t width, std::int64_t height, std::int64_t outWidth) noexcept;

struct ScreenCells {
    std::int64_t columns;
    std::int64_t lines;
};

// The text's lines for a picture of width × height at `columns`.
std::int64_t TextLinesFor(std::int64_t width, std::int64_t height, std::int64_t columns, std::int64_t resolution,
                          std::int64_t rowsPerLine) noexcept;

// The most columns, 1 to screen.columns, whose text has at most
// screen.lines lines (1 when even one column is too tall).
std::int64_t FitColumns(std::int64_t width, std::int64_t height, std::int64_t resolution, std::int64_t rowsPerLine,
                        const ScreenCells& screen) noexcept;

// Most terminals' cells are twice as tall as wide.
inline constexpr CellAspect kUsualTerminalCell{2, 1};

// The shape of a screen's cells from its size in pixels and in cells, as
// a terminal tells them; kUsualTerminalCell when it tells no pixels.
CellAspect CellOfScreen(const ScreenCells& cells, std::int64_t pixelHeight, std::int64_t pixelWidth) noexcept;

} // namespace glim
