/*
 * Sorts a command for either terminal player in a fixed order: Quit first, then the help's claim
 * on every other command, then the status and help toggles and panning; the rest goes back to the
 * player. DrawOver paints the status line and help over a drawn frame.
 */
#include "terminal/PlayerControls.h"

namespace glim {

PlayerControls::Outcome PlayerControls::Take(Command command)
{
    if (command == Command::Quit)
        return Outcome::Quit;
    if (help_) {
        help_ = false; // any other command only closes the help
        return Outcome::Redraw;
    }
    switch (command) {
    case Command::ToggleStatus:
        status_ = !status_;
        return Outcome::Redraw;
    case Command::ShowHelp:
        help_ = true;
        return Outcome::Redraw;
    case Command::None: return Outcome::None;
    case Command::PlayPause:
    case Command::StepForward:
    case Command::StepBack:
    case Command::Restart:
    case Command::Faster:
    case Command::Slower: return Outcome::PlayersOwn;
    // Only the pan and page commands are left here; PanBy says false for anything else, which
    // becomes None.
    default: return view_.PanBy(command) ? Outcome::Redraw : Outcome::None;
    }
}

void PlayerControls::DrawOver(ScreenImage& image, const std::optional<std::string>& statusText, KeyHelp help) const
{
    if (status_ && statusText && image.Rows() > 0)
        DrawStatusLine(image, *statusText);
    if (help_)
        DrawKeyHelp(image, help);
}

} // namespace glim
