// The time between two frames, in milliseconds: what the slider and the
// command line allow, and where playback starts.
#pragma once

namespace glim {

inline constexpr int kMinInterval = 1;
inline constexpr int kDefaultInterval = 50;
inline constexpr int kMaxInterval = 1000;

// interval within kMinInterval..kMaxInterval.
constexpr int ClampedInterval(int interval) noexcept
{
    return interval < kMinInterval ? kMinInterval : interval > kMaxInterval ? kMaxInterval : interval;
}

} // namespace glim
