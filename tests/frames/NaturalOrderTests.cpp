// The listing order: numbers by value, letters without regard to case, and a
// strict weak order whatever the names.
#include "FramesTestSupport.h"
#include "frames/NaturalOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

struct OrderCase {
    const char* name;
    Names shuffled;
    Names listed;
};

const OrderCase kOrderCases[] = {
    {"NumberedPictures",
     {"12.bmp", "2.bmp", "10.bmp", "1.bmp", "11.bmp", "3.bmp", "B.bmp", "a.bmp"},
     {"1.bmp", "2.bmp", "3.bmp", "10.bmp", "11.bmp", "12.bmp", "a.bmp", "B.bmp"}},
    {"LeadingZerosShorterFirst", {"007.bmp", "7.bmp", "07.bmp", "6.bmp", "8.bmp"},
     {"6.bmp", "7.bmp", "07.bmp", "007.bmp", "8.bmp"}},
    {"NumbersInsideNames",
     {"frame10b.frm", "frame2.frm", "frame10a.frm", "frame1.frm", "Frame3.frm"},
     {"frame1.frm", "frame2.frm", "Frame3.frm", "frame10a.frm", "frame10b.frm"}},
    {"DotBeforeDigitBeforeLetter", {"ab.frm", "a1.frm", "a.frm"}, {"a.frm", "a1.frm", "ab.frm"}},
    {"PrefixFirst", {"abc", "ab", "a"}, {"a", "ab", "abc"}},
    {"NumbersBeyondAnyInteger",
     {"100000000000000000000001.bmp", "99999999999999999999999.bmp", "100000000000000000000000.bmp"},
     {"99999999999999999999999.bmp", "100000000000000000000000.bmp", "100000000000000000000001.bmp"}},
    {"CaseVariantsInByteOrder", {"a.bmp", "A.bmp", "b.bmp", "B.BMP"}, {"A.bmp", "a.bmp", "B.BMP", "b.bmp"}},
    {"ZeroRuns", {"0", "00", "1", "000"}, {"0", "00", "000", "1"}},
    {"HighBytesAfterAscii", {"\xe9t\xe9", "z", "Zz", "\xc3\xa9"}, {"z", "Zz", "\xc3\xa9", "\xe9t\xe9"}},
};

class ListingOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ListingOrder, SortsNames)
{
    Names names = GetParam().shuffled;
    std::sort(names.begin(), names.end(), glim::ListingLess);
    EXPECT_EQ(names, GetParam().listed);
}

INSTANTIATE_TEST_SUITE_P(Names, ListingOrder, ::testing::ValuesIn(kOrderCases),
                         framestest::CaseName());

TEST(NaturalCompare, EqualOnlyForLetterCase)
{
    EXPECT_EQ(glim::NaturalCompare("Frame1.BMP", "frame1.bmp"), 0);
    EXPECT_EQ(glim::NaturalCompare("", ""), 0);
    EXPECT_LT(glim::NaturalCompare("", "a"), 0);
    EXPECT_GT(glim::NaturalCompare("01", "1"), 0);
    EXPECT_LT(glim::NaturalCompare("1x", "01a"), 0) << "the shorter run decides before the rest";
}

// Names built from pieces that meet every branch: digits with and without
// zeros, both cases, bytes below and above the digits and letters.
Names GeneratedNames()
{
    const Names pieces = {"", "0", "1", "01", "10", "9", "a", "A", "b", ".", "-", "_", "~", "\xe9"};
    Names names;
    for (const auto& first : pieces)
        for (const auto& second : pieces)
            for (const auto& third : {std::string(), std::string("2"), std::string("B")})
                names.push_back(first + second + third);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// Checks the four laws on every pair and triple; the comparisons are made
// once into a table, so the triples cost only look-ups.
template <typename Less>
void ExpectStrictWeakOrder(const Names& names, Less less)
{
    const std::size_t n = names.size();
    std::vector<char> lt(n * n);
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = 0; b < n; ++b)
            lt[a * n + b] = less(names[a], names[b]) ? 1 : 0;
    const auto before = [&](std::size_t a, std::size_t b) { return lt[a * n + b] != 0; };
    const auto equivalent = [&](std::size_t a, std::size_t b) { return !before(a, b) && !before(b, a); };
    for (std::size_t a = 0; a < n; ++a) {
        ASSERT_FALSE(before(a, a)) << "irreflexive: " << names[a];
        for (std::size_t b = 0; b < n; ++b) {
            ASSERT_FALSE(before(a, b) && before(b, a)) << "asymmetric: " << names[a] << " / " << names[b];
            for (std::size_t c = 0; c < n; ++c) {
                ASSERT_FALSE(before(a, b) && before(b, c) && !before(a, c))
                    << "transitive: " << names[a] << " < " << names[b] << " < " << names[c];
                ASSERT_FALSE(equivalent(a, b) && equivalent(b, c) && !equivalent(a, c))
                    << "incomparability transitive: " << names[a] << ", " << names[b] << ", " << names[c];
            }
        }
    }
}

TEST(NaturalOrder, IsStrictWeakOrder)
{
    const Names names = GeneratedNames();
    ASSERT_GT(names.size(), 300u);
    ExpectStrictWeakOrder(names, [](const std::string& a, const std::string& b) {
        return glim::NaturalCompare(a, b) < 0;
    });
    ExpectStrictWeakOrder(names, glim::ListingLess);
}

TEST(NaturalOrder, ListingOrderIsTotal)
{
    const Names names = GeneratedNames();
    for (const auto& a : names) {
        for (const auto& b : names) {
            ASSERT_TRUE(a == b || glim::ListingLess(a, b) != glim::ListingLess(b, a)) << a << " / " << b;
        }
    }
}

// Names where the Turkish rules differ from ASCII: i and I, the dotless ı
// and the dotted İ in ISO-8859-9, and the same letters in UTF-8.
Names TurkishNames()
{
    Names names = GeneratedNames();
    for (const char* name : {"i", "I", "i2", "I10", "\xfd", "\xdd", "\xc4\xb1", "\xc4\xb0", "Ii", "iI", "ix", "Ix"})
        names.push_back(name);
    return names;
}

// Restores the locale and LOCPATH however the test ends.
class LocaleScope {
public:
    explicit LocaleScope(const char* locpath) : previous_(std::setlocale(LC_ALL, nullptr))
    {
        if (const char* old = std::getenv("LOCPATH"))
            oldPath_ = old;
        setenv("LOCPATH", locpath, 1);
    }
    ~LocaleScope()
    {
        std::setlocale(LC_ALL, previous_.c_str());
        if (oldPath_)
            setenv("LOCPATH", oldPath_->c_str(), 1);
        else
            unsetenv("LOCPATH");
    }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    std::string previous_;
    std::optional<std::string> oldPath_;
};

// A locale whose case rules differ (the Turkish dotted and dotless i) must
// not change the order. The build compiles these locales into its own tree,
// so the test runs whatever locales the machine has generated.
TEST(NaturalOrder, LocaleDoesNotMatter)
{
    Names inC = TurkishNames();
    std::sort(inC.begin(), inC.end(), glim::ListingLess);
    const LocaleScope scope(GLIM_TEST_LOCALES);
    for (const char* locale : {"tr_TR.ISO-8859-9", "tr_TR.UTF-8"}) {
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr)
            << locale << " is missing from " << GLIM_TEST_LOCALES << " (the build makes it with localedef)";
        Names inLocale = TurkishNames();
        std::sort(inLocale.begin(), inLocale.end(), glim::ListingLess);
        EXPECT_EQ(inLocale, inC) << "order changed under " << locale;
    }
}

} // namespace
