// The order in which a folder's names are listed: runs of digits compare by
// their numeric value, so 2.bmp comes before 10.bmp.
#pragma once

#include <string_view>

namespace glim {

// Compares two names: runs of digits by numeric value (of equal values the
// shorter run first), every other byte by its value after folding the ASCII
// letters to lower case, and a name before every longer name that begins
// with it. Negative, zero or positive; independent of the locale.
int NaturalCompare(std::string_view a, std::string_view b) noexcept;

// The listing's order: NaturalCompare, then plain byte order for names that
// differ in letter case only, so a listing comes out the same every time.
bool ListingLess(std::string_view a, std::string_view b) noexcept;

} // namespace glim
