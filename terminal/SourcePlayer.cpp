/*
 * Paces frames from a timed source against a steady clock and keeps a bounded history for stepping
 * back. Judge maps a frame's source seconds to a clock time through an anchor, scaled by the speed
 * shift, and passes over frames that are late by more than one frame length; Shown records the
 * frame actually displayed and trims the history. Press turns commands into effects the caller
 * acts on (Redraw, Decode, Restart), and playing, stepping, speed changes and restarts re-anchor
 * the clock. Draw renders the frame at the cursor and the status line.
 */
#include "terminal/SourcePlayer.h"

#include "terminal/PlayerScreen.h"

#include <algorithm>

namespace glim {
namespace {

// Lengths outside these are a jump in the source's times, not a frame.
constexpr double kShortestFrameSeconds = 0.001;
// frameLength_ learns only from forward gaps up to one second, floored at a millisecond.
constexpr double kLongestFrameSeconds = 1;

double Speed(int shift)
{
    // Speed is 2 to the shift: shift 2 plays at 4x, shift -1 at 0.5x.
    return shift >= 0 ? static_cast<double>(1 << shift) : 1.0 / static_cast<double>(1 << -shift);
}

} // namespace

SourcePlayer::Verdict SourcePlayer::Judge(double seconds, Clock::time_point now)
{
    const bool wentBack = lastJudged_ && seconds < *lastJudged_;
    // Example: last 10.00 s, now 10.04 s gives a 0.04 s frame; a 2.5 s jump leaves the old length.
    if (lastJudged_ && seconds > *lastJudged_ && seconds - *lastJudged_ <= kLongestFrameSeconds)
        frameLength_ = std::max(kShortestFrameSeconds, seconds - *lastJudged_);
    lastJudged_ = seconds;
    // The first frame, a step, and a time that goes back (a new stretch of
    // the stream) set the clock afresh.
    if (step_ || !anchorSeconds_ || wentBack) {
        AnchorAt(seconds, now);
        return Verdict::Show;
    }
    const auto length = std::chrono::duration<double>(frameLength_ / Speed(speedShift_));
    // With a 0.04 s frame at shift 1, a frame is late once now passes its due time by 0.02 s.
    const bool late = now > Due(seconds) + std::chrono::duration_cast<Clock::duration>(length);
    // A late frame is still shown once kLongestGap has passed since the last shown one, so a slow
    // terminal keeps updating.
    return late && now - lastShownAt_ < kLongestGap ? Verdict::PassOver : Verdict::Show;
}

SourcePlayer::Clock::time_point SourcePlayer::Due(double seconds) const
{
    // No anchor, or a step pending, makes every frame due at once.
    if (step_ || !anchorSeconds_)
        return Clock::time_point::min();
    // Anchor 10 s, frame 12 s, speed 2: due 1 s after anchorTime_.
    const std::chrono::duration<double> after((seconds - *anchorSeconds_) / Speed(speedShift_));
    return anchorTime_ + std::chrono::duration_cast<Clock::duration>(after);
}

void SourcePlayer::Shown(SourceFrame frame, Clock::time_point now)
{
    // Clearing step_ makes a step decode exactly one frame.
    step_ = false;
    lastShownAt_ = now;
    kept_.push_back(std::move(frame));
    // The newest frame always stays, even alone over kKeptBytes; the oldest go first, and the
    // cursor returns to the newest.
    while (kept_.size() > 1 && (kept_.size() > kKeptFrames || KeptBytes() > kKeptBytes))
        kept_.pop_front();
    cursor_ = kept_.size() - 1;
}

void SourcePlayer::ReplaceNewest(SourceFrame frame)
{
    if (kept_.empty())
        kept_.push_back(std::move(frame));
    else
        kept_.back() = std::move(frame);
}

void SourcePlayer::Restarted()
{
    // The history stays; the next Judge shows its frame and anchors afresh.
    anchorSeconds_.reset();
    lastJudged_.reset();
}

std::size_t SourcePlayer::KeptBytes() const noexcept
{
    std::size_t bytes = 0;
    // Counts only text and colour cells, not per-frame overhead.
    for (const SourceFrame& frame : kept_)
        bytes += frame.shown.text.size() +
                 (frame.shown.colours ? frame.shown.colours->cells.size() * sizeof(CellColours) : 0);
    return bytes;
}

bool SourcePlayer::WantsFrame() const noexcept
{
    return step_ || !paused_;
}

const SourceFrame* SourcePlayer::Current() const noexcept
{
    return kept_.empty() ? nullptr : &kept_[cursor_];
}

void SourcePlayer::AnchorAt(double seconds, Clock::time_point now)
{
    anchorSeconds_ = seconds;
    anchorTime_ = now;
}

SourcePlayer::Effect SourcePlayer::Press(Command command, Clock::time_point now)
{
    // Commands the controls settle themselves never reach the switch.
    if (const std::optional<Effect> settled = controls_.Settle<Effect>(command))
        return *settled;
    switch (command) {
    case Command::PlayPause:
        paused_ = !paused_;
        if (!paused_ && !kept_.empty()) {
            // Play on from the newest frame, from now.
            cursor_ = kept_.size() - 1;
            AnchorAt(kept_.back().seconds, now);
        }
        return Effect::Redraw;
    case Command::StepForward:
        paused_ = true;
        // Steps within the history first; only at the newest frame does it ask for a decode, with
        // step_ set so Judge shows it.
        if (cursor_ + 1 < kept_.size()) {
            ++cursor_;
            return Effect::Redraw;
        }
        step_ = true;
        return Effect::Decode;
    case Command::StepBack:
        paused_ = true;
        if (cursor_ == 0)
            return Effect::None;
        --cursor_;
        return Effect::Redraw;
    case Command::Restart: return Effect::Restart;
    case Command::Faster: return SetSpeed(speedShift_ + 1, now);
    case Command::Slower: return SetSpeed(speedShift_ - 1, now);
    default: return Effect::None;
    }
}

// The frame on the screen stays; the next comes after its time at the new
// speed.
SourcePlayer::Effect SourcePlayer::SetSpeed(int shift, Clock::time_point now)
{
    speedShift_ = std::clamp(shift, kSlowest, kFastest);
    // Re-anchors only an anchored clock, so an unstarted player stays unanchored.
    if (anchorSeconds_ && !kept_.empty())
        AnchorAt(kept_.back().seconds, now);
    return Effect::Redraw;
}

void SourcePlayer::Draw(ScreenImage& image, bool colours)
{
    image.Clear();
    FrameView& view = controls_.View();
    const SourceFrame* frame = Current();
    if (frame != nullptr)
        view.Draw(frame->shown.text, image, controls_.ViewRows(image),
                  colours && frame->shown.colours ? &*frame->shown.colours : nullptr);
    std::optional<std::string> status;
    if (controls_.StatusShown() && frame != nullptr) {
        // The flag tells the status that the frame shown is not the newest.
        status = StatusText(SourceStatus{frame->number, frame->seconds, speedShift_, paused_,
                                         cursor_ + 1 < kept_.size(), view.Visible()});
    }
    controls_.DrawOver(image, status, KeyHelp::Source);
}

} // namespace glim
