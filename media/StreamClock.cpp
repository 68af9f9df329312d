/*
 * Makes stream times one clock from the first frame, moving later frames forward whenever a time
 * goes back.
 */
#include "media/StreamClock.h"

namespace glim::media {

std::optional<double> StreamClock::Next(std::optional<double> streamSeconds, std::optional<double> length)
{
    if (!streamSeconds)
        return std::nullopt;
    double seconds = *streamSeconds + shift_;
    // For example, last 10.0, length 0.04, next 0.0: the shift grows by 10.04, so this frame falls
    // at 10.04.
    if (last_ && seconds < *last_) {
        const double follows = *last_ + lastLength_;
        shift_ += follows - seconds;
        seconds = follows;
    }
    first_ = first_.value_or(seconds);
    last_ = seconds;
    lastLength_ = length.value_or(0);
    return seconds - *first_;
}

} // namespace glim::media
