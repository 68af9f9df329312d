/*
 * Carries out the player's commands and clock ticks on a frame cursor, a tick schedule and the
 * shared controls, and answers each with an Effect that tells the caller whether to redraw, read a
 * new frame or quit. Press offers each command to the controls first and handles the rest here.
 * Tick moves the cursor by as many frames as the schedule says are due. Draw puts frame, status
 * line and key help into one image.
 */
#include "terminal/TerminalPlayer.h"

#include "terminal/PlayerScreen.h"

#include <algorithm>

namespace glim {
namespace {

constexpr int kSpeedFactor = 2;

} // namespace

TerminalPlayer::TerminalPlayer(const PlaySettings& settings, Clock::time_point now)
    : settings_(settings), cursor_(std::clamp(settings.start, 1, std::max(1, settings.count)), settings.count),
      schedule_(settings.keepTime)
{
    // The first tick is scheduled one clamped interval after now.
    schedule_.Start(now, TickSchedule::Interval(ClampedInterval(settings.interval)));
}

TerminalPlayer::Effect TerminalPlayer::Press(Command command, Clock::time_point now)
{
    // A command the controls settle returns their effect before the switch sees it.
    if (const std::optional<Effect> settled = controls_.Settle<Effect>(command))
        return *settled;
    switch (command) {
    case Command::PlayPause:
        paused_ = !paused_;
        // Resuming restarts timing from now, so with time kept the deadline left behind while
        // paused does not count as a run of missed frames.
        if (!paused_)
            schedule_.Start(now, schedule_.CurrentInterval());
        return Effect::Redraw;
    case Command::StepForward:
        // A step pauses, so the next tick does not move on from the stepped frame.
        paused_ = true;
        cursor_.Next();
        return Effect::NewFrame;
    case Command::StepBack:
        paused_ = true;
        cursor_.Previous();
        return Effect::NewFrame;
    case Command::Restart:
        schedule_.Start(now, schedule_.CurrentInterval());
        cursor_.Go(1);
        return Effect::NewFrame;
    // Halving and doubling use integer arithmetic, so 75 ms made faster gives 37 ms before
    // SetInterval clamps it.
    case Command::Faster: return SetInterval(Interval() / kSpeedFactor);
    case Command::Slower: return SetInterval(Interval() * kSpeedFactor);
    default: return Effect::None;
    }
}

TerminalPlayer::Effect TerminalPlayer::SetInterval(int interval)
{
    // The pending deadline shifts by the change, so the next tick stays one new interval after the
    // last.
    schedule_.ChangeInterval(TickSchedule::Interval(ClampedInterval(interval)));
    return Effect::Redraw;
}

TerminalPlayer::Effect TerminalPlayer::Tick(Clock::time_point now)
{
    if (paused_)
        return Effect::None;
    const int64_t due = schedule_.FramesDue(now);
    if (due == 0)
        return Effect::None;
    // In a single play, a jump past the last frame quits before the cursor moves.
    if (settings_.once && cursor_.PassesEnd(due))
        return Effect::Quit;
    cursor_.Forward(due);
    return Effect::NewFrame;
}

std::optional<TerminalPlayer::Clock::time_point> TerminalPlayer::Deadline() const
{
    if (paused_)
        return std::nullopt;
    return schedule_.Deadline();
}

void TerminalPlayer::Draw(std::string_view frameText, ScreenImage& image, const ColourGrid* colours)
{
    image.Clear();
    FrameView& view = controls_.View();
    view.Draw(frameText, image, controls_.ViewRows(image), colours);
    std::optional<std::string> status;
    if (controls_.StatusShown())
        status = StatusText(PlayerStatus{cursor_.Frame(), cursor_.Count(), Interval(), paused_, view.Visible()});
    controls_.DrawOver(image, status, KeyHelp::Folder);
}

} // namespace glim
