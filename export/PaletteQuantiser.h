// A picture of many colours as at most 256 of them, for a GIF frame of its
// own palette. A frame drawn in its cells' colours has at most two colours a
// cell, so a picture has thousands, not millions: they are counted exactly,
// and when there are more than the palette holds, median cut splits them
// (weighted by their pixels, so a large area keeps its colour) and every
// colour takes the nearest entry, found once per colour.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace glim {

class PaletteQuantiser {
public:
    static constexpr std::size_t kEntries = 256;

    struct Picture {
        // One entry's index a pixel, in the pixels' order.
        std::vector<std::uint8_t> indices;
        // 0xFFRRGGBB; the entries no pixel takes repeat the first.
        std::array<std::uint32_t, kEntries> palette{};
        std::size_t used = 0; // entries that pixels take
    };

    // pixels: count 0xAARRGGBB pixels (the alpha is not looked at). The
    // picture stays valid until the next call.
    const Picture& Quantise(const std::uint32_t* pixels, std::size_t count);

    // One colour of the picture and its pixels.
    struct Colour {
        std::uint32_t rgb;
        std::uint64_t pixels;
    };

private:
    void CountColours(const std::uint32_t* pixels, std::size_t count);
    void ChoosePalette();
    void MapPixels(const std::uint32_t* pixels, std::size_t count);

    Picture picture_;
    // Each colour's place: in colours_ while counting, its entry afterwards.
    std::unordered_map<std::uint32_t, std::uint32_t> places_;
    std::vector<Colour> colours_;
};

} // namespace glim
