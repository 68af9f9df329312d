// Which cells of a screen equal the cells of the screen before, as bits,
// and the next equal or differing cell of a row from a column. Sixteen
// cells are compared at a time (SSE2) and runs are found with bit scans, so
// finding the changes costs little whether few cells changed or nearly all.
// A cell is equal when its character and, where asked, its colours are.
#pragma once

#include "terminal/ScreenImage.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace glim {

class EqualCells {
public:
    // was and now of the same size; colours: cells must have the same
    // colours too to be equal.
    void Compare(const ScreenImage& was, const ScreenImage& now, bool colours = true);

    // How many cells are equal and followed by an equal cell in their row:
    // the cells that runs of changes may leave out.
    std::size_t EqualPairs() const;

    // The first column of the row from `from` on whose cell is equal,
    // differs, or starts two equal cells; the row's length when there is
    // none.
    int NextEqual(int row, int from) const { return Next(equal_, row, from, false); }
    int NextDiffering(int row, int from) const { return Next(equal_, row, from, true); }
    int NextEqualPair(int row, int from) const { return Next(pairs_, row, from, false); }
    // The last column before `before` whose cell differs; -1 when none.
    int LastDiffering(int row, int before) const;

private:
    static constexpr int kWordBits = 64;

    void ClearColourChanges(const ScreenImage& was, const ScreenImage& now, int row, uint64_t* bits) const;

    // Inline: a row's changes ask for a few of these each.
    int Next(const std::vector<uint64_t>& bits, int row, int from, bool cleared) const
    {
        if (from >= columns_)
            return columns_;
        const auto start = static_cast<std::size_t>(from);
        const uint64_t flip = cleared ? ~uint64_t{0} : 0;
        const std::size_t first = static_cast<std::size_t>(row) * words_;
        const std::size_t end = first + words_;
        std::size_t word = first + start / kWordBits;
        uint64_t found = (bits[word] ^ flip) & (~uint64_t{0} << (start % kWordBits));
        while (found == 0 && ++word < end)
            found = bits[word] ^ flip;
        if (found == 0)
            return columns_;
        const int column = static_cast<int>((word - first) * kWordBits) + std::countr_zero(found);
        return column < columns_ ? column : columns_;
    }

    // Bit c % 64 of word c / 64 of a row's words: cell c is equal (equal_),
    // cells c and c + 1 are both equal (pairs_).
    std::vector<uint64_t> equal_;
    std::vector<uint64_t> pairs_;
    std::size_t words_ = 0; // per row
    int columns_ = 0;
};

} // namespace glim
