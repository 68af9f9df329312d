// Whole numbers in the decimal digits of escape sequences (cursor places,
// colour codes), appended without a string of their own, and counted.
#pragma once

#include <charconv>
#include <cstddef>
#include <limits>
#include <string>

namespace glim {

inline void AppendDecimal(std::string& out, int value)
{
    constexpr int kMaxDigits = std::numeric_limits<int>::digits10 + 2; // and a sign
    char digits[kMaxDigits];
    const auto result = std::to_chars(digits, digits + kMaxDigits, value);
    out.append(digits, result.ptr);
}

// The digits of a value of 0 or more.
inline std::size_t DecimalDigits(int value)
{
    constexpr int kBase = 10;
    std::size_t digits = 1;
    for (; value >= kBase; value /= kBase)
        ++digits;
    return digits;
}

} // namespace glim
