#include "glyphs/ToneDiffusion.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace glim {

namespace {

// Floyd and Steinberg's sixteenths: the next cell of the line, below the
// cell before, below, below the next.
constexpr std::int32_t kAhead = 7;
constexpr std::int32_t kBelowBehind = 3;
constexpr std::int32_t kBelow = 5;
constexpr std::int32_t kBelowAhead = 1;
constexpr std::int32_t kSixteenths = 16;
// The share of a residual handed on. Dithering at the scale of cells
// shows as noise: on the fidelity benchmark (bench/fidelity.py, 5 x 8
// face, SSIM) all of it scored 0.857, half 0.881 and none 0.883 (2 x 4
// parts, tone weighted as shape); with the grid and weights now, half
// 0.893, a quarter 0.889, none 0.894. But where the glyphs' tones lie far
// apart, as between the full block and the dark shade, a quarter or none
// leaves whole areas a shade off, and half keeps them
// (GlyphArtChoice.AGradientKeepsItsToneBandByBand). Handing on only
// across gaps of kSmallestHandedOnGap or more keeps that and drops most of
// the noise: 5 x 8 face 0.880 / 0.929 (SSIM / cell correlation) against
// 0.878 / 0.928, DejaVu Sans Mono 0.874 / 0.902 against 0.874 / 0.899.
// A serpentine then lifted skimage's brick from 0.763 to 0.790 (5 x 8)
// and 0.730 to 0.752 (DejaVu), and no picture fell by more than 0.004;
// and weighing edges (kEdge) to 0.794 and 0.769, means 0.882 / 0.932 and
// 0.878 / 0.905. Half stays the least share that keeps the band test: 45 %
// passes it, 40 % not; all of it scored lower (5 x 8 0.878 against 0.891,
// DejaVu 0.849 against 0.871 with area-averaged renders). Other weights
// than Floyd and Steinberg's (4 4 4 4, 5 3 5 3, 9 2 4 1, 11 1 3 1 of
// sixteenths) scored as well or lower.
constexpr std::int32_t kHandedOnPercent = 50;
// An offset stays within half the range: a run of cells far darker or
// brighter than any glyph does not push on without end.
constexpr std::int32_t kMaxOffset = kMaxFeature / 2;

// n / d rounded to the nearest, halves away from zero (d > 0).
constexpr std::int64_t RoundedQuotient(std::int64_t n, std::int64_t d)
{
    return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
}

} // namespace

ToneDiffusion::ToneDiffusion(std::int64_t cells)
    : current_(static_cast<std::size_t>(cells + 2)), next_(static_cast<std::size_t>(cells + 2)),
      tones_(static_cast<std::size_t>(cells + 2)), tonesBelow_(static_cast<std::size_t>(cells + 2)), cells_(cells)
{
}

// The largest amount is a whole range's residual times the largest weight,
// so 32 bits hold it times an edge.
static_assert(std::int64_t{kFeatures} * kMaxFeature * kAhead * ToneDiffusion::kEdge <=
              std::numeric_limits<std::int32_t>::max());

std::int32_t ToneDiffusion::AcrossEdge(std::int32_t amount, std::int32_t from, std::int32_t to) noexcept
{
    const std::int32_t step = std::abs(from - to);
    if (step >= kEdge)
        return 0;
    return amount * (kEdge - step) / kEdge;
}

std::int32_t ToneDiffusion::Offset(std::int64_t cell) const noexcept
{
    const std::int64_t handedOn = std::int64_t{current_[static_cast<std::size_t>(cell + 1)]} * kHandedOnPercent;
    const auto offset = RoundedQuotient(handedOn, std::int64_t{kSixteenths} * kFeatures * kPercent);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(offset, -kMaxOffset, kMaxOffset));
}

void ToneDiffusion::Spread(std::int64_t cell, std::int32_t residual, std::int32_t toneGap) noexcept
{
    if (toneGap < kSmallestHandedOnGap)
        return;
    // Ahead is the way the line is taken; behind, the cells chosen before.
    const auto at = static_cast<std::size_t>(cell + 1);
    const std::size_t ahead = leftward_ ? at - 1 : at + 1;
    const std::size_t behind = leftward_ ? at + 1 : at - 1;
    const std::int32_t own = tones_[at];
    current_[ahead] += AcrossEdge(residual * kAhead, own, tones_[ahead]);
    next_[behind] += AcrossEdge(residual * kBelowBehind, own, tonesBelow_[behind]);
    next_[at] += AcrossEdge(residual * kBelow, own, tonesBelow_[at]);
    next_[ahead] += AcrossEdge(residual * kBelowAhead, own, tonesBelow_[ahead]);
}

void ToneDiffusion::NextLine() noexcept
{
    current_.swap(next_);
    std::fill(next_.begin(), next_.end(), 0);
    tones_.swap(tonesBelow_);
    leftward_ = !leftward_;
}

} // namespace glim
