// Reads and checks the headers of a BMP file: the file header, the
// information header (OS/2 1.x core, OS/2 2.x, 40-byte or a later version),
// the channel masks and the colour table. Every field is checked, against
// the file's length too, before anything is allocated for the pixels.
#pragma once

#include "converter/PixelFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace glim {

enum class BmpCompression : std::uint32_t {
    Rgb = 0,
    Rle8 = 1,
    Rle4 = 2,
    BitFields = 3,
    Jpeg = 4,
    Png = 5,
    AlphaBitFields = 6,
};

// What a loader needs to know of a BMP file once its headers are checked.
struct BmpHeader {
    std::int32_t width = 0;
    std::int32_t height = 0; // rows; the file's sign is in topDown
    bool topDown = false;    // the file stores the top row first
    int bitsPerPixel = 0;
    BmpCompression compression = BmpCompression::Rgb;
    ChannelMasks masks;
    std::vector<PixelColour> palette; // depths up to 8 only
    std::size_t pixelOffset = 0;      // first byte of the pixel data
    std::size_t rowBytes = 0;         // one row, padded to 4 bytes
    std::size_t imageBytes = 0;       // rowBytes * height: the raster's size

    bool IsRunLength() const noexcept
    {
        return compression == BmpCompression::Rle8 || compression == BmpCompression::Rle4;
    }
};

// Parses the headers of a file of `size` bytes (size >= 1). Throws
// EReadError when the file ends before the headers, masks, colour table or
// (uncompressed) pixel rows it announces are complete, and EInvalidGraphic
// for a header no valid picture has, or a run-length picture whose file and
// raster together exceed PictureHeapBudget(size).
BmpHeader ParseBmpHeader(const std::uint8_t* file, std::size_t size);

// The most bytes the headers take, up to the end of the colour table: the
// file header (14), the largest information header (124) and 256 colours
// of 4 bytes (masks lie outside only the 40-byte header, whose table is as
// long).
inline constexpr std::size_t kMostBmpHeaderBytes = 14 + 124 + 256 * 4;

// The headers of a BMP file from its first `size` bytes (up to
// kMostBmpHeaderBytes suffice), checked as ParseBmpHeader checks them, the
// pixel data not looked for: a stream's picture is measured before it is
// read. EReadError when the bytes end inside the headers.
BmpHeader ParseBmpHeadersOnly(const std::uint8_t* head, std::size_t size);

} // namespace glim
