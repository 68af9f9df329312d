// Writes a run's frames on a thread of their own, one at a time, while the
// run loads and converts the next picture: on two cores the encoding of a
// frame's colours and the file system's work no longer wait in line with
// the conversion. At most one frame is in flight, so memory stays that of
// two frames, and a frame's write error comes back when the next frame is
// handed over, or at the end.
#pragma once

#include "base/CellColours.h"

#include <cstdint>
#include <future>
#include <optional>
#include <string>

namespace glim {

class FrameWriteBehind {
public:
    FrameWriteBehind() = default;
    // Waits for the frame in flight; its error, if any, is dropped (the
    // run already ends with another).
    ~FrameWriteBehind();
    FrameWriteBehind(const FrameWriteBehind&) = delete;
    FrameWriteBehind& operator=(const FrameWriteBehind&) = delete;

    // Waits for the frame before and throws its write error; then starts
    // writing frame n (WriteFrameFile, with its colours when it has them).
    void Write(const std::string& folder, std::int32_t n, std::string text, std::optional<ColourGrid> colours);

    // Waits for the frame in flight and throws its write error.
    void Finish();

    // The last frame whose write has been seen to succeed (0: none yet).
    std::int32_t Written() const noexcept { return written_; }

private:
    std::future<void> inFlight_;
    std::int32_t inFlightNumber_ = 0;
    std::int32_t written_ = 0;
};

} // namespace glim
