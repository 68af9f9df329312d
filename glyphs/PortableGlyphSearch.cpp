#include "glyphs/GlyphCost.h"
#include "glyphs/GlyphKernels.h"

#include <numeric>

namespace glim::kernels {

namespace {

constexpr int kPairBits = 16;

std::int32_t Low(std::uint32_t pair) { return static_cast<std::int16_t>(pair & 0xFFFF); }
std::int32_t High(std::uint32_t pair) { return static_cast<std::int16_t>(pair >> kPairBits); }

} // namespace

int PortableSearch(const GlyphTable& table, const CellFeatures& cell)
{
    const int count = table.Count();
    const std::uint32_t* pairs = table.FeaturePairs();
    const std::int32_t* sums = table.FeatureSums();
    const std::int32_t cellSum = std::accumulate(cell, cell + kFeatures, 0);
    int best = 0;
    std::int32_t bestCost = std::numeric_limits<std::int32_t>::max();
    for (int g = 0; g < count; ++g) {
        std::int32_t shape = 0;
        for (int p = 0; p < kFeatures / 2; ++p) {
            const std::uint32_t pair = pairs[p * count + g];
            const std::int32_t low = cell[2 * p] - Low(pair);
            const std::int32_t high = cell[2 * p + 1] - High(pair);
            shape += low * low + high * high;
        }
        const std::int32_t cost = GlyphCost(shape, cellSum - sums[g]);
        if (cost < bestCost) {
            bestCost = cost;
            best = g;
        }
    }
    return best;
}

} // namespace glim::kernels
