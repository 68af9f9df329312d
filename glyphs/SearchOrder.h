// The order in which a search visits a table's blocks of glyphs: from the
// block whose tone is nearest the cell's outwards, and no further than a
// block could still beat the best cost found. The table is sorted by tone,
// and no glyph costs less than GlyphCostFloor of its tone difference, so
// a block whose floor exceeds the best cost holds no better glyph, nor one
// as good: skipping it changes no choice, only the time.
#pragma once

#include "glyphs/GlyphTable.h"

#include <cstdint>

namespace glim {

class SearchOrder {
public:
    // Blocks of `lanes` glyphs of `table`, for a cell whose features sum
    // to `cellSum`.
    SearchOrder(const GlyphTable& table, int lanes, std::int32_t cellSum) noexcept;

    // The next block to search, given the least cost found so far; -1 when
    // no block left can reach it.
    int Next(std::int32_t bestCost) noexcept;

private:
    std::int64_t FloorBelow() const noexcept;
    std::int64_t FloorAbove() const noexcept;

    const std::int32_t* sums_;
    int lanes_;
    int blocks_;
    std::int32_t cellSum_;
    int below_; // the next block down, -1 past the first
    int above_; // the next block up, blocks_ past the last
    // Their floors, found once a block rather than at every step.
    std::int64_t belowFloor_ = 0;
    std::int64_t aboveFloor_ = 0;
    bool started_ = false;
    int first_;
};

} // namespace glim
