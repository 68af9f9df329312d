// How `pixels` pixels in a row (or column) split into `parts` equal parts of
// it, in whole numbers: a pixel is `parts` units long and a part `pixels`
// units, so each pixel gives each part it overlaps the units they share, and
// every part gets `pixels` units in all. Cells and glyph pictures are split
// the same way.
#pragma once

#include <cstdint>
#include <vector>

namespace glim {

class AreaShares {
public:
    struct Share {
        std::int64_t pixel;
        int part;
        std::int64_t units;
    };

    AreaShares(std::int64_t pixels, int parts);

    // Every pixel's overlap with every part, pixel by pixel.
    const std::vector<Share>& Shares() const noexcept { return shares_; }
    // Units of one part: the pixels' count.
    std::int64_t BinUnits() const noexcept { return pixels_; }

private:
    std::int64_t pixels_;
    std::vector<Share> shares_;
};

} // namespace glim
