#include "terminal/EqualCells.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glim {
namespace {

constexpr int kWordBits = 64;

#if defined(__SSE2__)
// Sixteen cells at a time, one bit each: set where a and b hold the same byte.
constexpr int kBlockCells = 16;

uint64_t EqualBlock(const char* a, const char* b)
{
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y))));
}
#else
constexpr int kBlockCells = 1;

uint64_t EqualBlock(const char* a, const char* b)
{
    return *a == *b ? 1 : 0;
}
#endif

static_assert(kWordBits % kBlockCells == 0, "a block never straddles two words");

} // namespace

void EqualCells::Compare(std::string_view was, std::string_view now)
{
    length_ = static_cast<int>(now.size());
    const auto words = static_cast<std::size_t>((length_ + kWordBits - 1) / kWordBits);
    equal_.assign(words, 0);
    int c = 0;
    for (; c + kBlockCells <= length_; c += kBlockCells)
        equal_[static_cast<std::size_t>(c / kWordBits)] |= EqualBlock(was.data() + c, now.data() + c) << (c % kWordBits);
    for (; c < length_; ++c) {
        if (was[static_cast<std::size_t>(c)] == now[static_cast<std::size_t>(c)])
            equal_[static_cast<std::size_t>(c / kWordBits)] |= uint64_t{1} << (c % kWordBits);
    }
    pairs_.resize(words);
    for (std::size_t w = 0; w < words; ++w) {
        const uint64_t nextFirst = w + 1 < words ? equal_[w + 1] << (kWordBits - 1) : 0;
        pairs_[w] = equal_[w] & ((equal_[w] >> 1) | nextFirst);
    }
}

int EqualCells::Next(const std::vector<uint64_t>& bits, int from, bool cleared) const
{
    if (from >= length_)
        return length_;
    const auto start = static_cast<unsigned>(from);
    const uint64_t flip = cleared ? ~uint64_t{0} : 0;
    const std::size_t words = bits.size();
    std::size_t word = start / kWordBits;
    uint64_t found = (bits[word] ^ flip) & (~uint64_t{0} << (start % kWordBits));
    while (found == 0 && ++word < words)
        found = bits[word] ^ flip;
    if (found == 0)
        return length_;
    const int column = static_cast<int>(word * kWordBits) + std::countr_zero(found);
    return column < length_ ? column : length_;
}

int EqualCells::LastDiffering(int before) const
{
    for (int word = (before - 1) / kWordBits; before > 0 && word >= 0; --word) {
        const int bitsBelow = before - word * kWordBits; // of this word, those before `before`
        uint64_t differing = ~equal_[static_cast<std::size_t>(word)];
        if (bitsBelow < kWordBits)
            differing &= (uint64_t{1} << bitsBelow) - 1;
        if (differing != 0)
            return word * kWordBits + (kWordBits - 1 - std::countl_zero(differing));
        before = word * kWordBits;
    }
    return -1;
}

} // namespace glim
