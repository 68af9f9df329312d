// What the player and the batch run ask of the window (IPlayerWindow and
// IBatchWindow), served on the window's components. The form keeps it as a
// private part, so these services are no part of the form's own surface.
#pragma once

#include "base/CellColours.h"
#include "batch/IBatchWindow.h"
#include "player/IPlayerWindow.h"

#include <optional>
#include <string>

class QLabel;
class QSlider;
class QWidget;

namespace glim {

class IDialogProvider;
class TFontDialog;
class TFrameLabel;
class TIntervalTimer;
class TOpenDialog;

// Label1's font and colour as one description, read and set. The form sets
// the start font with it while it makes its components.
TFontSpec FontSpecOf(const TFrameLabel& label);
void ApplyFontSpec(TFrameLabel& label, const TFontSpec& font);

// The parts the services act on. The form owns them all and makes its
// widgets only after the services exist, so it hands them over in one go.
struct TServedParts {
    QWidget* window = nullptr;
    IDialogProvider* dialogs = nullptr;
    TIntervalTimer* tmr1 = nullptr;
    TFrameLabel* Label1 = nullptr;
    QSlider* TrackBar1 = nullptr;
    QLabel* stat1Panel = nullptr;
    TOpenDialog* dlgOpen1 = nullptr;
    TOpenDialog* dlgOpenPic1 = nullptr;
    TFontDialog* dlgFont1 = nullptr;
};

class TWindowServices final : public IPlayerWindow, public IBatchWindow {
public:
    // Before the first service is asked for.
    void Attach(const TServedParts& parts) noexcept { parts_ = parts; }

    // Of the player.
    void ShowFrame(const std::string& frameText, std::optional<ColourGrid> colours) override;
    TFontSpec LabelFont() const override;
    void SetLabelFont(const TFontSpec& font) override;
    void SetCaption(const std::string& caption) override;
    int OuterWidth() const override;
    int TrackBarPosition() const override;
    void SetTrackBarWidth(int width) override;
    void SetTrackBarHint(const std::string& hint) override;
    bool TimerEnabled() const override;
    void SetTimerEnabled(bool enabled) override;
    void SetTimerInterval(int milliseconds) override;
    std::optional<std::string> ExecuteOpenDialog() override;
    std::optional<TFontSpec> ExecuteFontDialog(const TFontSpec& initial) override;

    // Of the batch run (caption and timer as above).
    std::optional<std::string> ExecuteOpenPictureDialog() override;
    void ProcessMessages() override;
    void SetStatusText(const std::string& text) override;

private:
    // The chosen file's full path in the file system's encoding, or nothing;
    // the dialog remembers the choice for its next opening.
    std::optional<std::string> ExecuteFileDialog(TOpenDialog& dialog);

    TServedParts parts_;
};

} // namespace glim
