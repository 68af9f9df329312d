#include "terminal/TerminalPlayer.h"

#include "terminal/PlayerScreen.h"

#include <algorithm>

namespace glim {
namespace {

constexpr int kSpeedFactor = 2;

} // namespace

TerminalPlayer::TerminalPlayer(const PlaySettings& settings, Clock::time_point now)
    : settings_(settings), cursor_(std::clamp(settings.start, 1, std::max(1, settings.count)), settings.count),
      schedule_(settings.keepTime)
{
    schedule_.Start(now, TickSchedule::Interval(ClampedInterval(settings.interval)));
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
        cursor_.Next();
        return Effect::NewFrame;
    case Key::Left:
        paused_ = true;
        cursor_.Previous();
        return Effect::NewFrame;
    case Key::Home:
        schedule_.Start(now, schedule_.CurrentInterval());
        cursor_.Go(1);
        return Effect::NewFrame;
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

TerminalPlayer::Effect TerminalPlayer::SetInterval(int interval)
{
    schedule_.ChangeInterval(TickSchedule::Interval(ClampedInterval(interval)));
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
    if (settings_.once && cursor_.PassesEnd(due))
        return Effect::Quit;
    cursor_.Forward(due);
    return Effect::NewFrame;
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
        DrawStatusLine(image, {cursor_.Frame(), cursor_.Count(), Interval(), paused_, view_.Visible()});
    if (help_)
        DrawKeyHelp(image);
}

} // namespace glim
