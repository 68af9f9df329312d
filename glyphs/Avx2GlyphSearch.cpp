#include "glyphs/GlyphCost.h"
#include "glyphs/GlyphKernels.h"

#include <array>
#include <numeric>

#if defined(__x86_64__)
#include <immintrin.h>
#define GLIM_AVX2_TARGET __attribute__((target("avx2")))
#endif

namespace glim::kernels {

#if defined(__x86_64__)
namespace {

constexpr int kLanes = 8; // glyphs a vector holds, one 32-bit lane each
constexpr int kPairBits = 16;
static_assert(GlyphTable::kVectorGlyphs % kLanes == 0);

// Eight glyphs a step: each lane holds one glyph's pair of features, so one
// multiply-add of the 16-bit differences gives two squares summed. Each
// lane keeps its least cost and the first glyph that had it; of the lanes,
// the least cost and then the lowest glyph wins, as in the plain search.
GLIM_AVX2_TARGET int Avx2SearchBody(const GlyphTable& table, const CellFeatures& cell)
{
    const int count = table.Count();
    const auto* pairs = reinterpret_cast<const __m256i*>(table.FeaturePairs());
    const auto* sums = reinterpret_cast<const __m256i*>(table.FeatureSums());
    __m256i cellPairs[kFeatures / 2];
    for (int p = 0; p < kFeatures / 2; ++p)
        cellPairs[p] = _mm256_set1_epi32(static_cast<int>(
            (static_cast<std::uint32_t>(cell[2 * p]) & 0xFFFF) | static_cast<std::uint32_t>(cell[2 * p + 1]) << kPairBits));
    const __m256i cellSum = _mm256_set1_epi32(std::accumulate(cell, cell + kFeatures, 0));
    const __m256i step = _mm256_set1_epi32(kLanes);
    __m256i index = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i bestCost = _mm256_set1_epi32(std::numeric_limits<std::int32_t>::max());
    __m256i best = index;
    const int vectors = count / kLanes;
    for (int v = 0; v < vectors; ++v, index = _mm256_add_epi32(index, step)) {
        __m256i shape = _mm256_setzero_si256();
        for (int p = 0; p < kFeatures / 2; ++p) {
            const __m256i glyphs = _mm256_loadu_si256(pairs + p * vectors + v);
            const __m256i d = _mm256_sub_epi16(cellPairs[p], glyphs);
            shape = _mm256_add_epi32(shape, _mm256_madd_epi16(d, d));
        }
        const __m256i tone = _mm256_sub_epi32(cellSum, _mm256_loadu_si256(sums + v));
        const __m256i cost = _mm256_add_epi32(_mm256_slli_epi32(shape, kShapeShift),
                                              _mm256_slli_epi32(_mm256_mullo_epi32(tone, tone), kToneShift));
        const __m256i less = _mm256_cmpgt_epi32(bestCost, cost);
        bestCost = _mm256_blendv_epi8(bestCost, cost, less);
        best = _mm256_blendv_epi8(best, index, less);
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
