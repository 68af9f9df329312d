// Drawn pictures (32-bit 0xAARRGGBB pixels) made into the planes a video
// encoder takes: BT.601 studio range, as players assume for video of this
// size, with each chroma sample the mean of its 2 x 2 pixels.
#pragma once

#include <array>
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

// The same planes for a picture most exports draw: every pixel one of two
// colours (ink and paper), whose luma is looked up rather than worked out,
// and whose chroma, when both are grey, is the middle value throughout.
// Gives the same bytes as ToYuv420. Returns false, with the planes
// unfinished, at the first pixel of another colour.
bool TwoColoursToYuv420(const std::uint32_t* pixels, int width, int height, std::array<std::uint32_t, 2> colours,
                        const Yuv420Planes& planes) noexcept;

} // namespace glim::media
