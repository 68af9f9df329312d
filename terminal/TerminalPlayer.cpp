#include "terminal/TerminalPlayer.h"

#include "terminal/PlayerScreen.h"

#include "player/FrameSequence.h"
#include "player/IntervalLimits.h"

#include <algorithm>

namespace glim {
namespace {

constexpr int kSpeedFactor = 2;

int32_t PreviousFrame(int32_t frame, int32_t count)
{
    return frame <= 1 ? count : frame - 1;
}

} // namespace

TerminalPlayer::TerminalPlayer(const PlaySettings& settings, Clock::time_point now)
    : settings_(settings), frame_(std::clamp(settings.start, 1, std::max(1, settings.count))),
      schedule_(settings.keepTime)
{
    schedule_.Start(now, TickSchedule::Interval(std::clamp(settings.interval, kMinInterval, kMaxInterval)));
}

TerminalPlayer::Effect TerminalPlayer::Press(Key key, Clock::time_point now)
{
    if (key == Key::Quit)
        return Effect::Quit;
    if (help_) {
        help_ = false; // any other key only closes the help
        return Effect::Redraw;
    }
    switch (key) {
    case Key::Space:
        paused_ = !paused_;
        if (!paused_)
            schedule_.Start(now, schedule_.CurrentInterval());
        return Effect::Redraw;
    case Key::Right:
        paused_ = true;
        return Step(NextFrameIndex(frame_, settings_.count));
    case Key::Left:
        paused_ = true;
        return Step(PreviousFrame(frame_, settings_.count));
    case Key::Home:
        schedule_.Start(now, schedule_.CurrentInterval());
        return Step(1);
    case Key::Plus: return SetInterval(Interval() / kSpeedFactor);
    case Key::Minus: return SetInterval(Interval() * kSpeedFactor);
    case Key::Info:
        status_ = !status_;
        return Effect::Redraw;
    case Key::Help:
        help_ = true;
        return Effect::Redraw;
    case Key::Other: return Effect::None;
    default: return Pan(key);
    }
}

TerminalPlayer::Effect TerminalPlayer::Step(int32_t frame)
{
    frame_ = frame;
    return Effect::NewFrame;
}

TerminalPlayer::Effect TerminalPlayer::SetInterval(int interval)
{
    schedule_.ChangeInterval(TickSchedule::Interval(std::clamp(interval, kMinInterval, kMaxInterval)));
    return Effect::Redraw;
}

TerminalPlayer::Effect TerminalPlayer::Pan(Key key)
{
    return view_.PanByKey(key) ? Effect::Redraw : Effect::None;
}

TerminalPlayer::Effect TerminalPlayer::Tick(Clock::time_point now)
{
    if (paused_)
        return Effect::None;
    const int64_t due = schedule_.FramesDue(now);
    if (due == 0)
        return Effect::None;
    const int64_t count = settings_.count;
    const int64_t moved = frame_ + due;
    if (settings_.once && moved > count)
        return Effect::Quit;
    return Step(static_cast<int32_t>((moved - 1) % count + 1));
}

std::optional<TerminalPlayer::Clock::time_point> TerminalPlayer::Deadline() const
{
    if (paused_)
        return std::nullopt;
    return schedule_.Deadline();
}

void TerminalPlayer::Draw(std::string_view frameText, ScreenImage& image, const ColourGrid* colours)
{
    image.Clear();
    const int viewRows = status_ ? image.Rows() - 1 : image.Rows();
    view_.Draw(frameText, image, viewRows, colours);
    if (status_ && image.Rows() > 0)
        DrawStatusLine(image, {frame_, settings_.count, Interval(), paused_, view_.Visible()});
    if (help_)
        DrawKeyHelp(image);
}

} // namespace glim
