#include "converter/KernelTables.h"

#include "converter/ShadeIndex.h"

#include <algorithm>
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glim::kernels {

namespace {

constexpr std::size_t kTrueColourBytes = 3; // blue, green, red

#if defined(__SSE2__)
// Totals of whole blocks of kBlockBytes bytes (up to 16 in one load, the
// rest byte by byte), while a 16-byte load from a block's start stays
// inside the blocks of the line. Returns how many blocks it did.
template <int kR>
std::int64_t TrueColourMeansSse2(char* out, const std::uint8_t* row, std::int64_t characters)
{
    constexpr int kVectorBytes = 16;
    constexpr int kBlockBytes = kR * static_cast<int>(kTrueColourBytes);
    constexpr int kLoaded = kBlockBytes < kVectorBytes ? kBlockBytes : kVectorBytes;
    // The last blocks whose 16-byte load could run past the line's blocks.
    constexpr std::int64_t kTailBlocks = (kVectorBytes + kBlockBytes - 1) / kBlockBytes;
    constexpr int kUpperHalfWord = 4; // 16-bit lane holding the sum of bytes 8 to 15
    alignas(kVectorBytes) std::uint8_t keep[kVectorBytes] = {};
    std::fill_n(keep, kLoaded, std::uint8_t{0xFF});
    const __m128i mask = _mm_load_si128(reinterpret_cast<const __m128i*>(keep));
    const __m128i zero = _mm_setzero_si128();
    std::int64_t c = 0;
    for (; c < characters - kTailBlocks; ++c, row += kBlockBytes) {
        const __m128i bytes = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)), mask);
        const __m128i halves = _mm_sad_epu8(bytes, zero);
        unsigned total = static_cast<unsigned>(_mm_cvtsi128_si32(halves)) +
                         static_cast<unsigned>(_mm_extract_epi16(halves, kUpperHalfWord));
        for (int i = kLoaded; i < kBlockBytes; ++i)
            total += row[i];
        out[c] = kCharacterForShade[total / kR];
    }
    return c;
}
#endif

// The characters of one line, read from one row; `out` has room for them.
//
// At 24 bits a block's R pixels are 3R consecutive bytes, and only their
// total counts, so the common case sums bytes straight from the row. The
// resolutions the program uses (1 to 6) get loops of fixed length and a
// division by a constant; kFixedR 0 stands for any other resolution.
template <int kFixedR, bool kMean>
char* TrueColourLine(char* out, const std::uint8_t* row, std::int64_t characters, std::int64_t resolution)
{
    const std::int64_t r = kFixedR != 0 ? kFixedR : resolution;
    const std::int64_t blockBytes = r * static_cast<std::int64_t>(kTrueColourBytes);
    std::int64_t c = 0;
#if defined(__SSE2__)
    if constexpr (kMean && kFixedR > 1)
        c = TrueColourMeansSse2<kFixedR>(out, row, characters);
#endif
    for (row += c * blockBytes; c < characters; ++c, row += blockBytes) {
        unsigned q = static_cast<unsigned>(row[0]) + row[1] + row[2];
        if constexpr (kMean) {
            for (std::int64_t i = kTrueColourBytes; i < blockBytes; ++i)
                q += row[i];
            q /= static_cast<unsigned>(r);
        }
        out[c] = kCharacterForShade[q];
    }
    return out + characters;
}

template <bool kMean>
PortableShadeLineFunction TrueColourLineFor(std::int64_t resolution)
{
    switch (resolution) {
    case 1: return TrueColourLine<1, kMean>;
    case 2: return TrueColourLine<2, kMean>;
    case 3: return TrueColourLine<3, kMean>;
    case 4: return TrueColourLine<4, kMean>;
    case 5: return TrueColourLine<5, kMean>;
    case 6: return TrueColourLine<6, kMean>;
    default: return TrueColourLine<0, kMean>;
    }
}

} // namespace

PortableShadeLineFunction PortableLine(std::int64_t resolution, bool calcMedian) noexcept
{
    return calcMedian ? TrueColourLineFor<true>(resolution) : TrueColourLineFor<false>(resolution);
}

} // namespace glim::kernels
