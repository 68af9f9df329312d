// Where playback of a numbered sequence stands: the frame shown (0 before
// the first) among count frames, 1 to count, and the steps between them,
// which wrap from the last frame to the first and back. The window and the
// terminal step their sequences with it.
#pragma once

#include <cstdint>

namespace glim {

class FrameCursor {
public:
    FrameCursor() = default;
    FrameCursor(int32_t frame, int32_t count) noexcept : frame_(frame), count_(count) {}

    int32_t Frame() const noexcept { return frame_; }
    int32_t Count() const noexcept { return count_; }
    // A sequence listed anew: the frame shown stays, so the next step goes
    // on from it (or wraps to 1 when the new count is smaller).
    void SetCount(int32_t count) noexcept { count_ = count; }

    // Each returns the frame it moved to.
    int32_t Next() noexcept;     // the next, 1 after the last
    int32_t Previous() noexcept; // the one before, the last before 1
    int32_t Go(int32_t frame) noexcept;
    // frames on, wrapping as often as it takes. count must be at least 1.
    int32_t Forward(int64_t frames) noexcept;
    // Whether moving frames on would pass the last frame.
    bool PassesEnd(int64_t frames) const noexcept { return frame_ + frames > count_; }

private:
    int32_t frame_ = 0;
    int32_t count_ = 0;
};

} // namespace glim
