// One clock over a stream whose times start again where pieces were joined.
#include "media/StreamClock.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Each frame hands Next a stream time and a length, either of which may be absent; an absent
// expected means Next must return nothing for that frame.
struct Frame {
    std::optional<double> stream; // the frame's time in the stream
    std::optional<double> length;
    std::optional<double> expected; // on the clock
};

struct ClockCase {
    const char* what;
    std::vector<Frame> frames;
};

TEST(StreamClock, TimesRunOnFromTheFirstFrameAcrossPiecesThatStartAgain)
{
    // Second case traced: 1.4 and 1.5 read 0.0 and 0.1, then the stream starts again at 1.4, so
    // the clock reads 0.1 + 0.1 = 0.2 rather than going back, and 0.3 and 0.4 follow the same way.
    const ClockCase cases[] = {
        {"a stream that starts late counts from its first frame",
         {{1.4, 0.1, 0.0}, {1.5, 0.1, 0.1}, {1.6, 0.1, 0.2}}},
        {"a piece starting again follows the last frame by its length",
         {{1.4, 0.1, 0.0}, {1.5, 0.1, 0.1}, {1.4, 0.1, 0.2}, {1.5, 0.1, 0.3}, {1.4, 0.1, 0.4}}},
        {"a frame without a time is passed over and leaves the clock as it was",
         {{0.0, 0.04, 0.0}, {std::nullopt, 0.04, std::nullopt}, {0.04, 0.04, 0.04}}},
        {"a frame without a length is followed at once",
         {{2.0, std::nullopt, 0.0}, {1.0, 0.5, 0.0}, {1.5, 0.5, 0.5}}},
        {"a jump forward is the stream's own (a pause in a recording)",
         {{0.0, 0.1, 0.0}, {5.0, 0.1, 5.0}}},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh clock for each case, so no case starts from another's last frame.
        glim::media::StreamClock clock;
        for (const Frame& frame : c.frames) {
            const std::optional<double> seconds = clock.Next(frame.stream, frame.length);
            // ASSERT ends the case at the first mismatch in presence, so *frame.expected is read
            // only when it holds a value.
            ASSERT_EQ(seconds.has_value(), frame.expected.has_value());
            if (seconds) {
                EXPECT_NEAR(*seconds, *frame.expected, 1e-9);
            }
        }
    }
}

} // namespace
