#include "converter/KernelTables.h"

#include "converter/ShadeLanes.h"

#include <array>
#include <cstddef>

#if defined(__x86_64__)
#include <immintrin.h>
// GCC 12 warns about the deliberately undefined start values inside its own
// AVX-512 headers (its bug 105593); the warning says nothing about our code.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#define GLIM_WIDE_TARGET __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi")))
#endif

namespace glim::kernels {

#if defined(__x86_64__)
namespace {

using namespace lanes;

constexpr int kVectorBytes = 64;
constexpr int kGroupBlocks = 8;  // one block per 64-bit lane
constexpr int kStepBlocks = kGroupBlocks * kGroups;
constexpr int kPermuteReach = 2 * kVectorBytes;

// Where one group of eight blocks comes from; lane k of every vector below
// serves block k. Two ways:
// - permuted: part p of block k (its bytes 8p .. 8p + 7, zeros past the
//   bytes summed) is gathered into lane k from two loads, the group's first
//   64 bytes and the 64 that end at its last byte;
// - shifted: when a block is a little longer than a lane (resolution 3),
//   load j starts 8j bytes into the group, and masks keep in lane k only
//   the bytes of block k. Two masked loads then cover the group, with no
//   permute at all.
template <int kR, bool kMean>
struct GroupLayout {
    static constexpr int kStride = kPixelBytes * kR;
    static constexpr int kSummed = kMean ? kStride : kPixelBytes;
    static constexpr int kParts = (kSummed + kQword - 1) / kQword;
    static constexpr int kSpan = (kGroupBlocks - 1) * kStride + kSummed;
    static constexpr int kShiftedLoads = ShiftedLoads(kGroupBlocks, kStride, kSummed);
    static constexpr bool kShifted = kShiftedLoads > 0 && kShiftedLoads <= 2;
    static constexpr int kWindow = kShifted ? kQword * (kShiftedLoads - 1) + kVectorBytes
                                            : (kSpan > kVectorBytes ? kSpan : kVectorBytes);
    static constexpr int kSecondLoad = kWindow - kVectorBytes;
    static constexpr int kStepBytes = kStepBlocks * kStride;
    static_assert(kShifted || kSpan <= kPermuteReach, "eight blocks must fit in the two loads");

    using Table = std::array<std::array<std::uint8_t, kVectorBytes>, kParts>;
    static constexpr Table Indexes()
    {
        Table table{};
        for (int p = 0; p < kParts; ++p)
            for (int lane = 0; lane < kVectorBytes; ++lane) {
                const int byteInBlock = kQword * p + lane % kQword;
                const int at = kStride * (lane / kQword) + byteInBlock;
                const int fromSecond = kVectorBytes + at - kSecondLoad;
                table[p][lane] = static_cast<std::uint8_t>(byteInBlock >= kSummed ? 0 : at < kVectorBytes ? at : fromSecond);
            }
        return table;
    }
    static constexpr std::array<std::uint64_t, kParts> Kept()
    {
        std::array<std::uint64_t, kParts> kept{};
        for (int p = 0; p < kParts; ++p)
            for (int lane = 0; lane < kVectorBytes; ++lane)
                if (kQword * p + lane % kQword < kSummed)
                    kept[p] |= std::uint64_t{1} << lane;
        return kept;
    }
    // Bytes the last part sums; a single byte needs no horizontal sum.
    static constexpr int kLastPartBytes = kSummed - kQword * (kParts - 1);

    // The bytes each shifted load keeps, as load masks.
    static constexpr std::array<std::uint64_t, kShiftedLoads> ShiftedKept()
    {
        std::array<std::uint64_t, kShiftedLoads> kept{};
        for (int j = 0; j < kShiftedLoads; ++j)
            for (int byte = 0; byte < kVectorBytes; ++byte)
                if (ShiftedLoadKeeps(kStride, kSummed, j, byte))
                    kept[j] |= std::uint64_t{1} << byte;
        return kept;
    }
};

// The 16-bit slot of block b after packing is 4 * (b % 8) + b / 8; this
// puts the low bytes of the slots back in block order.
constexpr std::array<std::uint8_t, kVectorBytes> kBlockOrder = [] {
    std::array<std::uint8_t, kVectorBytes> order{};
    for (int b = 0; b < kStepBlocks; ++b)
        order[b] = static_cast<std::uint8_t>(2 * (kGroups * (b % kGroupBlocks) + b / kGroupBlocks));
    return order;
}();

// The first `count` bytes of a 64-byte load (none when count <= 0).
GLIM_WIDE_TARGET inline __mmask64 FirstBytes(std::int64_t count)
{
    if (count <= 0)
        return 0;
    return count >= kVectorBytes ? ~__mmask64{0} : (__mmask64{1} << count) - 1;
}

// A load of the 64 bytes at `from` that keeps only the bytes in `kept`;
// the masked form also drops every byte from `available` on.
template <bool kMasked>
GLIM_WIDE_TARGET inline __m512i LoadKept(const std::uint8_t* from, std::uint64_t kept, std::int64_t available)
{
    if constexpr (kMasked)
        return _mm512_maskz_loadu_epi8(kept & FirstBytes(available), from);
    else
        return _mm512_maskz_loadu_epi8(kept, from);
}

template <bool kMasked>
GLIM_WIDE_TARGET inline __m512i LoadAll(const std::uint8_t* from, std::int64_t available)
{
    if constexpr (kMasked)
        return _mm512_maskz_loadu_epi8(FirstBytes(available), from);
    else
        return _mm512_loadu_si512(from);
}

// Totals of one group's eight blocks, one per 64-bit lane. The masked form
// reads only the first `available` bytes from `group`.
template <int kR, bool kMean, bool kMasked>
GLIM_WIDE_TARGET inline __m512i GroupTotals(const std::uint8_t* group, std::int64_t available, const __m512i* indexes)
{
    using L = GroupLayout<kR, kMean>;
    const __m512i zero = _mm512_setzero_si512();
    __m512i totals = zero;
    if constexpr (L::kShifted) {
        static constexpr auto kKept = L::ShiftedKept();
        for (int j = 0; j < L::kShiftedLoads; ++j) {
            const __m512i bytes = LoadKept<kMasked>(group + kQword * j, kKept[j], available - kQword * j);
            totals = _mm512_add_epi64(totals, _mm512_sad_epu8(bytes, zero));
        }
        return totals;
    }
    static constexpr auto kKept = L::Kept();
    const __m512i first = LoadAll<kMasked>(group, available);
    const __m512i second = LoadAll<kMasked>(group + L::kSecondLoad, available - L::kSecondLoad);
    for (int p = 0; p < L::kParts; ++p) {
        const __m512i part = _mm512_maskz_permutex2var_epi8(kKept[p], first, indexes[p], second);
        const bool singleByte = p == L::kParts - 1 && L::kLastPartBytes == 1;
        totals = _mm512_add_epi64(totals, singleByte ? part : _mm512_sad_epu8(part, zero));
    }
    return totals;
}

// 32 characters from 32 blocks at `blocks`.
template <int kR, bool kMean, bool kMasked>
GLIM_WIDE_TARGET inline __m256i StepCharacters(const std::uint8_t* blocks, std::int64_t available, const __m512i* indexes)
{
    using L = GroupLayout<kR, kMean>;
    constexpr int kGroupBytes = kGroupBlocks * L::kStride;
    __m512i totals[kGroups];
    for (int g = 0; g < kGroups; ++g)
        totals[g] = GroupTotals<kR, kMean, kMasked>(blocks + g * kGroupBytes, available - g * kGroupBytes, indexes);
    // Every total fits 16 bits: pack group g into slot g of each lane.
    constexpr int kOr3 = 0xFE; // a | b | c
    __m512i q = _mm512_ternarylogic_epi64(totals[0], _mm512_slli_epi64(totals[1], kSlotBits),
                                          _mm512_slli_epi64(totals[2], 2 * kSlotBits), kOr3);
    q = _mm512_or_si512(q, _mm512_slli_epi64(totals[3], 3 * kSlotBits));
    if constexpr (kMean && kR > 1) {
        static_assert(ReciprocalIsExact<kR>());
        q = _mm512_mulhi_epu16(q, _mm512_set1_epi16(static_cast<short>(kReciprocal<kR>)));
    }
    const __m512i hundredth = _mm512_set1_epi16(kHundredth);
    const __m512i up = _mm512_mulhi_epu16(_mm512_add_epi16(q, _mm512_set1_epi16(kHalfUp)), hundredth);
    const __m512i down = _mm512_mulhi_epu16(_mm512_add_epi16(q, _mm512_set1_epi16(kHalfDown)), hundredth);
    constexpr int kXorAndAnd = 0x08; // (a ^ b) & b & c
    const __m512i odd = _mm512_ternarylogic_epi64(up, down, _mm512_set1_epi16(1), kXorAndAnd);
    const __m512i index = _mm512_add_epi16(down, odd);
    const __m512i order = _mm512_loadu_si512(kBlockOrder.data());
    const __m256i indexBytes = _mm512_castsi512_si256(_mm512_permutexvar_epi8(order, index));
    const __m256i ramp = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kRampTable.data())));
    return _mm256_shuffle_epi8(ramp, indexBytes);
}

template <int kR, bool kMean>
GLIM_WIDE_TARGET std::int64_t WideLine(char* out, const std::uint8_t* row, std::int64_t characters, const std::uint8_t* next)
{
    using L = GroupLayout<kR, kMean>;
    static constexpr auto kIndexTable = L::Indexes();
    __m512i indexes[L::kParts];
    for (int p = 0; p < L::kParts; ++p)
        indexes[p] = _mm512_loadu_si512(kIndexTable[p].data());
    // Bytes of the row that blocks read; nothing past them is touched.
    const std::int64_t used = BytesRead(characters, L::kStride, L::kSummed);
    constexpr std::int64_t kStepReach = (kGroups - 1) * kGroupBlocks * L::kStride + L::kWindow;
    std::int64_t c = 0;
    for (; c + kStepBlocks <= characters && c * L::kStride + kStepReach <= used; c += kStepBlocks) {
        if (next != nullptr)
            Prefetch(next + c * L::kStride, L::kStepBytes);
        const __m256i step = StepCharacters<kR, kMean, false>(row + c * L::kStride, 0, indexes);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + c), step);
    }
    // The rest of the line with masked loads and stores.
    for (; c < characters; c += kStepBlocks) {
        const std::int64_t available = used - c * L::kStride;
        const __m256i step = StepCharacters<kR, kMean, true>(row + c * L::kStride, available, indexes);
        const auto stored = static_cast<__mmask32>(FirstBytes(characters - c < kStepBlocks ? characters - c : kStepBlocks));
        _mm256_mask_storeu_epi8(out + c, stored, step);
    }
    return characters;
}

template <bool kMean>
WideShadeLineFunction WideLineFor(std::int64_t resolution) noexcept
{
    switch (resolution) {
    case 1: return WideLine<1, kMean>;
    case 2: return WideLine<2, kMean>;
    case 3: return WideLine<3, kMean>;
    case 4: return WideLine<4, kMean>;
    case 5: return WideLine<5, kMean>;
    default: return nullptr;
    }
}

} // namespace

WideShadeLineFunction Avx512Line(std::int64_t resolution, bool calcMedian) noexcept
{
    return calcMedian ? WideLineFor<true>(resolution) : WideLineFor<false>(resolution);
}

#else

WideShadeLineFunction Avx512Line(std::int64_t, bool) noexcept { return nullptr; }

#endif

} // namespace glim::kernels
