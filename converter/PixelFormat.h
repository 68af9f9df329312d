// How the bytes of a raster row stand for colours: the pixel depth plus the
// colour table (1, 4 and 8 bits) or the channel masks (16 and 32 bits). It
// lets a reader take every pixel's true colour at any depth.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace glim {

struct PixelColour {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;

    friend bool operator==(const PixelColour&, const PixelColour&) = default;
};

// Where red, green and blue sit in a 16- or 32-bit pixel.
struct ChannelMasks {
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
};

class PixelFormat {
public:
    static constexpr int kMaxPaletteSize = 256;

    PixelFormat() = default;
    // palette: the colour table for depths up to 8 (at most kMaxPaletteSize
    // entries); masks: the channels for 16 and 32 bits.
    PixelFormat(int bitsPerPixel, const std::vector<PixelColour>& palette, const ChannelMasks& masks);

    int BitsPerPixel() const noexcept { return bits_; }

    // The colour of pixel x of a row laid out in this format. Channels
    // narrower than 8 bits are widened by repeating their bits; wider ones
    // keep their top 8 bits. A palette index past the colour table is black.
    PixelColour Colour(const std::uint8_t* row, std::int32_t x) const noexcept;

    // Blue + green + red of pixel x: 0 to 765.
    unsigned Sum(const std::uint8_t* row, std::int32_t x) const noexcept
    {
        const PixelColour c = Colour(row, x);
        return static_cast<unsigned>(c.blue) + c.green + c.red;
    }

private:
    class Channel {
    public:
        Channel() = default;
        explicit Channel(std::uint32_t mask) noexcept;
        std::uint8_t From(std::uint32_t pixel) const noexcept;

    private:
        std::uint32_t mask_ = 0;
        int shift_ = 0;
        int bits_ = 0;
    };

    PixelColour FromMasks(std::uint32_t pixel) const noexcept
    {
        return {blue_.From(pixel), green_.From(pixel), red_.From(pixel)};
    }

    int bits_ = 0;
    std::array<PixelColour, kMaxPaletteSize> palette_{};
    Channel red_, green_, blue_;
};

} // namespace glim
