// The terminal player for a source decoded as it plays (a video, an
// animated GIF, a picture): its frames come with their times and are shown
// when their time comes, at the speed chosen. A frame decoded after its
// time has gone by is passed over, so playback keeps to the source's clock
// instead of drifting behind it. The frames shown last are kept, a bounded
// number, to step back through. Decoding, converting, waiting and writing
// belong to the caller; times come in as arguments.
#pragma once

#include "terminal/PlayerCommand.h"
#include "terminal/PlayerControls.h"
#include "terminal/ScreenImage.h"

#include "base/CellColours.h"
#include "playback/ShownFrame.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace glim {

// One converted frame of the source: a frame as players show it, with its
// place in the source.
struct SourceFrame {
    std::int64_t number = 0;  // from 1 in the source's order
    double seconds = 0;       // from the source's start
    ShownFrame shown;
};

class SourcePlayer {
public:
    using Clock = std::chrono::steady_clock;

    // Frames kept to step back through: this many, and no more bytes than
    // kKeptBytes (the frame shown is always kept).
    static constexpr std::size_t kKeptFrames = 64;
    static constexpr std::size_t kKeptBytes = std::size_t{64} << 20;
    // However late frames come, one is shown at least this often.
    static constexpr auto kLongestGap = std::chrono::milliseconds(250);
    // A frame's length until two frames tell it: 25 frames a second.
    static constexpr double kUsualFrameSeconds = 0.04;
    static constexpr int kFastest = 3; // the speed is 2^-3 to 2^3
    static constexpr int kSlowest = -3;

    enum class Effect {
        None,
        Redraw,  // the same frames, drawn again
        Decode,  // a step on: decode the next frame and show it at once
        Restart, // play from the source's start
        Quit,
    };

    enum class Verdict { Show, PassOver };

    // A frame decoded at `seconds` into the source: passed over when its
    // time went by more than a frame's length ago, unless nothing was shown
    // for kLongestGap; else converted and shown at Due(seconds).
    Verdict Judge(double seconds, Clock::time_point now);
    // When a frame judged to be shown is due: at once for a step.
    Clock::time_point Due(double seconds) const;
    // The frame now on the screen.
    void Shown(SourceFrame frame, Clock::time_point now);
    // The newest frame again, made anew (for a screen of another size).
    void ReplaceNewest(SourceFrame frame);
    // The source starts again: its first frame is due when it comes.
    void Restarted();

    Effect Press(Command command, Clock::time_point now);

    // Whether the caller should decode on: playing at the newest frame, or
    // a step asked for one.
    bool WantsFrame() const noexcept;
    bool Paused() const noexcept { return paused_; }
    const SourceFrame* Current() const noexcept;

    // The frame shown (or stepped back to) with its colours when colours
    // are drawn, and over it the status line and the key help when on.
    void Draw(ScreenImage& image, bool colours);

private:
    Effect SetSpeed(int shift, Clock::time_point now);
    void AnchorAt(double seconds, Clock::time_point now);
    std::size_t KeptBytes() const noexcept;

    std::deque<SourceFrame> kept_;
    std::size_t cursor_ = 0; // kept_'s frame shown
    bool paused_ = false;
    bool step_ = false;
    PlayerControls controls_;
    int speedShift_ = 0;
    // Frame time anchorSeconds_ is due at anchorTime_; none before the first
    // frame and after a restart.
    std::optional<double> anchorSeconds_;
    Clock::time_point anchorTime_{};
    std::optional<double> lastJudged_;
    double frameLength_ = kUsualFrameSeconds;
    Clock::time_point lastShownAt_{};
};

} // namespace glim
