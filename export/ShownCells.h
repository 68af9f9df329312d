// A frame line's cells as they show, with their colours: one byte a cell
// (a tab becomes blanks up to its stop, every blank in the tab's colours),
// so that both the recording and the page draw colour exactly where the
// glyphs land.
#pragma once

#include "base/CellColours.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace glim {

// The default ink and paper as a cell's colours: what a frame without a
// colour file shows in, and any cell of the canvas that no frame cell covers.
CellColours DefaultCellColours() noexcept;

struct ShownCells {
    std::string bytes;                // frame bytes, no tab left
    std::vector<CellColours> colours; // one for each byte

    // Art line `row` of a frame whose colours are `grid`, cut after maxCells
    // cells (negative: no limit). Grid columns count the line's bytes; a
    // byte the grid does not reach takes the default colours, so an
    // unmatched grid can never be read past.
    static ShownCells OfLine(std::string_view line, std::int64_t row, const ColourGrid& grid, int maxCells = -1);
};

} // namespace glim
