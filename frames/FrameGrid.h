// The grid of cells a frame's colours cover: one line for each of the
// frame's art lines (FrameArtLines: its lines without the empty ones before
// the first that holds anything, which the file format and the reader add,
// not the art), and as many columns as its longest line. A cell past the end
// of a shorter line has colours that nothing shows. The converter lays its
// text out as exactly such a grid, one character a cell.
#pragma once

#include <cstdint>
#include <string_view>

namespace glim {

struct FrameGrid {
    std::int64_t lines = 0;
    std::int64_t columns = 0;

    // The grid of a frame text as ReadFrameFile gives it.
    static FrameGrid Of(std::string_view frameText);

    // lines x columns; the largest int64 when that does not fit.
    std::int64_t Cells() const noexcept;

    friend bool operator==(const FrameGrid&, const FrameGrid&) = default;
};

} // namespace glim
