/*
 * Finds, for one cell's features, the glyph of a table whose cost is least, ties going to the
 * lower glyph index. It uses SSE2 where the compiler targets it and a plain scalar loop otherwise.
 * The table stores features two to a 32-bit word, pair by pair, each pair's words running across
 * all glyphs, and Pair packs the cell's features the same way so both searches subtract whole
 * pairs. The plain search visits every glyph; the SSE2 one visits blocks of four in the order
 * SearchOrder gives, passing back its least cost so far so the order can stop early.
 */
#include "glyphs/GlyphCost.h"
#include "glyphs/GlyphKernels.h"
#include "glyphs/SearchOrder.h"

#include <algorithm>
#include <numeric>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glim::kernels {

namespace {

constexpr int kPairBits = 16;
constexpr std::uint32_t kLowHalf = 0xFFFF;

// Each half is read back as a signed 16-bit value: a pair packing 3 and -2 is 0xFFFE0003, giving
// Low 3 and High -2.
std::int32_t Low(std::uint32_t pair) { return static_cast<std::int16_t>(pair & kLowHalf); }
std::int32_t High(std::uint32_t pair) { return static_cast<std::int16_t>(pair >> kPairBits); }

std::uint32_t Pair(const CellFeatures& cell, int p)
{
    return (static_cast<std::uint32_t>(cell[2 * p]) & kLowHalf) | static_cast<std::uint32_t>(cell[2 * p + 1]) << kPairBits;
}

} // namespace

int PlainSearch(const GlyphTable& table, const CellFeatures& cell)
{
    const int count = table.Count();
    const std::uint32_t* pairs = table.FeaturePairs();
    const std::int32_t* sums = table.FeatureSums();
    const std::int32_t cellSum = std::accumulate(cell, cell + kFeatures, 0);
    int best = 0;
    std::int32_t bestCost = std::numeric_limits<std::int32_t>::max();
    // Strict < keeps the first glyph of the least cost, the tie rule the SSE2 search matches.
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

namespace {

#if defined(__SSE2__)
constexpr int kLanes = 4; // glyphs a 128-bit vector holds, one 32-bit lane each
static_assert(GlyphTable::kVectorGlyphs % kLanes == 0);

// The baseline of every x86-64 processor: four glyphs a step, in
// SearchOrder, as the AVX2 search does eight. SSE2 has no 32-bit multiply,
// so the tone, which fits 16 bits, is squared by a multiply-add against
// zero, and the weights, powers of two, are shifts.
int Sse2Search(const GlyphTable& table, const CellFeatures& cell)
{
    const int count = table.Count();
    const auto* pairs = reinterpret_cast<const __m128i*>(table.FeaturePairs());
    const auto* sums = reinterpret_cast<const __m128i*>(table.FeatureSums());
    __m128i cellPairs[kFeatures / 2];
    for (int p = 0; p < kFeatures / 2; ++p)
        cellPairs[p] = _mm_set1_epi32(static_cast<int>(Pair(cell, p)));
    const std::int32_t sum = std::accumulate(cell, cell + kFeatures, 0);
    const __m128i cellSum = _mm_set1_epi32(sum);
    const __m128i lowHalves = _mm_set1_epi32(static_cast<int>(kLowHalf));
    const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3);
    constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::max();
    __m128i bestCost = _mm_set1_epi32(kNone);
    __m128i best = _mm_set1_epi32(kNone);
    const int vectors = count / kLanes;
    SearchOrder order(table, kLanes, sum);
    alignas(16) std::int32_t costs[kLanes] = {};
    alignas(16) std::int32_t glyphs[kLanes] = {};
    std::int32_t least = kNone;
    for (int v = order.Next(least); v >= 0; v = order.Next(least)) {
        __m128i shape = _mm_setzero_si128();
        for (int p = 0; p < kFeatures / 2; ++p) {
            // Subtracting 16-bit halves, then multiply-adding the difference with itself, sums low
            // squared plus high squared into each glyph's 32-bit lane.
            const __m128i d = _mm_sub_epi16(cellPairs[p], _mm_loadu_si128(pairs + p * vectors + v));
            shape = _mm_add_epi32(shape, _mm_madd_epi16(d, d));
        }
        // The mask keeps the difference's low 16 bits, which madd reads as a signed value and
        // squares; the zeroed upper half adds nothing.
        const __m128i tone = _mm_and_si128(_mm_sub_epi32(cellSum, _mm_loadu_si128(sums + v)), lowHalves);
        const __m128i cost = _mm_add_epi32(_mm_slli_epi32(shape, kShapeShift),
                                           _mm_slli_epi32(_mm_madd_epi16(tone, tone), kToneShift));
        const __m128i index = _mm_add_epi32(_mm_set1_epi32(v * kLanes), lanes);
        // A lane takes the new glyph when it costs less, or costs the same with a lower index, so
        // ties resolve as in PlainSearch.
        const __m128i better =
            _mm_or_si128(_mm_cmpgt_epi32(bestCost, cost),
                         _mm_and_si128(_mm_cmpeq_epi32(bestCost, cost), _mm_cmpgt_epi32(best, index)));
        bestCost = _mm_or_si128(_mm_and_si128(better, cost), _mm_andnot_si128(better, bestCost));
        best = _mm_or_si128(_mm_and_si128(better, index), _mm_andnot_si128(better, best));
        _mm_store_si128(reinterpret_cast<__m128i*>(costs), bestCost);
        // The least cost over all lanes lets SearchOrder stop once no remaining block's floor can
        // reach it.
        least = *std::min_element(costs, costs + kLanes);
    }
    _mm_store_si128(reinterpret_cast<__m128i*>(glyphs), best);
    // costs still holds the last stored bestCost, and the lanes are reduced by the same tie rule.
    int lane = 0;
    for (int i = 1; i < kLanes; ++i)
        if (costs[i] < costs[lane] || (costs[i] == costs[lane] && glyphs[i] < glyphs[lane]))
            lane = i;
    return glyphs[lane];
}
#endif

} // namespace

int PortableSearch(const GlyphTable& table, const CellFeatures& cell)
{
#if defined(__SSE2__)
    return Sse2Search(table, cell);
#else
    return PlainSearch(table, cell);
#endif
}

} // namespace glim::kernels
