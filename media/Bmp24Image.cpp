/*
 * Builds a BMP file in memory: a 14-byte file header and a 40-byte info header, then top-down
 * 24-bit rows padded to four bytes, with the size checked before the buffer is allocated.
 */
#include "media/Bmp24Image.h"

#include "base/Errors.h"

#include <limits>

namespace glim::media {

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kInfoHeaderBytes = 40; // BITMAPINFOHEADER
constexpr std::size_t kPixelOffset = kFileHeaderBytes + kInfoHeaderBytes;
constexpr std::size_t kBytesPerPixel = 3;
constexpr std::size_t kRowAlignment = 4;
constexpr std::uint16_t kBitsPerPixel = 24;
constexpr std::uint16_t kPlanes = 1;
constexpr std::uint8_t kMagic[] = {'B', 'M'};

// Header fields, as BMP stores them: little-endian.
void Put16(std::uint8_t* at, std::uint16_t value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::uint8_t* at, std::uint32_t value)
{
    Put16(at, static_cast<std::uint16_t>(value));
    Put16(at + 2, static_cast<std::uint16_t>(value >> 16));
}

std::size_t RowBytesFor(std::int32_t width)
{
    const std::size_t bytes = static_cast<std::size_t>(width) * kBytesPerPixel;
    // Rows pad to a multiple of four bytes: a width of 5 takes 15 bytes, rounded up to 16.
    return (bytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
}

// The whole file's size, checked against BMP's 32-bit size field before
// anything is allocated.
std::size_t FileBytesFor(std::int32_t width, std::int32_t height)
{
    if (width <= 0 || height <= 0)
        throw EInvalidGraphic();
    const std::uint64_t pixels = std::uint64_t{RowBytesFor(width)} * static_cast<std::uint64_t>(height);
    // Compared before the headers are added, so the sum cannot wrap; a width of 5 and a height of
    // 2 give 32 pixel bytes and an 86-byte file.
    if (pixels > std::numeric_limits<std::uint32_t>::max() - kPixelOffset)
        throw EInvalidGraphic();
    return static_cast<std::size_t>(pixels + kPixelOffset);
}

} // namespace

Bmp24Image::Bmp24Image(std::int32_t width, std::int32_t height)
    : rowBytes_(RowBytesFor(width)), file_(ByteBuffer::Zeroed(FileBytesFor(width, height)))
{
    std::uint8_t* const file = file_.Data();
    file[0] = kMagic[0];
    file[1] = kMagic[1];
    // Offsets 2 and 10 of the file header hold the file size and where the pixels begin, and
    // offsets 12 and 14 of the info header hold the planes and bit depth; fields not written here
    // stay as the buffer was made.
    Put32(file + 2, static_cast<std::uint32_t>(file_.Size()));
    Put32(file + 10, static_cast<std::uint32_t>(kPixelOffset));
    std::uint8_t* const info = file + kFileHeaderBytes;
    Put32(info, static_cast<std::uint32_t>(kInfoHeaderBytes));
    Put32(info + 4, static_cast<std::uint32_t>(width));
    // A negative height stores the rows top-down, in the decoder's order.
    Put32(info + 8, static_cast<std::uint32_t>(-height));
    Put16(info + 12, kPlanes);
    Put16(info + 14, kBitsPerPixel);
}

std::uint8_t* Bmp24Image::Pixels() noexcept
{
    return file_.Data() + kPixelOffset;
}

} // namespace glim::media
