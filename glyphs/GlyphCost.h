// How far a glyph is from a cell: the squared differences of their parts'
// brightness (the shape and the ink where it lies), plus the squared
// difference of their whole tone, weighted apart so that tone can count
// more than shape. Whole numbers only, so every search gives the same
// choice.
#pragma once

#include "glyphs/FeatureGrid.h"

#include <cstdint>
#include <limits>

namespace glim {

// Chosen by measuring the fidelity benchmark (bench/fidelity.py).
inline constexpr std::int32_t kShapeWeight = 4;
inline constexpr std::int32_t kToneWeight = 4;

// Cell and glyph features lie in 0..kMaxFeature, so no cost can overflow.
inline constexpr std::int64_t kLargestShape = std::int64_t{kFeatures} * kMaxFeature * kMaxFeature;
inline constexpr std::int64_t kLargestTone = kLargestShape * kFeatures;
static_assert(kShapeWeight * kLargestShape + kToneWeight * kLargestTone <= std::numeric_limits<std::int32_t>::max());
static_assert(2 * kMaxFeature <= std::numeric_limits<std::int16_t>::max(), "differences fit 16 bits");

// shape: the sum of squared part differences; tone: the difference of the
// feature sums.
constexpr std::int32_t GlyphCost(std::int32_t shape, std::int32_t tone)
{
    return kShapeWeight * shape + kToneWeight * tone * tone;
}

} // namespace glim
