#include "cli/ScreenPlayback.h"

#include "base/Errors.h"
#include "playback/FrameSequence.h"
#include "playback/ShownFrame.h"

namespace glimcli {

ScreenPlayback::ScreenPlayback(std::string folder, const glim::PlaySettings& settings, bool keys,
                               const glim::ScreenPen& pen)
    : folder_(std::move(folder)), screen_(keys, pen), player_(settings, Clock::now())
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
        for (const glim::Command command : screen_.Commands(WaitMs(Clock::now()))) {
            if (const auto end = Apply(player_.Press(command, Clock::now())))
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

// After Ctrl-Z and after a resize the whole screen is drawn again at once.
std::optional<int> ScreenPlayback::TakeSignals()
{
    return screen_.TakeSignals().redraw ? Draw() : std::nullopt;
}

std::optional<int> ScreenPlayback::Draw()
{
    return screen_.Show([this](glim::ScreenImage& image) {
        player_.Draw(shown_.text, image, shown_.colours ? &*shown_.colours : nullptr);
    });
}

// The player's tick: the frame is read afresh, and its colour file with
// it (the reader reads no more than that frame's grid can need, and only a
// file made for this text); a frame that cannot be read is skipped, as the
// window's player skips it.
void ScreenPlayback::Load()
{
    try {
        shown_ = glim::ReadShownFrame(glim::FrameFilePath(folder_, player_.Frame()), screen_.DrawsColours());
    } catch (const glim::Exception&) {
    }
}

int ScreenPlayback::WaitMs(Clock::time_point now) const
{
    return screen_.WaitMs(now, player_.Deadline().value_or(now + PlayScreen::kLongestWait));
}

} // namespace glimcli
