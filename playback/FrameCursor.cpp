/*
 * Steps a frame number through 1..count, wrapping at both ends; each move stores its result
 * through Go.
 */
#include "playback/FrameCursor.h"

#include "playback/FrameSequence.h"

namespace glim {

int32_t FrameCursor::Next() noexcept
{
    return Go(NextFrameIndex(frame_, count_));
}

int32_t FrameCursor::Previous() noexcept
{
    return Go(frame_ <= 1 ? count_ : frame_ - 1);
}

int32_t FrameCursor::Go(int32_t frame) noexcept
{
    frame_ = frame;
    return frame_;
}

int32_t FrameCursor::Forward(int64_t frames) noexcept
{
    const int64_t moved = frame_ + frames;
    // Frame 4 of 5, moved 3 on: (7 − 1) % 5 + 1 = 2.
    return Go(static_cast<int32_t>((moved - 1) % count_ + 1));
}

} // namespace glim
