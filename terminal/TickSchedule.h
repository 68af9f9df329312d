// When the next frame is due. Ticks keep to absolute deadlines, one interval
// apart, so the time drawing takes does not add up. A tick that falls behind
// shows the next frame at once and goes on from there, every frame shown;
// when time is kept, it instead skips the frames whose time has passed.
#pragma once

#include <chrono>
#include <cstdint>

namespace glim {

class TickSchedule {
public:
    using Clock = std::chrono::steady_clock;
    using Interval = std::chrono::milliseconds;

    explicit TickSchedule(bool keepTime) : keepTime_(keepTime) {}

    // The first tick one interval after now.
    void Start(Clock::time_point now, Interval interval);
    // The next tick one new interval after the last one.
    void ChangeInterval(Interval interval);

    // How many frames to move on at now: 0 before the deadline, else 1, or
    // with time kept 1 more for each whole interval missed.
    int64_t FramesDue(Clock::time_point now);

    Clock::time_point Deadline() const noexcept { return next_; }
    Interval CurrentInterval() const noexcept { return interval_; }

private:
    bool keepTime_;
    Interval interval_{1};
    Clock::time_point next_{};
};

} // namespace glim
