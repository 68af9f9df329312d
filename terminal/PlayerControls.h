// What both terminal players do alike with a command: q quits, even over
// the key help; any other command while the help shows only closes it; the
// status line and the help are toggled and opened, and the window over a
// large frame is panned. The rest (pause, steps, speed) is each player's.
#pragma once

#include "terminal/FrameView.h"
#include "terminal/PlayerCommand.h"
#include "terminal/PlayerScreen.h"
#include "terminal/ScreenImage.h"

#include <optional>
#include <string>

namespace glim {

class PlayerControls {
public:
    enum class Outcome {
        Quit,
        Redraw,
        None,
        PlayersOwn, // a command the player itself carries out
    };

    Outcome Take(Command command);
    // Take, told as a player's Effect (one with Quit, Redraw and None):
    // nothing when the command is the player's own to carry out.
    template <class Effect>
    std::optional<Effect> Settle(Command command);

    bool StatusShown() const noexcept { return status_; }
    FrameView& View() noexcept { return view_; }
    const FrameView& View() const noexcept { return view_; }

    // The rows the frame may take: all but the status line's while it shows.
    int ViewRows(const ScreenImage& image) const noexcept { return status_ ? image.Rows() - 1 : image.Rows(); }
    // Over a frame drawn: the status text, when given, on the status line
    // when it shows and there is a row for it, then the key help when open.
    void DrawOver(ScreenImage& image, const std::optional<std::string>& statusText, KeyHelp help) const;

private:
    bool status_ = false;
    bool help_ = false;
    FrameView view_;
};

template <class Effect>
std::optional<Effect> PlayerControls::Settle(Command command)
{
    switch (Take(command)) {
    case Outcome::Quit: return Effect::Quit;
    case Outcome::Redraw: return Effect::Redraw;
    case Outcome::None: return Effect::None;
    case Outcome::PlayersOwn: break;
    }
    return std::nullopt;
}

} // namespace glim
