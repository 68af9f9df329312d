// What only the window can do for the frame player: show a frame and the
// caption, size the slider, run the timer, and open its dialogs. Frames and
// folders are the player's own business (SequencePlayback, the frame list).
// The real window implements it with Qt; tests implement it with a fake.
#pragma once

#include "base/CellColours.h"
#include "player/TFontSpec.h"

#include <optional>
#include <string>

namespace glim {

class IPlayerWindow {
public:
    virtual ~IPlayerWindow() = default;

    // Label1: a frame's text, in its cells' colours when it has them.
    virtual void ShowFrame(const std::string& frameText, std::optional<ColourGrid> colours) = 0;
    virtual TFontSpec LabelFont() const = 0;
    virtual void SetLabelFont(const TFontSpec& font) = 0;
    // the window
    virtual void SetCaption(const std::string& caption) = 0;
    virtual int OuterWidth() const = 0;
    // TrackBar1
    virtual int TrackBarPosition() const = 0;
    virtual void SetTrackBarWidth(int width) = 0;
    virtual void SetTrackBarHint(const std::string& hint) = 0;
    // tmr1: a new interval on a running timer restarts the period; the same
    // value, or the same enabled state, does nothing.
    virtual bool TimerEnabled() const = 0;
    virtual void SetTimerEnabled(bool enabled) = 0;
    virtual void SetTimerInterval(int milliseconds) = 0;
    // dlgOpen1: the chosen file's full path, or nothing when cancelled.
    virtual std::optional<std::string> ExecuteOpenDialog() = 0;
    // dlgFont1: opens on `initial`; the chosen font, or nothing when cancelled.
    virtual std::optional<TFontSpec> ExecuteFontDialog(const TFontSpec& initial) = 0;
};

} // namespace glim
