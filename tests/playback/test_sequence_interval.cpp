// A sequence's own interval: written and read back, rounded from a frame
// time into the slider's range, and every file that is not one of ours read
// as none, without waiting on a FIFO.
#include "playback/IntervalLimits.h"
#include "playback/SequenceInterval.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include <sys/stat.h>

namespace {

using glim::SequenceInterval;
using glimtest::TempDir;

TEST(SequenceInterval, WhatIsWrittenIsReadBack)
{
    const TempDir dir;
    for (const int interval : {glim::kMinInterval, 40, glim::kMaxInterval}) {
        SequenceInterval::Write(dir.Path().string(), interval);
        EXPECT_EQ(SequenceInterval::Read(dir.Path().string()), interval);
    }
    SequenceInterval::Remove(dir.Path().string());
    EXPECT_EQ(SequenceInterval::Read(dir.Path().string()), std::nullopt);
    EXPECT_NO_THROW(SequenceInterval::Remove(dir.Path().string())) << "none to remove is no error";
}

TEST(SequenceInterval, AFrameTimeBecomesWholeMillisecondsInTheSlidersRange)
{
    struct Case {
        double seconds;
        std::optional<int> interval;
    };
    const Case cases[] = {
        {0.04, 40},          {1 / 29.97, 33},      {0.1, 100},          {0.0004, glim::kMinInterval},
        {5.0, glim::kMaxInterval}, {0.0, std::nullopt}, {-0.04, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SequenceInterval::ForFrameSeconds(c.seconds), c.interval) << c.seconds;
}

// A hand-made or hostile file is passed over: the player and the export
// then take their default.
TEST(SequenceInterval, AnythingButANumberInRangeIsNone)
{
    const std::string contents[] = {"",    "abc", "-40", "0",     "1001", "99999999999999999999", "40 ms",
                                    " 40", "4\n0", "40\n\n", std::string(SequenceInterval::kMostBytes + 1, '1')};
    for (const std::string& content : contents) {
        const TempDir dir;
        dir.Write(std::string(SequenceInterval::kFileName), content);
        EXPECT_EQ(SequenceInterval::Read(dir.Path().string()), std::nullopt) << '"' << content << '"';
    }
}

TEST(SequenceInterval, AFifoOrFolderInItsPlaceIsNoneAtOnce)
{
    const TempDir fifo;
    ASSERT_EQ(::mkfifo((fifo.Path() / std::string(SequenceInterval::kFileName)).c_str(), 0600), 0);
    EXPECT_EQ(SequenceInterval::Read(fifo.Path().string()), std::nullopt);
    const TempDir folder;
    std::filesystem::create_directory(folder.Path() / std::string(SequenceInterval::kFileName));
    EXPECT_EQ(SequenceInterval::Read(folder.Path().string()), std::nullopt);
}

} // namespace
