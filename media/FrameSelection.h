// Which decoded frames a run keeps, told by their timestamps alone: the
// stretch from start for duration, and at most one frame per slot of 1/fps
// seconds (the first whose time falls in it).
#pragma once

#include "pictures/MediaRunOptions.h"

#include <cstdint>
#include <optional>

namespace glim::media {

enum class FrameChoice { Keep, Skip, Stop };

class FrameSelection {
public:
    explicit FrameSelection(const MediaRunOptions& options);

    // The choice for the next frame, `seconds` after the stream's first
    // frame (none when the frame has no timestamp: it counts as at the
    // time of the frame before). Stop: this frame and all later ones are
    // past the stretch.
    FrameChoice Next(std::optional<double> seconds);

    // Whether every frame is kept: no stretch and no rate chosen.
    bool KeepsAll() const noexcept;

private:
    MediaRunOptions options_;
    double last_ = 0;
    std::optional<std::int64_t> lastSlot_;
};

} // namespace glim::media
