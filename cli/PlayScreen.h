// The terminal a play loop runs on: the session (keys without echo, the
// alternate screen), the keys it reads as player commands, the screen image
// whose changes it writes, and the signals that pause playback or resize
// the screen. Both terminal loops, a folder's (ScreenPlayback) and a
// source's (SourcePlayback), wait, read keys, take the signals and draw
// through it; what they decide with is theirs.
#pragma once

#include "cli/TerminalSession.h"

#include "playback/IntervalLimits.h"
#include "terminal/KeyDecoder.h"
#include "terminal/PlayerCommand.h"
#include "terminal/ScreenImage.h"
#include "terminal/ScreenPen.h"
#include "terminal/ScreenWriter.h"

#include <chrono>
#include <optional>
#include <vector>

#include <unistd.h>

namespace glimcli {

class PlayScreen {
public:
    using Clock = glim::KeyDecoder::Clock;

    // keys: read keys from keyFd (a terminal); pen: the colours the screen
    // is drawn in.
    PlayScreen(bool keys, const glim::ScreenPen& pen, int keyFd = STDIN_FILENO);

    // What the signals since the last look ask of the loop.
    struct Signals {
        bool resized = false; // the screen has a new size, read already
        bool redraw = false;  // the whole screen is to be drawn again
    };
    // Ctrl-Z gives the terminal back until the process continues, and a
    // resize reads the new size; after either, the whole screen is drawn
    // again.
    Signals TakeSignals();

    // The milliseconds to wait for keys from now: until `until`, or until
    // keys waiting for the rest of a sequence are due as keys of their own,
    // never longer than kLongestWait, so signals are looked at often enough.
    int WaitMs(Clock::time_point now, Clock::time_point until) const;
    // The commands of the keys that come within timeoutMs.
    std::vector<glim::Command> Commands(int timeoutMs);

    // Lays the screen out at the terminal's size with draw(image) and writes
    // what changed: nothing, or how playback ends when writing failed (as
    // PlaySignals::WriteFailure).
    template <class Draw>
    std::optional<int> Show(Draw&& draw)
    {
        FitImage();
        draw(image_);
        return Write();
    }

    const TerminalSession& Session() const noexcept { return session_; }
    // The pen sends colour codes, so a frame's own colours are drawn.
    bool DrawsColours() const noexcept { return drawColours_; }

    // The longest wait without a look at the signals, also while paused.
    static constexpr auto kLongestWait = std::chrono::milliseconds(glim::kMaxInterval);

private:
    void FitImage();
    std::optional<int> Write();

    PlaySignals signals_;
    TerminalSession session_;
    glim::KeyDecoder decoder_;
    glim::ScreenWriter writer_;
    glim::ScreenImage image_;
    bool drawColours_;
};

} // namespace glimcli
