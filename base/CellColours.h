// The colours of one character cell of a frame: its glyph's ink and the
// paper around it, each 24-bit 0xRRGGBB (the form every colour code a
// terminal or a recording is sent takes). A frame's colours are a grid of
// these, line by line, one per cell of its text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace glim {

struct CellColours {
    std::uint32_t ink = 0;
    std::uint32_t paper = 0;

    friend bool operator==(const CellColours&, const CellColours&) = default;
};

// A frame's cells, line after line; `columns` cells a line.
struct ColourGrid {
    std::int64_t lines = 0;
    std::int64_t columns = 0;
    std::vector<CellColours> cells;

    // The colours of a line's cell, counted in the line's bytes (a tab's
    // columns all take the tab's colours); nothing outside the grid.
    const CellColours* At(std::int64_t line, std::int64_t column) const noexcept
    {
        if (line < 0 || column < 0 || line >= lines || column >= columns)
            return nullptr;
        const auto index = static_cast<std::size_t>(line * columns + column);
        return index < cells.size() ? &cells[index] : nullptr;
    }

    friend bool operator==(const ColourGrid&, const ColourGrid&) = default;
};

} // namespace glim
