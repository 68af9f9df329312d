// A stream's frame times as one clock from its first frame. Pieces of a
// stream joined as they are (cat a.ts b.ts) each start their times again:
// a frame whose time goes back is taken to follow the frame before it, one
// frame's length later, and the frames after it keep that shift, so a
// stretch (--start, --duration) and a rate (--fps) mean the same times as
// in the pieces played one after the other.
#pragma once

#include <optional>

namespace glim::media {

class StreamClock {
public:
    // The frame's time from the first frame, given its time in the stream
    // and its length (the next frame's shift when that one goes back).
    // None when the frame tells no time.
    std::optional<double> Next(std::optional<double> streamSeconds, std::optional<double> length);

private:
    double shift_ = 0;
    std::optional<double> first_; // on this clock
    std::optional<double> last_;
    double lastLength_ = 0;
};

} // namespace glim::media
