// Splitting pixels into parts by area: every part gets the same units, and
// every pixel gives all of its own, however the two counts relate.
#include "glyphs/AreaShares.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(AreaShares, EveryBinGetsItsAreaAndEveryPixelGivesAll)
{
    struct Case {
        std::int64_t pixels;
        int parts;
    };
    const Case cases[] = {{3, 2}, {5, 4}, {8, 4}, {1, 2}, {1, 4}, {2, 4}, {6, 6}, {7, 3}, {341, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixels << " pixels into " << c.parts << " parts");
        const glim::AreaShares shares(c.pixels, c.parts);
        std::vector<std::int64_t> part(static_cast<std::size_t>(c.parts));
        std::vector<std::int64_t> pixel(static_cast<std::size_t>(c.pixels));
        for (const glim::AreaShares::Share& s : shares.Shares()) {
            ASSERT_GE(s.part, 0);
            ASSERT_LT(s.part, c.parts);
            ASSERT_GT(s.units, 0);
            part[static_cast<std::size_t>(s.part)] += s.units;
            pixel[static_cast<std::size_t>(s.pixel)] += s.units;
        }
        for (std::int64_t units : part)
            EXPECT_EQ(units, c.pixels);
        for (std::int64_t units : pixel)
            EXPECT_EQ(units, c.parts);
        EXPECT_EQ(shares.BinUnits(), c.pixels);
    }
}

TEST(AreaShares, AMiddlePixelIsSharedByTheTwoHalves)
{
    // Three pixels into two halves: the middle one gives half to each.
    const glim::AreaShares shares(3, 2);
    std::vector<std::vector<std::int64_t>> units(3, std::vector<std::int64_t>(2));
    for (const glim::AreaShares::Share& s : shares.Shares())
        units[static_cast<std::size_t>(s.pixel)][static_cast<std::size_t>(s.part)] = s.units;
    EXPECT_EQ(units, (std::vector<std::vector<std::int64_t>>{{2, 0}, {1, 1}, {0, 2}}));
}

} // namespace
