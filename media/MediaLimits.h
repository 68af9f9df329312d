// How large a decoded frame may be, told by the size of its file, so that a
// small compressed file cannot claim gigabytes (a one-colour PNG packs about
// a thousand pixels into a byte).
#pragma once

#include "converter/PictureHeapBudget.h"

#include <cstdint>

namespace glim::media {

// The heap one pixel takes on its way to text, at most: the decoder's frame
// (up to 8 bytes in 16-bit RGBA), for a frame this large one more decoded
// ahead (8; MediaFrames keeps fewer frames ahead the larger they are, and
// MediaInput runs fewer decoding threads, each with a frame, the closer
// frames come to this bound), the converter's BGR raster (3), and for a
// picture made aside a second raster (3), rounded up for the text and the
// decoder's own buffers.
inline constexpr std::uint64_t kHeapBytesPerPixel = 24;

// The most one decoded pixel takes in a frame of the decoder's (16-bit RGBA).
inline constexpr std::uint64_t kMostDecodedBytesPerPixel = 8;

// The most pixels a frame of a file of this size may have.
constexpr std::uint64_t MaxFramePixels(std::uint64_t fileSize) noexcept
{
    return PictureHeapBudget(fileSize) / kHeapBytesPerPixel;
}

} // namespace glim::media
