// The state that playback and batch conversion share for the program's whole
// life. The window owns the one instance; everything starts zero or empty and
// the window's creation handler sets the start values.
#pragma once

#include <cstdint>
#include <string>

namespace glim {

struct SharedState {
    int32_t FrameIndex = 0;  // number of the frame shown by the last tick
    std::string FrameDir;    // folder of the opened sequence, ending in '/'
    int32_t FrameCount = 0;  // "*.frm" names listed in FrameDir at the last Open Frame
    int32_t Quality = 0;     // 1..6 once the window exists; the converter's Resolution
    bool Converting = false; // a batch run's keep-going flag
};

} // namespace glim
