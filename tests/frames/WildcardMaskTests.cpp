// Mask patterns: "*", "?", letter case ignored, several patterns split at ";".
#include "frames/WildcardMask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct MatchCase {
    const char* pattern;
    const char* name;
    bool matches;
};

// "*" also matches nothing, as ".frm" and "**x" show. "*.*" matches a name without a dot, while
// "*.b*" needs its dot. The last case must fail, having no b, despite its many stars.
const MatchCase kMatchCases[] = {
    {"*.frm", "1.frm", true},
    {"*.frm", "FRAME.FRM", true},
    {"*.FRM", "intro.frm", true},
    {"*.frm", "1.frmx", false},
    {"*.frm", "frm", false},
    {"*.frm", "1.frm.bak", false},
    {"*.frm", ".frm", true},
    {"?.bmp", "1.bmp", true},
    {"?.bmp", "10.bmp", false},
    {"??.bmp", "1.bmp", false},
    {"a*b*c", "aXbYc", true},
    {"a*b*c", "abcbc", true},
    {"a*b*c", "acb", false},
    {"*", "anything", true},
    {"**x", "x", true},
    {"*.*", "README", true},
    {"*.*", "a.b", true},
    {"*.b*", "a.b", true},
    {"*.b*", "ab", false},
    {"", "a", false},
    {"1.frm", "1.FRM", true},
    {"*a*a*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
};

class WildcardMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(WildcardMatch, MatchesName)
{
    EXPECT_EQ(glim::WildcardMask::Matches(GetParam().pattern, GetParam().name), GetParam().matches)
        << GetParam().pattern << " vs " << GetParam().name;
}

// No name generator is given, so gtest numbers these cases.
INSTANTIATE_TEST_SUITE_P(Patterns, WildcardMatch, ::testing::ValuesIn(kMatchCases));

TEST(WildcardMask, SplitsPatternsInOrderWritten)
{
    using Patterns = std::vector<std::string>;
    EXPECT_EQ(glim::WildcardMask("*.frm").Patterns(), Patterns{"*.frm"});
    EXPECT_EQ(glim::WildcardMask("*.bmp;*.frm").Patterns(), (Patterns{"*.bmp", "*.frm"}));
    // Empty pieces are kept: a trailing ";" adds an empty pattern, and an empty mask is one empty
    // pattern, which matches no non-empty name.
    EXPECT_EQ(glim::WildcardMask("*.bmp;").Patterns(), (Patterns{"*.bmp", ""}));
    EXPECT_EQ(glim::WildcardMask("").Patterns(), Patterns{""});
}

} // namespace
