// The terminal player's state and what each command does to it: the frame
// shown, paused or playing, the interval, the status line, the key help and
// the window over a large frame. Reading frames, waiting and writing belong
// to the caller; times come in as arguments.
#pragma once

#include "terminal/PlayerCommand.h"
#include "terminal/PlayerControls.h"
#include "terminal/ScreenImage.h"
#include "terminal/TickSchedule.h"

#include "base/CellColours.h"
#include "playback/FrameCursor.h"
#include "playback/IntervalLimits.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace glim {

struct PlaySettings {
    int32_t count = 1; // frames in the sequence
    int32_t start = 1; // the frame shown first
    int interval = kDefaultInterval; // milliseconds per frame
    bool keepTime = false;
    bool once = false; // end after the last frame
};

class TerminalPlayer {
public:
    using Clock = TickSchedule::Clock;

    enum class Effect {
        None,
        Redraw,   // the same frame, drawn again
        NewFrame, // read Frame() and draw it
        Quit,
    };

    TerminalPlayer(const PlaySettings& settings, Clock::time_point now);

    Effect Press(Command command, Clock::time_point now);
    // The frames due by now: NewFrame when the frame moved on, Quit when a
    // single play has shown its last frame.
    Effect Tick(Clock::time_point now);
    // When Tick has work next; nothing while paused.
    std::optional<Clock::time_point> Deadline() const;

    int32_t Frame() const noexcept { return cursor_.Frame(); }
    bool Paused() const noexcept { return paused_; }
    int Interval() const noexcept { return static_cast<int>(schedule_.CurrentInterval().count()); }

    // The whole screen: the frame (or its window), in its colours when it
    // has them, and over it the status line and the key help when they are
    // on, in the pen's.
    void Draw(std::string_view frameText, ScreenImage& image, const ColourGrid* colours = nullptr);

private:
    Effect SetInterval(int interval);

    PlaySettings settings_;
    FrameCursor cursor_;
    bool paused_ = false;
    PlayerControls controls_;
    TickSchedule schedule_;
};

} // namespace glim
