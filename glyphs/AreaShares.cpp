/*
 * Lists, pixel by pixel, how many whole units each pixel shares with each part, both measured on
 * one scale of pixels times parts units.
 */
#include "glyphs/AreaShares.h"

#include <algorithm>

namespace glim {

AreaShares::AreaShares(std::int64_t pixels, int parts) : pixels_(pixels)
{
    for (std::int64_t pixel = 0; pixel < pixels; ++pixel) {
        const std::int64_t from = pixel * parts;
        const std::int64_t to = from + parts;
        // Starts at the part holding the pixel's first unit and stops past its last; e.g. 3 pixels
        // into 2 parts: pixel 1 spans units 2 to 4, giving parts 0 and 1 one unit each.
        for (int part = static_cast<int>(from / pixels); part < parts && part * pixels < to; ++part) {
            const std::int64_t overlap = std::min(to, (part + 1) * pixels) - std::max(from, part * pixels);
            if (overlap > 0)
                shares_.push_back({pixel, part, overlap});
        }
    }
}

} // namespace glim
