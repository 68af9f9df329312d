#include "converter/KernelTables.h"

#include "converter/Avx2Target.h"
#include "converter/ShadeLanes.h"

#include <array>
#include <cstddef>

namespace glim::kernels {

#if defined(__x86_64__)
namespace {

using namespace lanes;

constexpr int kVectorBytes = 32;
constexpr int kGroupBlocks = 4; // one block per 64-bit lane
constexpr int kStepBlocks = kGroupBlocks * kGroups;

// Where one group of four blocks comes from: shifted loads, each ANDed
// with a mask of the bytes it keeps.
template <int kR, bool kMean>
struct ShiftedLayout {
    static constexpr int kStride = kPixelBytes * kR;
    static constexpr int kSummed = kMean ? kStride : kPixelBytes;
    static constexpr int kLoads = ShiftedLoads(kGroupBlocks, kStride, kSummed);
    static_assert(kLoads > 0, "a block must fill its lane");
    static constexpr int kGroupReach = kQword * (kLoads - 1) + kVectorBytes;
    static constexpr int kStepReach = (kGroups - 1) * kGroupBlocks * kStride + kGroupReach;
    static constexpr int kStepBytes = kStepBlocks * kStride;

    using Masks = std::array<std::array<std::uint8_t, kVectorBytes>, kLoads>;
    static constexpr Masks Kept()
    {
        constexpr std::uint8_t kKeep = 0xFF;
        Masks kept{};
        for (int j = 0; j < kLoads; ++j)
            for (int byte = 0; byte < kVectorBytes; ++byte)
                kept[j][byte] = ShiftedLoadKeeps(kStride, kSummed, j, byte) ? kKeep : 0;
        return kept;
    }
};

// In each 128-bit half, the low bytes of the 16-bit slots in the order that
// interleaving the two halves two bytes at a time puts back in block order
// (slot 4k + g holds block 4g + k).
constexpr std::array<std::uint8_t, kVectorBytes> kGatherPairs = [] {
    constexpr std::uint8_t kZero = 0x80; // a byte shuffle writes 0 here
    constexpr int kHalfBytes = kVectorBytes / 2;
    std::array<std::uint8_t, kVectorBytes> gather{};
    for (int half = 0; half < 2; ++half)
        for (int i = 0; i < kHalfBytes; ++i) {
            const int g = i / 2;
            const int laneInHalf = i % 2;
            gather[half * kHalfBytes + i] =
                i < kHalfBytes / 2 ? static_cast<std::uint8_t>(2 * (kGroups * laneInHalf + g)) : kZero;
        }
    return gather;
}();

// Totals of one group's four blocks, one per 64-bit lane.
template <int kR, bool kMean>
GLIM_AVX2_TARGET inline __m256i GroupTotals(const std::uint8_t* group)
{
    using L = ShiftedLayout<kR, kMean>;
    static constexpr auto kKept = L::Kept();
    const __m256i zero = _mm256_setzero_si256();
    __m256i totals = zero;
    for (int j = 0; j < L::kLoads; ++j) {
        const __m256i loaded = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(group + kQword * j));
        const __m256i kept = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kKept[j].data()));
        totals = _mm256_add_epi64(totals, _mm256_sad_epu8(_mm256_and_si256(loaded, kept), zero));
    }
    return totals;
}

// 16 characters from 16 blocks at `blocks`.
template <int kR, bool kMean>
GLIM_AVX2_TARGET inline __m128i StepCharacters(const std::uint8_t* blocks)
{
    using L = ShiftedLayout<kR, kMean>;
    constexpr int kGroupBytes = kGroupBlocks * L::kStride;
    // Every total fits 16 bits: pack group g into slot g of each lane.
    __m256i q = GroupTotals<kR, kMean>(blocks);
    for (int g = 1; g < kGroups; ++g)
        q = _mm256_or_si256(q, _mm256_slli_epi64(GroupTotals<kR, kMean>(blocks + g * kGroupBytes), g * kSlotBits));
    if constexpr (kMean) {
        static_assert(ReciprocalIsExact<kR>());
        q = _mm256_mulhi_epu16(q, _mm256_set1_epi16(static_cast<short>(kReciprocal<kR>)));
    }
    const __m256i hundredth = _mm256_set1_epi16(static_cast<short>(kHundredth));
    const __m256i up = _mm256_mulhi_epu16(_mm256_add_epi16(q, _mm256_set1_epi16(kHalfUp)), hundredth);
    const __m256i down = _mm256_mulhi_epu16(_mm256_add_epi16(q, _mm256_set1_epi16(kHalfDown)), hundredth);
    const __m256i odd =
        _mm256_and_si256(_mm256_and_si256(_mm256_xor_si256(up, down), down), _mm256_set1_epi16(1));
    const __m256i index = _mm256_add_epi16(down, odd);
    const __m256i gathered =
        _mm256_shuffle_epi8(index, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kGatherPairs.data())));
    const __m128i ordered = _mm_unpacklo_epi16(_mm256_castsi256_si128(gathered), _mm256_extracti128_si256(gathered, 1));
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kRampTable.data())), ordered);
}

template <int kR, bool kMean>
GLIM_AVX2_TARGET std::int64_t Avx2Line(char* out, const std::uint8_t* row, std::int64_t characters,
                                       const std::uint8_t* next)
{
    using L = ShiftedLayout<kR, kMean>;
    // Bytes of the row that blocks read; nothing past them is touched.
    const std::int64_t used = BytesRead(characters, L::kStride, L::kSummed);
    std::int64_t c = 0;
    for (; c + kStepBlocks <= characters && c * L::kStride + L::kStepReach <= used; c += kStepBlocks) {
        if (next != nullptr)
            Prefetch(next + c * L::kStride, L::kStepBytes);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + c), StepCharacters<kR, kMean>(row + c * L::kStride));
    }
    return c;
}

template <bool kMean>
WideShadeLineFunction Avx2LineFor(std::int64_t resolution) noexcept
{
    switch (resolution) {
    case 3: return Avx2Line<3, kMean>;
    case 4: return Avx2Line<4, kMean>;
    case 5: return Avx2Line<5, kMean>;
    case 6: return Avx2Line<6, kMean>;
    default: return nullptr;
    }
}

} // namespace

WideShadeLineFunction Avx2Line(std::int64_t resolution, bool calcMedian) noexcept
{
    return calcMedian ? Avx2LineFor<true>(resolution) : Avx2LineFor<false>(resolution);
}

#else

WideShadeLineFunction Avx2Line(std::int64_t, bool) noexcept { return nullptr; }

#endif

} // namespace glim::kernels
