/*
 * Splits a mask at ';' into patterns and matches a name against one pattern at a time. '?' matches
 * any one character, '*' matches any run, and ASCII letter case is ignored.
 */
#include "frames/WildcardMask.h"

#include "frames/AsciiCase.h"

namespace glim {

namespace {

constexpr char kSeparator = ';';
constexpr char kAnyRun = '*';
constexpr char kAnyOne = '?';
constexpr std::string_view kAllFiles = "*.*";

bool SameCharacter(char patternChar, char nameChar) noexcept
{
    return patternChar == kAnyOne || FoldAsciiCase(patternChar) == FoldAsciiCase(nameChar);
}

} // namespace

WildcardMask::WildcardMask(std::string_view mask)
{
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = mask.find(kSeparator, start);
        // An empty mask or ";;" gives empty patterns. At the last piece end is npos, so the length
        // covers the rest of the mask.
        patterns_.emplace_back(mask.substr(start, end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
}

bool WildcardMask::Matches(std::string_view pattern, std::string_view name) noexcept
{
    if (pattern == kAllFiles)
        return !name.empty();
    // Greedy matching that backtracks only to the last "*": linear in
    // practice, never exponential.
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starAt = std::string_view::npos;
    std::size_t resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == kAnyRun) {
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size() && SameCharacter(pattern[p], name[n])) {
            ++p;
            ++n;
        } else if (starAt != std::string_view::npos) {
            // After a '*', the star takes one more name character. For "*.bmp" on "a.b.bmp", 'm'
            // fails against the second '.', and matching resumes one character on.
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so "a*" matches "a".
    while (p < pattern.size() && pattern[p] == kAnyRun)
        ++p;
    return p == pattern.size();
}

} // namespace glim
