#include "glyphs/SearchOrder.h"

#include "glyphs/GlyphCost.h"

#include <algorithm>
#include <limits>

namespace glim {

namespace {

constexpr std::int64_t kNoFloor = std::numeric_limits<std::int64_t>::max();

} // namespace

SearchOrder::SearchOrder(const GlyphTable& table, int lanes, std::int32_t cellSum) noexcept
    : sums_(table.FeatureSums()), lanes_(lanes), blocks_(table.Count() / lanes), cellSum_(cellSum)
{
    // The first glyph as bright as the cell or brighter starts the search;
    // every glyph before it is darker, every one after it as bright.
    first_ = std::min(table.FirstAtOrAbove(cellSum) / lanes, blocks_ - 1);
    below_ = first_ - 1;
    above_ = first_ + 1;
    belowFloor_ = FloorBelow();
    aboveFloor_ = FloorAbove();
}

std::int64_t SearchOrder::FloorBelow() const noexcept
{
    return below_ >= 0 ? GlyphCostFloor(cellSum_ - sums_[below_ * lanes_ + lanes_ - 1]) : kNoFloor;
}

std::int64_t SearchOrder::FloorAbove() const noexcept
{
    return above_ < blocks_ ? GlyphCostFloor(sums_[above_ * lanes_] - cellSum_) : kNoFloor;
}

int SearchOrder::Next(std::int32_t bestCost) noexcept
{
    if (!started_) {
        started_ = true;
        return first_;
    }
    if (std::min(belowFloor_, aboveFloor_) > bestCost)
        return -1;
    if (belowFloor_ <= aboveFloor_) {
        const int block = below_--;
        belowFloor_ = FloorBelow();
        return block;
    }
    const int block = above_++;
    aboveFloor_ = FloorAbove();
    return block;
}

} // namespace glim
