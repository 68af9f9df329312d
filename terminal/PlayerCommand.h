// What a key asks a terminal player to do. Keys are what the terminal
// sends (KeyDecoder); commands are what the players understand; the key map
// between them is the one place that says which key does what.
#pragma once

#include "terminal/KeyDecoder.h"

namespace glim {

enum class Command {
    PlayPause,
    StepForward,
    StepBack,
    Restart,
    Faster,
    Slower,
    ToggleStatus,
    ShowHelp,
    Quit,
    PanLeft,   // a quarter of the view
    PanRight,
    PanUp,
    PanDown,
    PageUp,    // a whole view
    PageDown,
    None,      // a key that does nothing
};

// The command a key gives.
Command CommandOf(Key key) noexcept;

} // namespace glim
