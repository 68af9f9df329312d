// What the frame player needs of its window. The real window implements it
// with Qt; tests implement it with a fake.
#pragma once

#include "player/TFontSpec.h"

#include <cstdint>
#include <optional>
#include <string>

namespace glim {

class IPlayerWindow {
public:
    virtual ~IPlayerWindow() = default;

    // Label1
    virtual void SetLabelText(const std::string& frameText) = 0;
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
    // fllst1 ("*.frm"): list a folder (enters it; may throw EInOutError) and count.
    virtual void ListFrameFolder(const std::string& folder) = 0;
    virtual int32_t FrameListCount() const = 0;
    // Reads a frame file by full path (may throw).
    virtual std::string ReadFrame(const std::string& path) = 0;
};

} // namespace glim
