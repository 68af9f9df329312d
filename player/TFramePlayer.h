// The frame player: the window events of playback and what each does to the
// shared state and the window. It reaches the window only through
// IPlayerWindow, so it runs the same under Qt and under a test's fake.
#pragma once

#include "player/IPlayerWindow.h"
#include "player/SharedState.h"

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
    TFramePlayer(IPlayerWindow& window, SharedState& state) noexcept;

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

private:
    // Lists the folder of the chosen file as the sequence to play.
    void ListSequenceOf(const std::string& chosenPath);

    IPlayerWindow& window_;
    SharedState& state_;
};

} // namespace glim
