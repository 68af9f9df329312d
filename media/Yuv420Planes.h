// Drawn pictures (32-bit 0xAARRGGBB pixels) made into the planes a video
// encoder takes: BT.601 studio range, as players assume for video of this
// size, with each chroma sample the mean of its 2 x 2 pixels.
#pragma once

#include <cstdint>

namespace glim::media {

struct Yuv420Planes {
    std::uint8_t* y;
    int yStride;
    std::uint8_t* u;
    int uStride;
    std::uint8_t* v;
    int vStride;
};

// An odd last column or row is paired with itself. The planes must hold
// width x height luma and ((width + 1) / 2) x ((height + 1) / 2) chroma.
void ToYuv420(const std::uint32_t* pixels, int width, int height, const Yuv420Planes& planes) noexcept;

} // namespace glim::media
