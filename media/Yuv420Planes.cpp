#include "media/Yuv420Planes.h"

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glim::media {

namespace {

// BT.601 studio-range weights in 15-bit fixed point, so that a weight fits
// a 16-bit lane: luma takes 219 of 255 levels from 16, chroma 224 from 128.
// Each chroma row's weights add up to 0, so grey stays grey.
constexpr int kFixedBits = 15;
constexpr int kYR = 8414;
constexpr int kYG = 16519;
constexpr int kYB = 3208;
constexpr int kUR = -4857;
constexpr int kUG = -9535;
constexpr int kUB = 14392;
constexpr int kVR = 14392;
constexpr int kVG = -12052;
constexpr int kVB = -2340;
constexpr int kLumaFloor = 16;
constexpr int kChromaMiddle = 128;
// Chroma is weighed on the sum of four pixels: two more bits.
constexpr int kChromaBits = kFixedBits + 2;
constexpr int kLumaBias = (kLumaFloor << kFixedBits) + (1 << (kFixedBits - 1));
constexpr int kChromaBias = (kChromaMiddle << kChromaBits) + (1 << (kChromaBits - 1));

constexpr int kRedShift = 16;
constexpr int kGreenShift = 8;
constexpr std::uint32_t kChannel = 0xFF;

constexpr int Red(std::uint32_t pixel) noexcept { return static_cast<int>((pixel >> kRedShift) & kChannel); }
constexpr int Green(std::uint32_t pixel) noexcept { return static_cast<int>((pixel >> kGreenShift) & kChannel); }
constexpr int Blue(std::uint32_t pixel) noexcept { return static_cast<int>(pixel & kChannel); }

std::uint8_t LumaOf(std::uint32_t pixel) noexcept
{
    return static_cast<std::uint8_t>((kYR * Red(pixel) + kYG * Green(pixel) + kYB * Blue(pixel) + kLumaBias) >>
                                     kFixedBits);
}

// a, b, c and d are the block's four pixels.
void PutChroma(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint8_t& u,
               std::uint8_t& v) noexcept
{
    const int r = Red(a) + Red(b) + Red(c) + Red(d);
    const int g = Green(a) + Green(b) + Green(c) + Green(d);
    const int bl = Blue(a) + Blue(b) + Blue(c) + Blue(d);
    u = static_cast<std::uint8_t>((kUR * r + kUG * g + kUB * bl + kChromaBias) >> kChromaBits);
    v = static_cast<std::uint8_t>((kVR * r + kVG * g + kVB * bl + kChromaBias) >> kChromaBits);
}

#if defined(__SSE2__)
// x86-64 always has SSE2; the vector steps below do the same integer
// arithmetic as LumaOf and PutChroma, so every pixel gets the same bytes
// whichever step takes it.
constexpr int kVectorPixels = 4;
constexpr int kLumaStep = 4 * kVectorPixels;
constexpr int kChromaStep = 2 * kVectorPixels; // chroma samples an iteration

// The sums of each pixel's two halves [B*wb + G*wg, R*wr] of two madd results.
inline __m128i PairSums(__m128i first, __m128i second) noexcept
{
    const __m128 a = _mm_castsi128_ps(first);
    const __m128 b = _mm_castsi128_ps(second);
    return _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))),
                         _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))));
}

inline __m128i Weights(int b, int g, int r) noexcept
{
    return _mm_setr_epi16(static_cast<short>(b), static_cast<short>(g), static_cast<short>(r), 0,
                          static_cast<short>(b), static_cast<short>(g), static_cast<short>(r), 0);
}

// Four pixels' luma as 32-bit lanes.
inline __m128i FourLumas(const std::uint32_t* in, __m128i weights, __m128i bias) noexcept
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i sums = PairSums(_mm_madd_epi16(_mm_unpacklo_epi8(pixels, zero), weights),
                                  _mm_madd_epi16(_mm_unpackhi_epi8(pixels, zero), weights));
    return _mm_srai_epi32(_mm_add_epi32(sums, bias), kFixedBits);
}

int LumaVectors(const std::uint32_t* in, int width, std::uint8_t* out) noexcept
{
    const __m128i weights = Weights(kYB, kYG, kYR);
    const __m128i bias = _mm_set1_epi32(kLumaBias);
    int x = 0;
    for (; x + kLumaStep <= width; x += kLumaStep) {
        const __m128i low = _mm_packs_epi32(FourLumas(in + x, weights, bias),
                                            FourLumas(in + x + kVectorPixels, weights, bias));
        const __m128i high = _mm_packs_epi32(FourLumas(in + x + 2 * kVectorPixels, weights, bias),
                                             FourLumas(in + x + 3 * kVectorPixels, weights, bias));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(low, high));
    }
    return x;
}

// The channel sums of two 2 x 2 blocks (four pixels across, two rows) as
// 16-bit lanes [B G R A] [B G R A].
inline __m128i TwoBlockSums(const std::uint32_t* top, const std::uint32_t* bottom) noexcept
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i upper = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top));
    const __m128i lower = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom));
    const __m128i left = _mm_add_epi16(_mm_unpacklo_epi8(upper, zero), _mm_unpacklo_epi8(lower, zero));
    const __m128i right = _mm_add_epi16(_mm_unpackhi_epi8(upper, zero), _mm_unpackhi_epi8(lower, zero));
    return _mm_unpacklo_epi64(_mm_add_epi16(left, _mm_srli_si128(left, 8)),
                              _mm_add_epi16(right, _mm_srli_si128(right, 8)));
}

// Four chroma samples (eight pixels across) of one plane as 32-bit lanes.
inline __m128i FourChromas(__m128i blocks01, __m128i blocks23, __m128i weights, __m128i bias) noexcept
{
    const __m128i sums = PairSums(_mm_madd_epi16(blocks01, weights), _mm_madd_epi16(blocks23, weights));
    return _mm_srai_epi32(_mm_add_epi32(sums, bias), kChromaBits);
}

int ChromaVectors(const std::uint32_t* top, const std::uint32_t* bottom, int pairs, std::uint8_t* u,
                  std::uint8_t* v) noexcept
{
    const __m128i uWeights = Weights(kUB, kUG, kUR);
    const __m128i vWeights = Weights(kVB, kVG, kVR);
    const __m128i bias = _mm_set1_epi32(kChromaBias);
    int c = 0;
    for (; c + kChromaStep <= pairs; c += kChromaStep) {
        const std::ptrdiff_t x = static_cast<std::ptrdiff_t>(c) * 2;
        const __m128i b01 = TwoBlockSums(top + x, bottom + x);
        const __m128i b23 = TwoBlockSums(top + x + kVectorPixels, bottom + x + kVectorPixels);
        const __m128i b45 = TwoBlockSums(top + x + 2 * kVectorPixels, bottom + x + 2 * kVectorPixels);
        const __m128i b67 = TwoBlockSums(top + x + 3 * kVectorPixels, bottom + x + 3 * kVectorPixels);
        const __m128i us = _mm_packs_epi32(FourChromas(b01, b23, uWeights, bias), FourChromas(b45, b67, uWeights, bias));
        const __m128i vs = _mm_packs_epi32(FourChromas(b01, b23, vWeights, bias), FourChromas(b45, b67, vWeights, bias));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(u + c), _mm_packus_epi16(us, us));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(v + c), _mm_packus_epi16(vs, vs));
    }
    return c;
}
#else
int LumaVectors(const std::uint32_t*, int, std::uint8_t*) noexcept { return 0; }
int ChromaVectors(const std::uint32_t*, const std::uint32_t*, int, std::uint8_t*, std::uint8_t*) noexcept { return 0; }
#endif

void LumaRow(const std::uint32_t* in, int width, std::uint8_t* out) noexcept
{
    for (int x = LumaVectors(in, width, out); x < width; ++x)
        out[x] = LumaOf(in[x]);
}

void ChromaRow(const std::uint32_t* top, const std::uint32_t* bottom, int width, std::uint8_t* u,
               std::uint8_t* v) noexcept
{
    const int pairs = width / 2;
    for (int c = ChromaVectors(top, bottom, pairs, u, v); c < pairs; ++c)
        PutChroma(top[2 * c], top[2 * c + 1], bottom[2 * c], bottom[2 * c + 1], u[c], v[c]);
    if (width % 2 != 0)
        PutChroma(top[width - 1], top[width - 1], bottom[width - 1], bottom[width - 1], u[pairs], v[pairs]);
}

// Luma of a row whose pixels are all a or b; false when one is not. No
// branch and no early end, so that the compiler vectorises it: a branch on
// each pixel of text cost ten times the general conversion.
bool TwoColourLumaRow(const std::uint32_t* in, int width, std::uint32_t a, std::uint32_t b, std::uint8_t* out) noexcept
{
    const std::uint8_t lumaA = LumaOf(a);
    const std::uint8_t lumaB = LumaOf(b);
    std::uint32_t other = 0;
    for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = in[x];
        other |= static_cast<std::uint32_t>(pixel != a) & static_cast<std::uint32_t>(pixel != b);
        out[x] = pixel == a ? lumaA : lumaB;
    }
    return other == 0;
}

bool IsGrey(std::uint32_t pixel) noexcept
{
    return Red(pixel) == Green(pixel) && Green(pixel) == Blue(pixel);
}

// The rows of a picture two at a time, as the planes take them: an odd
// last row is paired with itself (its luma written once).
struct RowPair {
    const std::uint32_t* top;
    const std::uint32_t* bottom;
    std::uint8_t* topLuma;
    std::uint8_t* bottomLuma; // nullptr for a row paired with itself
    std::uint8_t* u;
    std::uint8_t* v;
};

// Calls convert(pair) for each pair in turn, until it returns false.
template <typename Convert>
bool EachRowPair(const std::uint32_t* pixels, int width, int height, const Yuv420Planes& planes, Convert&& convert)
{
    const auto row = [&](int y) { return pixels + static_cast<std::ptrdiff_t>(y) * width; };
    const auto luma = [&](int y) { return planes.y + static_cast<std::ptrdiff_t>(y) * planes.yStride; };
    for (int y = 0; y < height; y += 2) {
        const int below = y + 1 < height ? y + 1 : y;
        const int chromaRow = y / 2;
        const RowPair pair{row(y),
                           row(below),
                           luma(y),
                           below != y ? luma(below) : nullptr,
                           planes.u + static_cast<std::ptrdiff_t>(chromaRow) * planes.uStride,
                           planes.v + static_cast<std::ptrdiff_t>(chromaRow) * planes.vStride};
        if (!convert(pair))
            return false;
    }
    return true;
}

} // namespace

bool TwoColoursToYuv420(const std::uint32_t* pixels, int width, int height, std::array<std::uint32_t, 2> colours,
                        const Yuv420Planes& planes) noexcept
{
    const bool grey = IsGrey(colours[0]) && IsGrey(colours[1]);
    return EachRowPair(pixels, width, height, planes, [&](const RowPair& pair) {
        if (!TwoColourLumaRow(pair.top, width, colours[0], colours[1], pair.topLuma))
            return false;
        if (pair.bottomLuma != nullptr && !TwoColourLumaRow(pair.bottom, width, colours[0], colours[1], pair.bottomLuma))
            return false;
        if (grey) {
            std::fill_n(pair.u, (width + 1) / 2, static_cast<std::uint8_t>(kChromaMiddle));
            std::fill_n(pair.v, (width + 1) / 2, static_cast<std::uint8_t>(kChromaMiddle));
        } else {
            ChromaRow(pair.top, pair.bottom, width, pair.u, pair.v);
        }
        return true;
    });
}

void ToYuv420(const std::uint32_t* pixels, int width, int height, const Yuv420Planes& planes) noexcept
{
    EachRowPair(pixels, width, height, planes, [&](const RowPair& pair) {
        LumaRow(pair.top, width, pair.topLuma);
        if (pair.bottomLuma != nullptr)
            LumaRow(pair.bottom, width, pair.bottomLuma);
        ChromaRow(pair.top, pair.bottom, width, pair.u, pair.v);
        return true;
    });
}

} // namespace glim::media
