// Ordered dithering over cells, for cells of one tone throughout: where
// the rungs of the tone ladder around a cell's tone lie far apart, a tone
// near either rung takes that rung, and a tone in the middle of the gap a
// checkerboard of the two. The checkerboard is the finest weave cells
// can make, and the eye (or a blur of half a cell) sees it as one even
// grey; error diffusion mixes the same two in clusters and worms that
// still show as noise, over a brick wall or the moon's face as much as in
// a gradient.
#pragma once

#include "glyphs/ToneDiffusion.h"
#include "glyphs/ToneLadder.h"

#include <cstdint>

namespace glim {

class OrderedDither {
public:
    // The offset, in feature steps added to each of the cell's features,
    // that moves the tone (a feature sum) of the cell in `column` of `line`
    // onto the rung the pattern picks for it; 0 where the rungs around it
    // lie closer than kSmallestGap, or where no rung is darker or none as
    // bright.
    static std::int32_t Offset(const ToneLadder& ladder, std::int64_t column, std::int64_t line,
                               std::int32_t tone) noexcept;

    // The least gap between rungs that is dithered across: the one the
    // diffusion hands a residual on across, for the same reason.
    static constexpr std::int32_t kSmallestGap = ToneDiffusion::kSmallestHandedOnGap;

    // A tone's place in its gap, in kShareSteps from the darker rung to
    // the brighter; a tone within kKeptSteps of a rung takes that rung.
    // Measured on the fidelity benchmark (bench/fidelity.py, SSIM / cell
    // correlation, flat cells up to 30 %): a quarter of the gap kept each
    // side scored 5 x 8 face 0.915 / 0.905 and DejaVu Sans Mono 0.894 /
    // 0.887, five sixteenths 0.911 / 0.919 and 0.892 / 0.903 (a
    // checkerboard costs the cells' own tones some correlation); three
    // eighths leaves a gradient's bands off by more than 4 %
    // (GlyphArtChoice.AGradientKeepsItsToneBandByBand). Bayer's 2 x 2 and
    // 4 x 4 patterns (mixing in quarters and sixteenths, an eighth of the
    // gap kept each side) scored lower on skimage's brick wall in DejaVu
    // Sans Mono: 0.822 and 0.792 against the checkerboard's 0.850 (a
    // quarter kept), all three without the ladder.
    static constexpr std::int32_t kShareSteps = 64;
    static constexpr std::int32_t kKeptSteps = 20;
};

} // namespace glim
