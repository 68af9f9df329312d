// What a run takes from a video: plain values, the same for the window and
// the command line.
#pragma once

#include <cstdint>
#include <optional>

namespace glim {

struct MediaRunOptions {
    // Text columns: each picture is first scaled (area averaging, aspect
    // kept) to columns * resolution + 1 pixels, the width whose text is
    // exactly that many characters. 0 keeps the picture's own size.
    std::int32_t columns = 0;
    // At most this many frames a second: the first frame of each 1/fps
    // seconds is kept, none is repeated. 0 keeps every frame.
    double fps = 0;
    // The stretch converted, in seconds from the stream's first frame.
    double start = 0;
    std::optional<double> duration; // none: to the end
};

} // namespace glim
