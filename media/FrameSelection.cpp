#include "media/FrameSelection.h"

#include <cmath>

namespace glim::media {

namespace {

// Timestamps are exact fractions but come here as doubles: a frame at
// 0.2 s in slots of 0.2 s must fall in slot 1, not in slot 0 by a rounding.
constexpr double kSlotTolerance = 1e-6;
// The same for the ends of the stretch, in seconds.
constexpr double kTimeTolerance = 1e-6;

} // namespace

FrameSelection::FrameSelection(const MediaRunOptions& options) : options_(options) {}

bool FrameSelection::KeepsAll() const noexcept
{
    return options_.fps <= 0 && options_.start <= 0 && !options_.duration;
}

FrameChoice FrameSelection::Next(std::optional<double> seconds)
{
    const double at = seconds.value_or(last_);
    last_ = at;
    const double since = at - options_.start;
    if (since < -kTimeTolerance)
        return FrameChoice::Skip;
    if (options_.duration && since >= *options_.duration - kTimeTolerance)
        return FrameChoice::Stop;
    if (options_.fps <= 0)
        return FrameChoice::Keep;
    const auto slot = static_cast<std::int64_t>(std::floor(since * options_.fps + kSlotTolerance));
    if (lastSlot_ && slot <= *lastSlot_)
        return FrameChoice::Skip;
    lastSlot_ = slot;
    return FrameChoice::Keep;
}

} // namespace glim::media
