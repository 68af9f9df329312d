// Which cells of a row equal the cells of the row before, as bits, and the
// next equal or differing cell from a column. Sixteen cells are compared at
// a time (SSE2) and runs are found with bit scans, so finding the changes of
// a row costs little whether few cells changed or nearly all.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace glim {

class EqualCells {
public:
    // was and now of the same length.
    void Compare(std::string_view was, std::string_view now);

    // The first column from `from` on whose cell is equal, differs, or
    // starts two equal cells; the row's length when there is none.
    int NextEqual(int from) const { return Next(equal_, from, false); }
    int NextDiffering(int from) const { return Next(equal_, from, true); }
    int NextEqualPair(int from) const { return Next(pairs_, from, false); }
    // The last column before `before` whose cell differs; -1 when none.
    int LastDiffering(int before) const;

private:
    int Next(const std::vector<uint64_t>& bits, int from, bool cleared) const;

    std::vector<uint64_t> equal_; // bit c % 64 of word c / 64: cell c is equal
    std::vector<uint64_t> pairs_; // the same for cells c and c + 1 both equal
    int length_ = 0;
};

} // namespace glim
