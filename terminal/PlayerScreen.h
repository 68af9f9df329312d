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

// A source played as it is decoded: its frames have times, not a count.
struct SourceStatus {
    std::int64_t frame = 0;
    double seconds = 0;   // the frame's time from the source's start
    int speedShift = 0;   // the speed is 2 to this power
    bool paused = false;
    bool back = false;    // a frame stepped back to, not the newest
    VisiblePart visible;
};

// "frame 42 | 0:01.64 | 2x | playing", and the part shown as above.
std::string StatusText(const SourceStatus& status);

// A status text on the last row of image.
void DrawStatusLine(ScreenImage& image, const std::string& text);

// Which keys the box lists: a folder's, or a source's.
enum class KeyHelp { Folder, Source };

// The keys in a box at the centre of image.
void DrawKeyHelp(ScreenImage& image, KeyHelp which = KeyHelp::Folder);

} // namespace glim
