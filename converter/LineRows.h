// How many rows of the picture one line of text stands for. A character
// stands for Resolution pixels across; a line stands for as many rows as
// keep the picture's shape in the cells the text is shown in.
#pragma once

#include <cstdint>

namespace glim {

// FixDistortion's rule, made for a cell about 5:3 (height to width):
// Resolution + Resolution div 3 + 1 rows; without it, Resolution rows.
std::int64_t DistortionRowsPerLine(std::int64_t resolution, bool fixDistortion) noexcept;

// The shape of a character cell, height to width (2:1 is twice as tall as
// wide, as most terminals' cells). Both are finite and more than 0.
struct CellAspect {
    double height;
    double width;
};

// A line for a cell stands for 1 to 64 rows: fewer reads no row, more
// leaves rows unread between lines that no cell is that tall for.
inline constexpr std::int64_t kFewestCellRows = 1;
inline constexpr std::int64_t kMostCellRows = 64;

enum class CellRowsFit { Fits, TooFew, TooMany };

struct CellRows {
    CellRowsFit fit;
    std::int64_t rows; // when it fits; 0 otherwise
};

// round(resolution × height / width), halves away from zero, and whether
// that lies within kFewestCellRows..kMostCellRows.
CellRows RowsPerLineForCell(std::int64_t resolution, const CellAspect& cell) noexcept;

} // namespace glim
