#include "converter/Avx2Target.h"
#include "glyphs/GlyphCost.h"
#include "glyphs/GlyphKernels.h"
#include "glyphs/SearchOrder.h"

#include <array>
#include <numeric>

namespace glim::kernels {

#if defined(__x86_64__)
namespace {

constexpr int kLanes = 8; // glyphs a vector holds, one 32-bit lane each
constexpr int kPairBits = 16;
static_assert(GlyphTable::kVectorGlyphs % kLanes == 0);

// The least of the eight lanes.
GLIM_AVX2_TARGET std::int32_t LeastLane(__m256i v)
{
    constexpr int kSwapPairs = 0x4E;  // lanes 2 3 0 1 of each half
    constexpr int kSwapNeighbours = 0xB1; // lanes 1 0 3 2 of each half
    v = _mm256_min_epi32(v, _mm256_permute2x128_si256(v, v, 1));
    v = _mm256_min_epi32(v, _mm256_shuffle_epi32(v, kSwapPairs));
    v = _mm256_min_epi32(v, _mm256_shuffle_epi32(v, kSwapNeighbours));
    return _mm256_cvtsi256_si32(v);
}

// Eight glyphs a step: each lane holds one glyph's pair of features, so one
// multiply-add of the 16-bit differences gives two squares summed. Blocks
// come in SearchOrder, so each lane keeps its least cost and, of equal
// ones, the first glyph; of the lanes, the least cost and then the first
// glyph wins, as in the plain search.
GLIM_AVX2_TARGET int Avx2SearchBody(const GlyphTable& table, const CellFeatures& cell)
{
    const int count = table.Count();
    const auto* pairs = reinterpret_cast<const __m256i*>(table.FeaturePairs());
    const auto* sums = reinterpret_cast<const __m256i*>(table.FeatureSums());
    __m256i cellPairs[kFeatures / 2];
    for (int p = 0; p < kFeatures / 2; ++p)
        cellPairs[p] = _mm256_set1_epi32(static_cast<int>(
            (static_cast<std::uint32_t>(cell[2 * p]) & 0xFFFF) | static_cast<std::uint32_t>(cell[2 * p + 1]) << kPairBits));
    const std::int32_t sum = std::accumulate(cell, cell + kFeatures, 0);
    const __m256i cellSum = _mm256_set1_epi32(sum);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::max();
    __m256i bestCost = _mm256_set1_epi32(kNone);
    __m256i best = _mm256_set1_epi32(kNone);
    const int vectors = count / kLanes;
    SearchOrder order(table, kLanes, sum);
    std::int32_t least = kNone;
    for (int v = order.Next(least); v >= 0; v = order.Next(least)) {
        __m256i shape = _mm256_setzero_si256();
        for (int p = 0; p < kFeatures / 2; ++p) {
            const __m256i glyphs = _mm256_loadu_si256(pairs + p * vectors + v);
            const __m256i d = _mm256_sub_epi16(cellPairs[p], glyphs);
            shape = _mm256_add_epi32(shape, _mm256_madd_epi16(d, d));
        }
        const __m256i tone = _mm256_sub_epi32(cellSum, _mm256_loadu_si256(sums + v));
        const __m256i cost = _mm256_add_epi32(_mm256_slli_epi32(shape, kShapeShift),
                                              _mm256_slli_epi32(_mm256_mullo_epi32(tone, tone), kToneShift));
        const __m256i index = _mm256_add_epi32(_mm256_set1_epi32(v * kLanes), lanes);
        const __m256i better = _mm256_or_si256(
            _mm256_cmpgt_epi32(bestCost, cost),
            _mm256_and_si256(_mm256_cmpeq_epi32(bestCost, cost), _mm256_cmpgt_epi32(best, index)));
        bestCost = _mm256_blendv_epi8(bestCost, cost, better);
        best = _mm256_blendv_epi8(best, index, better);
        least = LeastLane(bestCost);
    }
    alignas(32) std::array<std::int32_t, kLanes> costs;
    alignas(32) std::array<std::int32_t, kLanes> glyphs;
    _mm256_store_si256(reinterpret_cast<__m256i*>(costs.data()), bestCost);
    _mm256_store_si256(reinterpret_cast<__m256i*>(glyphs.data()), best);
    std::size_t lane = 0;
    for (std::size_t i = 1; i < kLanes; ++i)
        if (costs[i] < costs[lane] || (costs[i] == costs[lane] && glyphs[i] < glyphs[lane]))
            lane = i;
    return glyphs[lane];
}

} // namespace

GlyphSearchFunction Avx2Search() noexcept
{
    return Avx2SearchBody;
}
#else
GlyphSearchFunction Avx2Search() noexcept
{
    return nullptr;
}
#endif

} // namespace glim::kernels
