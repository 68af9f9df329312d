/*
 * Keeps the next absolute deadline and counts the frames due against it.
 */
#include "terminal/TickSchedule.h"

#include <algorithm>

namespace glim {

void TickSchedule::Start(Clock::time_point now, Interval interval)
{
    interval_ = interval;
    next_ = now + interval_;
}

void TickSchedule::ChangeInterval(Interval interval)
{
    next_ += interval - interval_;
    interval_ = interval;
}

int64_t TickSchedule::FramesDue(Clock::time_point now)
{
    if (now < next_)
        return 0;
    if (!keepTime_) {
        // If even the next deadline is behind, it becomes now, so the following call is due at
        // once.
        next_ = std::max(next_ + interval_, now);
        return 1;
    }
    // With a 40 ms interval and now 100 ms past the deadline: 2 missed, 3 returned, next deadline
    // 20 ms after now.
    const int64_t missed = (now - next_) / interval_;
    next_ += interval_ * (missed + 1);
    return missed + 1;
}

} // namespace glim
