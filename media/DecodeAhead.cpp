/*
 * Starts a producer thread that keeps a queue of at most depth decoded frames filled, while Next
 * takes them in order. Both sides wait on one condition variable under one mutex. A decoding
 * exception is kept and rethrown by Next only after the queued frames are taken.
 */
#include "media/DecodeAhead.h"

#include "base/OutOfMemory.h"

namespace glim::media {

DecodeAhead::DecodeAhead(MediaInput& input, std::size_t depth)
    : input_(input), depth_(depth), thread_(&DecodeAhead::Decode, this)
{
}

DecodeAhead::~DecodeAhead()
{
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

bool DecodeAhead::WaitForRoom()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stop_ || frames_.size() < depth_; });
    return !stop_;
}

void DecodeAhead::Decode()
{
    try {
        while (WaitForRoom()) {
            FrameHandle frame(av_frame_alloc());
            if (!frame)
                ThrowOutOfMemory();
            // Decoded outside the lock, so Next can take queued frames meanwhile.
            const bool decoded = input_.NextFrame(*frame);
            const std::lock_guard lock(mutex_);
            if (!decoded) {
                ended_ = true;
                break;
            }
            frames_.push_back(std::move(frame));
            changed_.notify_all();
        }
    } catch (...) {
        const std::lock_guard lock(mutex_);
        error_ = std::current_exception();
        ended_ = true;
    }
    changed_.notify_all();
}

bool DecodeAhead::Next(AVFrame& frame)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !frames_.empty() || ended_; });
    if (frames_.empty()) {
        if (error_)
            std::rethrow_exception(error_);
        return false;
    }
    av_frame_unref(&frame);
    av_frame_move_ref(&frame, frames_.front().get());
    frames_.pop_front();
    // Unlocked before notifying, so the woken decoder need not wait for this mutex.
    lock.unlock();
    changed_.notify_all();
    return true;
}

} // namespace glim::media
