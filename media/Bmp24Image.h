// A 24-bit top-down BMP file built in memory, its pixels to be filled in:
// the form in which a decoded frame reaches TBitmap::LoadFromMemory, so the
// converter reads it through the same exact path as a BMP file on disk.
#pragma once

#include "base/ByteBuffer.h"

#include <cstddef>
#include <cstdint>

namespace glim::media {

class Bmp24Image {
public:
    // Headers written, pixels zeroed. Throws EInvalidGraphic when the file
    // would not fit BMP's 32-bit sizes.
    Bmp24Image(std::int32_t width, std::int32_t height);

    // First byte of the top row; rows follow RowBytes() apart.
    std::uint8_t* Pixels() noexcept;
    std::size_t RowBytes() const noexcept { return rowBytes_; }
    const ByteBuffer& File() const noexcept { return file_; }

private:
    std::size_t rowBytes_;
    ByteBuffer file_;
};

} // namespace glim::media
