// A decoded frame made into the converter's picture: converted to 24-bit
// BGR by libswscale and loaded as a BMP held in memory.
#pragma once

#include "converter/TBitmap.h"

struct AVFrame;

namespace glim::media {

// Replaces the bitmap's picture with the frame's; on failure nothing changes.
void FrameToBitmap(const AVFrame& frame, TBitmap& bitmap);

} // namespace glim::media
