// The choice of frames by their timestamps alone: the stretch and the
// rate, with timestamps that are exact fractions but arrive as doubles.
#include "media/FrameSelection.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using glim::media::FrameChoice;
using glim::media::FrameSelection;
using glim::MediaRunOptions;

// Sets only the rate, start and duration; every other field keeps its default, so a case reads as
// just these three values.
MediaRunOptions Options(double fps, double start = 0, std::optional<double> duration = {})
{
    MediaRunOptions options;
    options.fps = fps;
    options.start = start;
    options.duration = duration;
    return options;
}

// The choices for frames at these times, as a string: K keep, S skip, X stop.
std::string Choices(const MediaRunOptions& options, const std::vector<std::optional<double>>& times)
{
    // One selection sees every time in order, so what it decides for a frame depends on the frames
    // before it, as the cases for going back in time and missing timestamps show.
    FrameSelection selection(options);
    std::string choices;
    for (const std::optional<double>& t : times) {
        // The switch has no default, so each choice must map to one letter.
        switch (selection.Next(t)) {
        case FrameChoice::Keep: choices += 'K'; break;
        case FrameChoice::Skip: choices += 'S'; break;
        case FrameChoice::Stop: choices += 'X'; break;
        }
    }
    return choices;
}

TEST(FrameSelection, KeepsTheFirstFrameOfEachSlotInTheStretch)
{
    // 30 frames a second, as 1001/30000 steps give them.
    std::vector<std::optional<double>> ntsc;
    // At 10 a second the slots are 0.1 s wide: frame 3 comes at 0.1001 and frame 6 at 0.2002, each
    // the first in its slot, which gives "KSSKSSKS".
    for (int i = 0; i < 8; ++i)
        ntsc.push_back(i * 1001.0 / 30000.0);
    struct Case {
        const char* what;
        MediaRunOptions options;
        std::vector<std::optional<double>> times;
        std::string choices;
    };
    const Case cases[] = {
        {"everything", {}, {0.0, 0.1, 0.2}, "KKK"},
        // 0.2 * 5 is 1.0000000000000002, 0.6 * 5 is 2.9999999999999996.
        {"slot edges met exactly", Options(5), {0.0, 0.1, 0.2, 0.4, 0.6}, "KSKKK"},
        {"no repeats for a slow source", Options(60), {0.0, 0.5, 1.0}, "KKK"},
        {"an empty slot is not filled", Options(10), {0.0, 0.35, 0.38, 0.41}, "KKSK"},
        {"from a start", Options(0, 0.2), {0.0, 0.1, 0.2, 0.3}, "SSKK"},
        {"for a duration", Options(0, 0, 0.2), {0.0, 0.1, 0.2, 0.3}, "KKXX"},
        {"slots count from the start", Options(2, 0.3), {0.0, 0.3, 0.7, 0.8, 1.3}, "SKSKK"},
        {"no timestamp: the time before", Options(10), {0.0, std::nullopt, 0.1, std::nullopt}, "KSKS"},
        {"time going back is skipped", Options(10), {0.0, 0.5, 0.3}, "KKS"},
        {"29.97 frames at 10 a second", Options(10), ntsc, "KSSKSSKS"},
    };
    // Choices builds a new selection for each case, so no state carries from one case to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Choices(c.options, c.times), c.choices);
    }
}

TEST(FrameSelection, KeepsAllOnlyWithoutStretchOrRate)
{
    // Only empty options keep every frame; a rate, a start or a duration on its own is enough to
    // turn that off.
    EXPECT_TRUE(FrameSelection({}).KeepsAll());
    EXPECT_FALSE(FrameSelection(Options(25)).KeepsAll());
    EXPECT_FALSE(FrameSelection(Options(0, 1)).KeepsAll());
    EXPECT_FALSE(FrameSelection(Options(0, 0, 1)).KeepsAll());
}

} // namespace
