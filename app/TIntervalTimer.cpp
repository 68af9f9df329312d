/*
 * Wraps a QTimer so that the enabled flag and the interval decide together whether it runs. Both
 * setters skip unchanged values and go through Restart, which either starts a fresh period or
 * stops the timer. Each timeout is passed on as Tick.
 */
#include "app/TIntervalTimer.h"

namespace glim {

TIntervalTimer::TIntervalTimer(QObject* parent) : QObject(parent)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TIntervalTimer::Tick);
}

void TIntervalTimer::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Restart();
}

void TIntervalTimer::SetInterval(int milliseconds)
{
    if (milliseconds == interval_)
        return;
    interval_ = milliseconds;
    // A stopped timer only stores the new interval, and the next enabling starts with it.
    if (enabled_)
        Restart();
}

void TIntervalTimer::Restart()
{
    // An interval of 0 or less never ticks (QTimer would tick continuously).
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}

} // namespace glim
