// The player's own lines on the screen: the status line at the bottom and
// the box that lists the keys.
#pragma once

#include "terminal/FrameView.h"
#include "terminal/ScreenImage.h"

#include <cstdint>
#include <string>

namespace glim {

struct PlayerStatus {
    int32_t frame = 0;
    int32_t count = 0;
    int interval = 0;
    bool paused = false;
    VisiblePart visible;
};

// "frame 7 of 120 | 50 ms | playing", and when the frame is cut the part
// shown: "| columns 61-140 of 200, rows 17-40 of 56".
std::string StatusText(const PlayerStatus& status);

// The status text on the last row of image.
void DrawStatusLine(ScreenImage& image, const PlayerStatus& status);

// The keys in a box at the centre of image.
void DrawKeyHelp(ScreenImage& image);

} // namespace glim
