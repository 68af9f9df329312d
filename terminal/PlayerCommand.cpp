/*
 * Maps each decoded key to the player command it gives: Shift with an arrow pans, the page keys
 * page, and both q and Ctrl-C quit.
 */
#include "terminal/PlayerCommand.h"

namespace glim {

Command CommandOf(Key key) noexcept
{
    switch (key) {
    case Key::Space: return Command::PlayPause;
    case Key::Right: return Command::StepForward;
    case Key::Left: return Command::StepBack;
    case Key::Home: return Command::Restart;
    case Key::Plus: return Command::Faster;
    case Key::Minus: return Command::Slower;
    case Key::I: return Command::ToggleStatus;
    case Key::QuestionMark: return Command::ShowHelp;
    case Key::Q:
    case Key::CtrlC: return Command::Quit;
    case Key::ShiftLeft: return Command::PanLeft;
    case Key::ShiftRight: return Command::PanRight;
    case Key::ShiftUp: return Command::PanUp;
    case Key::ShiftDown: return Command::PanDown;
    case Key::PageUp: return Command::PageUp;
    case Key::PageDown: return Command::PageDown;
    // Other, and any value the switch does not name, leaves the switch and ends as None, a key
    // that does nothing.
    case Key::Other: break;
    }
    return Command::None;
}

} // namespace glim
