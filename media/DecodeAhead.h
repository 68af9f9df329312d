// Decodes a media file's frames ahead on a thread of its own, a few frames
// at most, so FFmpeg's decoding threads are handed the next packets while
// the run converts and writes an earlier frame, instead of waiting for it.
// Memory stays flat: `depth` frames besides the decoder's own.
#pragma once

#include "media/FfmpegHandles.h"
#include "media/MediaInput.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace glim::media {

class DecodeAhead {
public:
    // input outlives this; nothing else may read it meanwhile.
    DecodeAhead(MediaInput& input, std::size_t depth);
    // Stops the decoding between two frames and waits for it.
    ~DecodeAhead();
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

    // The next frame, moved into `frame`; false after the last one. Throws
    // what decoding threw, once the frames before are taken.
    bool Next(AVFrame& frame);

private:
    void Decode();
    // Waits for room in the queue; false when asked to stop.
    bool WaitForRoom();

    MediaInput& input_;
    std::size_t depth_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<FrameHandle> frames_; // decoded, not yet taken
    bool ended_ = false;             // no frame will come after those queued
    bool stop_ = false;
    std::exception_ptr error_;
    std::thread thread_; // last: starts once the rest is ready
};

} // namespace glim::media
