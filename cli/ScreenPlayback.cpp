#include "cli/ScreenPlayback.h"

#include "base/Errors.h"
#include "playback/FrameSequence.h"
#include "playback/IntervalLimits.h"
#include "playback/ShownFrame.h"
#include "terminal/PlayerCommand.h"

#include <algorithm>

#include <unistd.h>

namespace glimcli {
namespace {

// The longest wait without a look at the signals, also while paused.
constexpr auto kLongestWait = std::chrono::milliseconds(glim::kMaxInterval);

} // namespace

ScreenPlayback::ScreenPlayback(std::string folder, const glim::PlaySettings& settings, bool keys,
                               const glim::ScreenPen& pen)
    : folder_(std::move(folder)), session_(keys, true, pen.SetsColours()), player_(settings, Clock::now()),
      writer_(glim::ScreenWriter::Mode::ChangedRuns, pen), drawColours_(pen.SetsColours())
{
}

int ScreenPlayback::Run()
{
    if (const auto end = Apply(glim::TerminalPlayer::Effect::NewFrame))
        return *end;
    for (;;) {
        if (PlaySignals::StopSignal() != 0)
            return PlaySignals::StopSignal();
        if (const auto end = TakeSignals())
            return *end;
        for (const glim::Key key : TakeKeys(WaitMs(Clock::now()))) {
            if (const auto end = Apply(player_.Press(glim::CommandOf(key), Clock::now())))
                return *end;
        }
        if (const auto end = Apply(player_.Tick(Clock::now())))
            return *end;
    }
}

std::optional<int> ScreenPlayback::Apply(glim::TerminalPlayer::Effect effect)
{
    using Effect = glim::TerminalPlayer::Effect;
    switch (effect) {
    case Effect::Quit: return 0;
    case Effect::NewFrame: Load(); return Draw();
    case Effect::Redraw: return Draw();
    case Effect::None: break;
    }
    return std::nullopt;
}

// Ctrl-Z gives the terminal back until the process continues; then, as
// after a resize, the whole screen is drawn again at once.
std::optional<int> ScreenPlayback::TakeSignals()
{
    bool redraw = false;
    if (PlaySignals::TakeSuspend()) {
        session_.Suspend(signals_);
        writer_.Forget();
        redraw = true;
    }
    if (PlaySignals::TakeResize()) {
        session_.ReadSize();
        redraw = true;
    }
    return redraw ? Draw() : std::nullopt;
}

std::optional<int> ScreenPlayback::Draw()
{
    if (image_.Rows() != session_.Rows() || image_.Columns() != session_.Columns())
        image_ = glim::ScreenImage(session_.Rows(), session_.Columns());
    player_.Draw(shown_.text, image_, shown_.colours ? &*shown_.colours : nullptr);
    if (!WriteAll(STDOUT_FILENO, writer_.Update(image_)))
        return PlaySignals::WriteFailure();
    return std::nullopt;
}

// The player's tick: the frame is read afresh, and its colour file with
// it (the reader reads no more than that frame's grid can need, and only a
// file made for this text); a frame that cannot be read is skipped, as the
// window's player skips it.
void ScreenPlayback::Load()
{
    try {
        shown_ = glim::ReadShownFrame(glim::FrameFilePath(folder_, player_.Frame()), drawColours_);
    } catch (const glim::Exception&) {
    }
}

int ScreenPlayback::WaitMs(Clock::time_point now) const
{
    Clock::time_point until = player_.Deadline().value_or(now + kLongestWait);
    if (const auto flush = decoder_.Deadline())
        until = std::min(until, *flush);
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(until - now);
    return static_cast<int>(std::clamp(wait, std::chrono::milliseconds(0), kLongestWait).count());
}

std::vector<glim::Key> ScreenPlayback::TakeKeys(int timeoutMs)
{
    return decoder_.Feed(session_.ReadKeys(timeoutMs), Clock::now());
}

} // namespace glimcli
