// The frame player: the window events of playback and what each does to the
// sequence played and the window. The sequence (its folder, count and frame,
// and reading a frame) is playback's core, SequencePlayback; the folder is
// listed with the window's frame list (fllst1, which enters it). It reaches
// the widgets only through IPlayerWindow, so it runs the same under Qt and
// under a test's fake.
#pragma once

#include "frames/TFileList.h"
#include "playback/SequencePlayback.h"
#include "player/IPlayerWindow.h"

#include <string>
#include <string_view>

namespace glim {

// The window caption while a sequence plays: this, then the frame number.
inline constexpr std::string_view kFrameCaptionPrefix = "Zarnop : Glimtrace - Frame : ";
// The slider's hint once it has been moved: this, then the position.
inline constexpr std::string_view kTimerHintPrefix = "Timer Interval : ";
// After each shown frame, and whenever the window is resized, the slider is
// this much narrower than the window.
inline constexpr int kTrackBarMargin = 30;

class TFramePlayer {
public:
    // frameList is the window's fllst1 (mask "*.frm"); both outlive the player.
    TFramePlayer(IPlayerWindow& window, TFileList& frameList) noexcept;

    // Each may throw; the window's error guard discards what escapes, and
    // whatever an operation did before the failing step stays done.
    void tmr1Timer();        // a tick: advance, read, show
    void Open1Click();       // open a sequence, then run the timer
    // Open Frame with chosenPath already chosen (a drop, the command line).
    void OpenPath(const std::string& chosenPath);
    void TrackBar1Change();  // the slider sets the interval
    void Stop1Click();       // start or stop the timer
    void Fonts1Click();      // let the user pick the display font
    // Sizes the slider to the window's outer width less kTrackBarMargin.
    void FitTrackBar();

    // The sequence opened last and the frame it stands at.
    const SequencePlayback& Sequence() const noexcept { return sequence_; }

private:
    // Lists the folder of the chosen file as the sequence to play.
    void ListSequenceOf(const std::string& chosenPath);

    IPlayerWindow& window_;
    TFileList& frameList_;
    SequencePlayback sequence_;
};

} // namespace glim
