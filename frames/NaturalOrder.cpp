/*
 * Orders names the way a folder listing shows them. NaturalCompare walks both names together,
 * comparing whole digit runs by value through CompareDigitRuns and every other byte after ASCII
 * case folding. ListingLess then settles its ties by plain byte order.
 */
#include "frames/NaturalOrder.h"

#include "frames/AsciiCase.h"

namespace glim {

namespace {

constexpr bool IsDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

std::size_t DigitRunEnd(std::string_view s, std::size_t from) noexcept
{
    while (from < s.size() && IsDigit(s[from]))
        ++from;
    return from;
}

std::string_view WithoutLeadingZeros(std::string_view digits) noexcept
{
    const std::size_t first = digits.find_first_not_of('0');
    // All zeros, or an empty run, gives an empty view, so "000" and "0" have the same value.
    return first == std::string_view::npos ? std::string_view() : digits.substr(first);
}

int Sign(std::ptrdiff_t value) noexcept
{
    return (value > 0) - (value < 0);
}

// Two runs of digits: by value (more significant digits is larger, then
// digit by digit), then the shorter run first.
int CompareDigitRuns(std::string_view a, std::string_view b) noexcept
{
    const std::string_view valueA = WithoutLeadingZeros(a);
    const std::string_view valueB = WithoutLeadingZeros(b);
    if (valueA.size() != valueB.size())
        return Sign(static_cast<std::ptrdiff_t>(valueA.size()) - static_cast<std::ptrdiff_t>(valueB.size()));
    if (const int byDigits = valueA.compare(valueB); byDigits != 0)
        return Sign(byDigits);
    // Equal values, so the shorter spelling comes first: for "007" against "7" this returns 1.
    return Sign(static_cast<std::ptrdiff_t>(a.size()) - static_cast<std::ptrdiff_t>(b.size()));
}

} // namespace

int NaturalCompare(std::string_view a, std::string_view b) noexcept
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        // Whole runs are compared, so "2" against "10" gives -1 because the value 2 is one digit
        // long, although '2' is greater than '1'.
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const std::size_t endA = DigitRunEnd(a, i);
            const std::size_t endB = DigitRunEnd(b, j);
            if (const int byRun = CompareDigitRuns(a.substr(i, endA - i), b.substr(j, endB - j)); byRun != 0)
                return byRun;
            i = endA;
            j = endB;
            continue;
        }
        // A digit against any other byte compares by byte value: no other
        // byte lies between '0' and '9', so every run sorts alike.
        const auto ca = static_cast<unsigned char>(FoldAsciiCase(a[i]));
        const auto cb = static_cast<unsigned char>(FoldAsciiCase(b[j]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    // One name ran out, and whichever still has bytes is larger, so a prefix sorts first; zero
    // only when both ended together.
    return Sign(static_cast<std::ptrdiff_t>(a.size() - i) - static_cast<std::ptrdiff_t>(b.size() - j));
}

bool ListingLess(std::string_view a, std::string_view b) noexcept
{
    const int natural = NaturalCompare(a, b);
    // Names that NaturalCompare finds equal, such as "A.bmp" and "a.bmp", fall back to byte order,
    // so "A.bmp" comes first.
    return natural != 0 ? natural < 0 : a < b;
}

} // namespace glim
