// Playback on a terminal's screen: the loop that waits for the next tick or
// a key, reads frames afresh and writes what changed on the screen. What
// keys and ticks do is the TerminalPlayer's; this class only does the
// reading, waiting and writing. A frame with a colour file of its own
// beside it shows in its colours, unless the terminal's own colours are
// asked for: then no colour file is read.
#pragma once

#include "cli/PlayScreen.h"

#include "playback/ShownFrame.h"

#include "terminal/ScreenPen.h"
#include "terminal/TerminalPlayer.h"

#include <optional>
#include <string>

namespace glimcli {

class ScreenPlayback {
public:
    // keys: standard input is a terminal to read keys from; pen: the
    // colours the screen is drawn in.
    ScreenPlayback(std::string folder, const glim::PlaySettings& settings, bool keys, const glim::ScreenPen& pen);

    // 0 when playback ended normally, the signal number when a signal ended
    // it, -1 when writing failed (errno tells why).
    int Run();

private:
    using Clock = glim::TerminalPlayer::Clock;

    // Nothing while playback goes on, else how it ends (as Run).
    std::optional<int> Apply(glim::TerminalPlayer::Effect effect);
    std::optional<int> TakeSignals();
    std::optional<int> Draw();
    void Load();
    int WaitMs(Clock::time_point now) const;

    std::string folder_;
    PlayScreen screen_;
    glim::TerminalPlayer player_;
    // The frame shown, with its colours from its colour file; kept when the
    // next cannot be read.
    glim::ShownFrame shown_;
};

} // namespace glimcli
