/*
 * Compare builds two bit arrays per row. equal_ marks cells whose bytes (and colours, when asked)
 * match. pairs_ marks equal cells whose right neighbour is also equal. The Next queries,
 * LastDiffering and EqualPairs then only scan these words. Each row takes words_ 64-bit words, and
 * bits at or past columns_ stay zero.
 */
#include "terminal/EqualCells.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glim {
namespace {

#if defined(__SSE2__)
// Sixteen cells at a time, one bit each: set where a and b hold the same byte.
constexpr int kBlockCells = 16;

uint64_t EqualBlock(const char* a, const char* b)
{
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    // movemask yields one bit per byte lane, 16 bits in all, which Compare shifts to the block's
    // column within its word.
    return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y))));
}
#else
constexpr int kBlockCells = 1;

uint64_t EqualBlock(const char* a, const char* b)
{
    return *a == *b ? 1 : 0;
}
#endif


} // namespace

// Cells whose colours differ are not equal, whatever their characters.
void EqualCells::ClearColourChanges(const ScreenImage& was, const ScreenImage& now, int row, uint64_t* bits) const
{
    const auto colours = [row](const ScreenImage& image, int column) {
        // An image without colours counts as kPenColours in every cell, so against a coloured
        // image only cells not in kPenColours differ.
        return image.HasColours() ? image.ColourRow(row)[column] : kPenColours;
    };
    for (int c = 0; c < columns_; ++c) {
        if (colours(was, c) != colours(now, c))
            bits[c / kWordBits] &= ~(uint64_t{1} << (c % kWordBits));
    }
}

void EqualCells::Compare(const ScreenImage& was, const ScreenImage& now, bool colours)
{
    const bool compareColours = colours && (was.HasColours() || now.HasColours());
    // Blocks start at multiples of 16, so a block's 16 bits always fall inside one 64-bit word.
    static_assert(kWordBits % kBlockCells == 0, "a block never straddles two words");
    columns_ = now.Columns();
    words_ = static_cast<std::size_t>((columns_ + kWordBits - 1) / kWordBits);
    equal_.assign(words_ * static_cast<std::size_t>(now.Rows()), 0);
    pairs_.resize(equal_.size());
    for (int row = 0; row < now.Rows(); ++row) {
        const char* a = was.Row(row).data();
        const char* b = now.Row(row).data();
        uint64_t* bits = equal_.data() + static_cast<std::size_t>(row) * words_;
        int c = 0;
        for (; c + kBlockCells <= columns_; c += kBlockCells)
            bits[c / kWordBits] |= EqualBlock(a + c, b + c) << (c % kWordBits);
        for (; c < columns_; ++c) {
            if (a[c] == b[c])
                bits[c / kWordBits] |= uint64_t{1} << (c % kWordBits);
        }
        if (compareColours)
            ClearColourChanges(was, now, row, bits);
        uint64_t* pairs = pairs_.data() + static_cast<std::size_t>(row) * words_;
        for (std::size_t w = 0; w < words_; ++w) {
            // Bit 63 of a pair word needs cell 64, the first bit of the next word. The row's last
            // word takes 0 instead, so the last cell never starts a pair.
            const uint64_t nextFirst = w + 1 < words_ ? bits[w + 1] << (kWordBits - 1) : 0;
            pairs[w] = bits[w] & ((bits[w] >> 1) | nextFirst);
        }
    }
}

std::size_t EqualCells::EqualPairs() const
{
    std::size_t count = 0;
    for (const uint64_t word : pairs_)
        count += static_cast<std::size_t>(std::popcount(word));
    return count;
}

int EqualCells::LastDiffering(int row, int before) const
{
    const uint64_t* bits = equal_.data() + static_cast<std::size_t>(row) * words_;
    // Words are scanned downward, and bits at or above `before` are masked off in its word. For
    // example, with before 70, word 1 keeps only its lowest 6 bits, columns 64 to 69.
    for (int word = (before - 1) / kWordBits; before > 0 && word >= 0; --word) {
        const int bitsBelow = before - word * kWordBits; // of this word, those before `before`
        uint64_t differing = ~bits[word];
        if (bitsBelow < kWordBits)
            differing &= (uint64_t{1} << bitsBelow) - 1;
        if (differing != 0)
            return word * kWordBits + (kWordBits - 1 - std::countl_zero(differing));
        before = word * kWordBits;
    }
    return -1;
}

} // namespace glim
