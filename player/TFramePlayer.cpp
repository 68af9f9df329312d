#include "player/TFramePlayer.h"

#include "base/Paths.h"
#include "frames/TFileList.h"
#include "player/FrameSequence.h"

#include <string>

namespace glim {

TFramePlayer::TFramePlayer(IPlayerWindow& window, SharedState& state) noexcept
    : window_(window), state_(state)
{
}

void TFramePlayer::tmr1Timer()
{
    if (state_.FrameCount <= 0) {
        window_.SetTimerEnabled(false);
        return;
    }
    // The number moves on before the read, so a frame that fails to read is
    // skipped rather than retried forever.
    state_.FrameIndex = NextFrameIndex(state_.FrameIndex, state_.FrameCount);
    const std::string text = window_.ReadFrame(FrameFilePath(state_.FrameDir, state_.FrameIndex));
    window_.SetLabelText(text);
    FitTrackBar();
    window_.SetCaption(std::string(kFrameCaptionPrefix) + std::to_string(state_.FrameIndex));
}

void TFramePlayer::FitTrackBar()
{
    window_.SetTrackBarWidth(window_.OuterWidth() - kTrackBarMargin);
}

void TFramePlayer::Open1Click()
{
    if (const auto chosen = window_.ExecuteOpenDialog())
        ListSequenceOf(*chosen);
    // Also after a cancel: the user asked for playback either way.
    window_.SetTimerEnabled(true);
}

void TFramePlayer::OpenPath(const std::string& chosenPath)
{
    ListSequenceOf(chosenPath);
    window_.SetTimerEnabled(true);
}

void TFramePlayer::ListSequenceOf(const std::string& chosenPath)
{
    state_.FrameDir = FolderOfFile(chosenPath);
    window_.ListFrameFolder(state_.FrameDir);
    state_.FrameCount = window_.FrameListCount();
}

void TFramePlayer::TrackBar1Change()
{
    const int position = window_.TrackBarPosition();
    window_.SetTimerInterval(position);
    window_.SetTrackBarHint(std::string(kTimerHintPrefix) + std::to_string(position));
}

void TFramePlayer::Stop1Click()
{
    window_.SetTimerEnabled(!window_.TimerEnabled());
}

void TFramePlayer::Fonts1Click()
{
    // The dialog always opens on the label's current font.
    if (const auto chosen = window_.ExecuteFontDialog(window_.LabelFont()))
        window_.SetLabelFont(*chosen);
}

} // namespace glim
