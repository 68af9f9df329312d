/*
 * Turns window events into playback steps. Opening lists a folder and starts the timer. Each tick
 * advances SequencePlayback and pushes the text, the slider width and the caption to the window.
 * The slider sets the tick interval directly.
 */
#include "player/TFramePlayer.h"

#include "base/Paths.h"

#include <string>

namespace glim {

TFramePlayer::TFramePlayer(IPlayerWindow& window, TFileList& frameList) noexcept
    : window_(window), frameList_(frameList)
{
}

void TFramePlayer::tmr1Timer()
{
    // With a count of 0 there is nothing to read, so the timer switches itself off until a
    // sequence is opened.
    if (!sequence_.HasFrames()) {
        window_.SetTimerEnabled(false);
        return;
    }
    ShownFrame frame = sequence_.Advance();
    window_.ShowFrame(frame.text, std::move(frame.colours));
    FitTrackBar();
    window_.SetCaption(std::string(kFrameCaptionPrefix) + std::to_string(sequence_.Frame()));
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
    // The folder is set before listing and the count after it, so if ListFolder throws, the new
    // folder keeps the old count.
    sequence_.SetFolder(FolderOfFile(chosenPath));
    frameList_.ListFolder(sequence_.Folder());
    sequence_.SetCount(frameList_.Count());
}

void TFramePlayer::TrackBar1Change()
{
    const int position = window_.TrackBarPosition();
    // The slider position goes to the timer unchanged, as its interval in milliseconds.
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
