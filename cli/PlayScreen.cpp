/*
 * The play loop's terminal work: noted signals reset the session and writer, the decoder's
 * pending-sequence deadline shortens each wait, read bytes become commands, and each frame is
 * drawn into an image sized to the session before the writer sends only what changed.
 */
#include "cli/PlayScreen.h"

#include <algorithm>

namespace glimcli {

PlayScreen::PlayScreen(bool keys, const glim::ScreenPen& pen, int keyFd)
    : session_(keys, true, pen.SetsColours(), keyFd), writer_(glim::ScreenWriter::Mode::ChangedRuns, pen),
      drawColours_(pen.SetsColours())
{
}

PlayScreen::Signals PlayScreen::TakeSignals()
{
    Signals taken;
    if (PlaySignals::TakeSuspend()) {
        session_.Suspend(signals_);
        // Suspend gave the terminal back and took it again, so what the writer last sent is no
        // longer on the screen.
        writer_.Forget();
        taken.redraw = true;
    }
    if (PlaySignals::TakeResize()) {
        session_.ReadSize();
        taken.resized = true;
        taken.redraw = true;
    }
    return taken;
}

int PlayScreen::WaitMs(Clock::time_point now, Clock::time_point until) const
{
    if (const auto flush = decoder_.Deadline())
        until = std::min(until, *flush);
    // Rounded up, then clamped: 2.3 ms left waits 3, a passed deadline waits 0, anything beyond
    // kLongestWait waits kLongestWait.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(until - now);
    return static_cast<int>(std::clamp(wait, std::chrono::milliseconds(0), kLongestWait).count());
}

std::vector<glim::Command> PlayScreen::Commands(int timeoutMs)
{
    std::vector<glim::Command> commands;
    for (const glim::Key key : decoder_.Feed(session_.ReadKeys(timeoutMs), Clock::now()))
        commands.push_back(glim::CommandOf(key));
    return commands;
}

void PlayScreen::FitImage()
{
    if (image_.Rows() != session_.Rows() || image_.Columns() != session_.Columns())
        image_ = glim::ScreenImage(session_.Rows(), session_.Columns());
}

std::optional<int> PlayScreen::Write()
{
    if (!WriteAll(STDOUT_FILENO, writer_.Update(image_)))
        return PlaySignals::WriteFailure();
    return std::nullopt;
}

} // namespace glimcli
