// Playback's core: frame numbers and their wrap, and a sequence's frames
// read from disc with their colours.
#include "base/Errors.h"
#include "frames/FrameFile.h"
#include "playback/FrameCursor.h"
#include "playback/FrameSequence.h"
#include "playback/IntervalLimits.h"
#include "playback/SequencePlayback.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using glim::FrameCursor;

// Frames count from 1 to count, and both the last frame and any index past count wrap to 1; the
// INT32_MAX cases check that the wrap at the largest count does not overflow.
TEST(NextFrameIndex, WrapsWithoutOverflow)
{
    EXPECT_EQ(glim::NextFrameIndex(0, 3), 1);
    EXPECT_EQ(glim::NextFrameIndex(2, 3), 3);
    EXPECT_EQ(glim::NextFrameIndex(3, 3), 1);
    EXPECT_EQ(glim::NextFrameIndex(7, 3), 1);
    EXPECT_EQ(glim::NextFrameIndex(INT32_MAX, INT32_MAX), 1);
    EXPECT_EQ(glim::NextFrameIndex(INT32_MAX - 1, INT32_MAX), INT32_MAX);
}

TEST(FrameCursor, StepsWrapAtBothEnds)
{
    struct Case {
        const char* what;
        int32_t frame;
        int32_t count;
        // A lambda that captures nothing converts to this function pointer, so each case carries
        // the step it tests.
        int32_t (*step)(FrameCursor&);
        int32_t expect;
    };
    // Example: forward around twice goes from 4 by 12 in frames 1 to 5, i.e. (4 - 1 + 12) % 5 + 1
    // = 1; frame 0 stands for before the first frame.
    const Case cases[] = {
        {"next from before the first", 0, 3, [](FrameCursor& c) { return c.Next(); }, 1},
        {"next from the last", 3, 3, [](FrameCursor& c) { return c.Next(); }, 1},
        {"next past a count that shrank", 7, 3, [](FrameCursor& c) { return c.Next(); }, 1},
        {"previous from the first", 1, 3, [](FrameCursor& c) { return c.Previous(); }, 3},
        {"previous in the middle", 3, 3, [](FrameCursor& c) { return c.Previous(); }, 2},
        {"forward within", 1, 5, [](FrameCursor& c) { return c.Forward(3); }, 4},
        {"forward to the last", 2, 5, [](FrameCursor& c) { return c.Forward(3); }, 5},
        {"forward around twice", 4, 5, [](FrameCursor& c) { return c.Forward(12); }, 1},
        {"go", 2, 5, [](FrameCursor& c) { return c.Go(1); }, 1},
    };
    for (const Case& c : cases) {
        FrameCursor cursor(c.frame, c.count);
        EXPECT_EQ(c.step(cursor), c.expect) << c.what;
        // The step's result and Frame() must agree, so each step also moves the cursor.
        EXPECT_EQ(cursor.Frame(), c.expect) << c.what;
    }
}

TEST(FrameCursor, PassesEndOnlyBeyondTheLastFrame)
{
    // From frame 3 of 5, a step of 2 lands on frame 5, the last, which is not past the end; a step
    // of 3 goes beyond it.
    const FrameCursor cursor(3, 5);
    EXPECT_FALSE(cursor.PassesEnd(2));
    EXPECT_TRUE(cursor.PassesEnd(3));
}

TEST(IntervalLimits, ClampedIntervalKeepsTheSlidersRange)
{
    // 0 is raised to kMinInterval and one above kMaxInterval is lowered to it, while the default
    // passes unchanged.
    EXPECT_EQ(glim::ClampedInterval(0), glim::kMinInterval);
    EXPECT_EQ(glim::ClampedInterval(glim::kDefaultInterval), glim::kDefaultInterval);
    EXPECT_EQ(glim::ClampedInterval(glim::kMaxInterval + 1), glim::kMaxInterval);
}

TEST(SequencePlayback, ReadsEachFrameWithItsOwnColours)
{
    glimtest::TempDir dir;
    const std::string folder = dir.Path().string() + "/";
    // Only frame 1 is written with a colour grid, so frame 2 shows whether frame 1's colours are
    // carried over.
    const glim::ColourGrid grid{1, 2, {{1, 2}, {3, 4}}};
    glim::WriteFrameFile(folder, 1, "ab", grid);
    glim::WriteFrameFile(folder, 2, "cd");
    glim::SequencePlayback sequence;
    EXPECT_FALSE(sequence.HasFrames());
    // The folder ends in a slash because the frame files are named as folder + "1.frm".
    sequence.SetFolder(folder);
    sequence.SetCount(2);
    // HasFrames is false on a new sequence and true once a folder and a count of 2 are set.
    ASSERT_TRUE(sequence.HasFrames());

    const glim::ShownFrame first = sequence.Advance();
    EXPECT_EQ(first.text, glim::ReadFrameFile(folder + "1.frm"));
    ASSERT_TRUE(first.colours.has_value());
    EXPECT_EQ(first.colours->cells.size(), grid.cells.size());
    const glim::ShownFrame second = sequence.Advance();
    EXPECT_EQ(second.text, glim::ReadFrameFile(folder + "2.frm"));
    EXPECT_FALSE(second.colours.has_value()) << "the colours of another frame were taken";
    // Advancing past a count of 2 wraps back to frame 1.
    sequence.Advance();
    EXPECT_EQ(sequence.Frame(), 1) << "wraps to the first";
}

TEST(SequencePlayback, AFrameThatFailsToReadIsPassedOver)
{
    glimtest::TempDir dir;
    const std::string folder = dir.Path().string() + "/";
    // Frame 1 is left unwritten, so reading it throws.
    glim::WriteFrameFile(folder, 2, "two");
    glim::SequencePlayback sequence;
    sequence.SetFolder(folder);
    sequence.SetCount(2);
    EXPECT_THROW(sequence.Advance(), glim::Exception);
    // The cursor has moved to frame 1 despite the throw, so the next Advance reads frame 2 instead
    // of failing on frame 1 again.
    EXPECT_EQ(sequence.Frame(), 1);
    EXPECT_EQ(sequence.Advance().text, glim::ReadFrameFile(folder + "2.frm"));
}

} // namespace
