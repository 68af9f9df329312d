/*
 * Builds a pixel format from a depth, a colour table and channel masks, and reads one pixel's
 * colour from a raster row. Depths 1, 4 and 8 look up the stored colour table. Depths 16 and 32
 * read a word with ReadU16 or ReadU32 and split it through three Channel objects built from the
 * masks. Depth 24 takes the blue, green and red bytes as they are.
 */
#include "converter/PixelFormat.h"

#include "base/LittleEndian.h"

#include <algorithm>
#include <bit>

namespace glim {

namespace {

constexpr int kBitsPerByte = 8;
constexpr unsigned kByteMax = 0xFF;
constexpr unsigned kNibbleBits = 4;
constexpr unsigned kNibbleMask = 0x0F;

} // namespace

PixelFormat::PixelFormat(int bitsPerPixel, const std::vector<PixelColour>& palette, const ChannelMasks& masks)
    : bits_(bitsPerPixel), red_(masks.red), green_(masks.green), blue_(masks.blue)
{
    // Copies at most 256 entries; the rest of palette_ stays zero-initialised, which is why an
    // index past a short table gives black.
    const std::size_t count = std::min(palette.size(), palette_.size());
    std::copy_n(palette.begin(), count, palette_.begin());
}

PixelFormat::Channel::Channel(std::uint32_t mask) noexcept : mask_(mask)
{
    // A zero mask leaves bits_ at 0, so From gives 0 for that channel.
    if (mask == 0)
        return;
    // For the mask 0x07E0, the shift is 5 and bit_width(0x3F) gives 6 bits.
    shift_ = std::countr_zero(mask);
    bits_ = std::bit_width(mask >> shift_);
}

std::uint8_t PixelFormat::Channel::From(std::uint32_t pixel) const noexcept
{
    if (bits_ == 0)
        return 0;
    const std::uint32_t value = (pixel & mask_) >> shift_;
    // A 10-bit channel gives value >> 2, keeping its top 8 bits.
    if (bits_ >= kBitsPerByte)
        return static_cast<std::uint8_t>(value >> (bits_ - kBitsPerByte));
    // Repeat the bits down the byte: 5 bits give (v << 3) | (v >> 2), so the
    // largest value becomes 255 and 0 stays 0.
    unsigned widened = value << (kBitsPerByte - bits_);
    // Each pass copies every bit set so far, so `filled` doubles. At 6 bits, 63 becomes 252 | 3 =
    // 255 in one pass; a 1-bit channel takes three passes.
    for (int filled = bits_; filled < kBitsPerByte; filled *= 2)
        widened |= widened >> filled;
    return static_cast<std::uint8_t>(widened & kByteMax);
}

PixelColour PixelFormat::Colour(const std::uint8_t* row, std::int32_t x) const noexcept
{
    const auto i = static_cast<std::size_t>(x);
    switch (bits_) {
    case 1:
        // The leftmost pixel is the byte's top bit: for x = 10 the code reads byte 1 and shifts it
        // by 5.
        return palette_[(row[i / kBitsPerByte] >> (kBitsPerByte - 1 - i % kBitsPerByte)) & 1U];
    case 4: {
        const unsigned byte = row[i / 2];
        // Even pixels take the high nibble.
        return palette_[(i % 2 == 0) ? (byte >> kNibbleBits) : (byte & kNibbleMask)];
    }
    case 8:
        return palette_[row[i]];
    case 16:
        return FromMasks(ReadU16(row + 2 * i));
    case 24:
        // Listed in PixelColour's field order: blue, green, red.
        return {row[3 * i], row[3 * i + 1], row[3 * i + 2]};
    case 32:
        return FromMasks(ReadU32(row + 4 * i));
    default:
        // Any other depth reads as black.
        return {};
    }
}

} // namespace glim
