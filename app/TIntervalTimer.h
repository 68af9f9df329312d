// tmr1: an interval timer with an enabled flag. Enabling it, or giving a
// running timer a new interval, restarts the period; setting either to the
// value it already has does nothing (QTimer would restart). Precise, so that
// an interval of 1 ms ticks every millisecond.
#pragma once

#include "playback/IntervalLimits.h"

#include <QObject>
#include <QTimer>

namespace glim {

class TIntervalTimer : public QObject {
    Q_OBJECT
public:
    explicit TIntervalTimer(QObject* parent = nullptr);

    bool Enabled() const noexcept { return enabled_; }
    void SetEnabled(bool enabled);
    int Interval() const noexcept { return interval_; }
    void SetInterval(int milliseconds);

    // Time to the next tick in milliseconds, -1 while stopped.
    int RemainingTime() const { return timer_.remainingTime(); }
    Qt::TimerType TimerType() const { return timer_.timerType(); }

signals:
    void Tick();

private:
    void Restart();

    QTimer timer_;
    bool enabled_ = false;
    int interval_ = kDefaultInterval;
};

} // namespace glim
