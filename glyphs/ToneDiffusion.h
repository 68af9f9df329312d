// Error diffusion over cells (Floyd and Steinberg's weights): the tone a
// cell's glyph misses is handed on to the cells beside it and below it
// that are not chosen yet, so areas keep their tone where the glyphs'
// tones lie far apart. Lines are taken in turn from the left and from the
// right (a serpentine), so the residual does not drift one way and draw
// slanted streaks. Whole numbers only, in a fixed order, so every machine
// hands on the same.
#pragma once

#include "glyphs/FeatureGrid.h"

#include <cstdint>
#include <vector>

namespace glim {

class ToneDiffusion {
public:
    explicit ToneDiffusion(std::int64_t cells);

    // The cell of the current line to choose `step`-th: left to right on
    // the first line and every other one after it, right to left between.
    std::int64_t CellAt(std::int64_t step) const noexcept { return leftward_ ? cells_ - 1 - step : step; }

    // The picture's tones (feature sums) of the current line's cells and of
    // the next line's, cell by cell, written before the line's residuals
    // are handed on; NextLine moves the next line's up. A residual crosses
    // less to a cell whose tone lies further from its own, and nothing
    // across kEdgePercent of the range: spread over an edge, it greys a
    // thin line that the glyphs drew.
    std::int32_t* Tones() noexcept { return tones_.data() + 1; }
    std::int32_t* TonesBelow() noexcept { return tonesBelow_.data() + 1; }

    // The tone cell `cell` of the current line takes from its neighbours,
    // in feature steps added to each of its features (bounded).
    std::int32_t Offset(std::int64_t cell) const noexcept;
    // Hands on a cell's residual: its features' sum, offset included,
    // less its glyph's; toneGap is how far apart the glyph tones around
    // that sum lie (GlyphTable::ToneGap). Where they lie close, nothing is
    // handed on: the nearest glyph keeps the tone, and handing on would
    // only speckle a smooth area.
    void Spread(std::int64_t cell, std::int32_t residual, std::int32_t toneGap) noexcept;

    // The least tone gap across which a residual is handed on, in feature
    // sums: 8 % of the range, so the nearest of two glyphs closer than
    // that is within 4 % of any tone between them.
    static constexpr std::int32_t kPercent = 100;
    static constexpr std::int32_t kGapPercent = 8;
    static constexpr std::int32_t kSmallestHandedOnGap = kFeatures * kMaxFeature * kGapPercent / kPercent;
    // Measured on the fidelity benchmark (area-averaged renders): 10, 12,
    // 15 and 20 % scored about the same (5 x 8 face 0.893, DejaVu Sans Mono
    // 0.875 to 0.876 SSIM), 5 % lower (skimage's camera 0.866 against
    // 0.876), and 15 % drew skimage's brick best (0.802 and 0.770 against
    // 0.798 and 0.752 without).
    static constexpr std::int32_t kEdgePercent = 15;
    static constexpr std::int32_t kEdge = kFeatures * kMaxFeature * kEdgePercent / kPercent;
    // Moves on to the next line, which is taken the other way.
    void NextLine() noexcept;

    // Bytes of work memory per cell.
    static constexpr std::int64_t kBytesPerCell = 4 * sizeof(std::int32_t);

private:
    // `amount` less the share of it a tone step from `from` to `to` stops.
    static std::int32_t AcrossEdge(std::int32_t amount, std::int32_t from, std::int32_t to) noexcept;

    // Residuals times sixteenths, and the picture's tones, one slot each
    // side of the line for the neighbours past its ends.
    std::vector<std::int32_t> current_;
    std::vector<std::int32_t> next_;
    std::vector<std::int32_t> tones_;
    std::vector<std::int32_t> tonesBelow_;
    std::int64_t cells_;
    bool leftward_ = false;
};

} // namespace glim
