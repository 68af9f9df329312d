// The player of a source decoded as it plays, driven with made-up times:
// frames shown on the source's clock, late ones passed over, speed, pause,
// steps through the frames kept, and what it draws.
#include "terminal/SourcePlayer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using glim::Command;
using glim::SourceFrame;
using glim::SourcePlayer;
using Clock = SourcePlayer::Clock;
using Effect = SourcePlayer::Effect;
using Verdict = SourcePlayer::Verdict;
using std::chrono::milliseconds;

const Clock::time_point kStart{};

Clock::time_point At(int ms)
{
    return kStart + milliseconds(ms);
}

SourceFrame Frame(std::int64_t number, double seconds, std::string text = "x")
{
    return SourceFrame{number, seconds, {std::move(text), std::nullopt}};
}

// Judges frame `number` at 40 ms a frame and shows it when it is to be.
Verdict Offer(SourcePlayer& player, std::int64_t number, int nowMs)
{
    const double seconds = static_cast<double>(number - 1) * 0.04;
    const Verdict verdict = player.Judge(seconds, At(nowMs));
    if (verdict == Verdict::Show)
        player.Shown(Frame(number, seconds), std::max(At(nowMs), player.Due(seconds)));
    return verdict;
}

TEST(SourcePlayer, FramesAreDueOnTheSourcesClockFromTheFirst)
{
    SourcePlayer player;
    ASSERT_EQ(player.Judge(0.5, At(1000)), Verdict::Show); // the first sets the clock
    player.Shown(Frame(1, 0.5), At(1000));
    EXPECT_EQ(player.Due(0.54), At(1040));
    EXPECT_EQ(player.Due(1.5), At(2000));
}

TEST(SourcePlayer, LateFramesArePassedOverButOneIsShownAtLeastEveryGap)
{
    SourcePlayer player;
    EXPECT_EQ(Offer(player, 1, 0), Verdict::Show);
    EXPECT_EQ(Offer(player, 2, 40), Verdict::Show);  // on time
    EXPECT_EQ(Offer(player, 3, 110), Verdict::Show); // 30 ms late: within a frame
    EXPECT_EQ(Offer(player, 4, 200), Verdict::PassOver); // 80 ms late
    EXPECT_EQ(Offer(player, 5, 210), Verdict::PassOver);
    // Nothing shown since 110 ms: at 360 the gap is over, so one is shown
    // however late it is.
    EXPECT_EQ(Offer(player, 6, 340), Verdict::PassOver);
    EXPECT_EQ(Offer(player, 7, 361), Verdict::Show);
    EXPECT_EQ(player.Current()->number, 7);
}

TEST(SourcePlayer, TimeGoingBackSetsTheClockAfresh)
{
    SourcePlayer player;
    Offer(player, 1, 0);
    Offer(player, 2, 40);
    // A new stretch whose times start again at 0, late by the old clock.
    ASSERT_EQ(player.Judge(0, At(5000)), Verdict::Show);
    player.Shown(Frame(3, 0), At(5000));
    EXPECT_EQ(player.Due(0.04), At(5040));
}

TEST(SourcePlayer, SpeedChangesKeepTheFrameShownAndScaleWhatFollows)
{
    struct Case {
        std::vector<Command> keys;
        int dueMs; // of the frame 40 ms after the one shown at 1000 ms
    };
    const Case cases[] = {
        {{Command::Faster}, 1020},
        {{Command::Faster, Command::Faster}, 1010},
        {{Command::Slower}, 1080},
        {{Command::Faster, Command::Faster, Command::Faster, Command::Faster}, 1005}, // 8x at most
        {{Command::Slower, Command::Slower, Command::Slower, Command::Slower}, 1320}, // 1/8x at least
    };
    for (const Case& c : cases) {
        SourcePlayer player;
        player.Judge(1.0, At(1000));
        player.Shown(Frame(1, 1.0), At(1000));
        for (const Command key : c.keys)
            EXPECT_EQ(player.Press(key, At(1000)), Effect::Redraw);
        EXPECT_EQ(player.Due(1.04), At(c.dueMs)) << c.keys.size() << " keys";
    }
}

TEST(SourcePlayer, PauseStopsDecodingAndPlayingOnStartsFromTheNewestFrame)
{
    SourcePlayer player;
    Offer(player, 1, 0);
    Offer(player, 2, 40);
    EXPECT_TRUE(player.WantsFrame());
    EXPECT_EQ(player.Press(Command::PlayPause, At(50)), Effect::Redraw);
    EXPECT_FALSE(player.WantsFrame());
    EXPECT_EQ(player.Press(Command::PlayPause, At(3000)), Effect::Redraw);
    EXPECT_TRUE(player.WantsFrame());
    EXPECT_EQ(player.Due(0.08), At(3040)); // no rush to catch up the pause
}

TEST(SourcePlayer, StepsGoBackThroughTheKeptFramesAndOnByDecoding)
{
    SourcePlayer player;
    for (int n = 1; n <= 3; ++n)
        Offer(player, n, (n - 1) * 40);
    EXPECT_EQ(player.Press(Command::StepBack, At(100)), Effect::Redraw);
    EXPECT_TRUE(player.Paused());
    EXPECT_EQ(player.Current()->number, 2);
    EXPECT_EQ(player.Press(Command::StepBack, At(100)), Effect::Redraw);
    EXPECT_EQ(player.Press(Command::StepBack, At(100)), Effect::None); // the oldest kept
    EXPECT_EQ(player.Current()->number, 1);
    EXPECT_EQ(player.Press(Command::StepForward, At(100)), Effect::Redraw);
    EXPECT_EQ(player.Press(Command::StepForward, At(100)), Effect::Redraw);
    EXPECT_EQ(player.Current()->number, 3);
    EXPECT_FALSE(player.WantsFrame());
    // Past the newest, a step asks for the next frame, shown at once
    // however its time stands.
    EXPECT_EQ(player.Press(Command::StepForward, At(100)), Effect::Decode);
    EXPECT_TRUE(player.WantsFrame());
    EXPECT_EQ(player.Judge(9.0, At(100)), Verdict::Show);
    EXPECT_LE(player.Due(9.0), At(100));
    player.Shown(Frame(4, 9.0), At(100));
    EXPECT_FALSE(player.WantsFrame());
}

TEST(SourcePlayer, KeepsABoundedNumberOfFrames)
{
    SourcePlayer player;
    const int shown = static_cast<int>(SourcePlayer::kKeptFrames) + 10;
    for (int n = 1; n <= shown; ++n)
        Offer(player, n, (n - 1) * 40);
    int back = 0;
    while (player.Press(Command::StepBack, At(shown * 40)) == Effect::Redraw)
        ++back;
    EXPECT_EQ(back, static_cast<int>(SourcePlayer::kKeptFrames) - 1);
    EXPECT_EQ(player.Current()->number, shown - static_cast<int>(SourcePlayer::kKeptFrames) + 1);
}

TEST(SourcePlayer, KeysForTheScreenAndQuit)
{
    SourcePlayer player;
    Offer(player, 1, 0);
    EXPECT_EQ(player.Press(Command::Restart, At(10)), Effect::Restart);
    EXPECT_EQ(player.Press(Command::ShowHelp, At(10)), Effect::Redraw);
    EXPECT_EQ(player.Press(Command::PlayPause, At(10)), Effect::Redraw); // only closes the help
    EXPECT_FALSE(player.Paused());
    EXPECT_EQ(player.Press(Command::None, At(10)), Effect::None);
    EXPECT_EQ(player.Press(Command::Quit, At(10)), Effect::Quit);
}

TEST(SourcePlayer, DrawsTheFrameWithItsTimeOnTheStatusLine)
{
    SourcePlayer player;
    player.Judge(61.5, At(0));
    player.Shown(Frame(7, 61.5, "\r\nab\r\ncd"), At(0));
    player.Press(Command::Faster, At(0));
    player.Press(Command::ToggleStatus, At(0));
    glim::ScreenImage image(4, 40);
    player.Draw(image, false);
    // Three rows above the status line, the frame's two lines at the top.
    EXPECT_EQ(std::string(image.Row(0)), std::string(19, ' ') + "ab" + std::string(19, ' '));
    EXPECT_EQ(std::string(image.Row(1)), std::string(19, ' ') + "cd" + std::string(19, ' '));
    EXPECT_EQ(std::string(image.Row(3)).substr(0, 35), "frame 7 | 1:01.50 | 2x | playing   ");
    player.Press(Command::StepBack, At(0)); // nothing older: stays, but pauses
    player.Draw(image, false);
    EXPECT_EQ(std::string(image.Row(3)).substr(0, 33), "frame 7 | 1:01.50 | 2x | paused  ");
}

} // namespace
