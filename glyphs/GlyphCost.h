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

// Chosen by measuring the fidelity benchmark (bench/fidelity.py): with a
// tone weight of 1 or 16 instead of 4, the 5 x 8 face scored SSIM 0.881
// and 0.865 against 0.889 (2 x 4 parts). Powers of two, so that a search
// without a 32-bit multiply shifts instead.
inline constexpr int kShapeShift = 2;
inline constexpr int kToneShift = 2;
inline constexpr std::int32_t kShapeWeight = 1 << kShapeShift;
inline constexpr std::int32_t kToneWeight = 1 << kToneShift;

// Cell and glyph features lie in 0..kMaxFeature, so no cost can overflow.
inline constexpr std::int64_t kLargestShape = std::int64_t{kFeatures} * kMaxFeature * kMaxFeature;
inline constexpr std::int64_t kLargestTone = kLargestShape * kFeatures;
static_assert(kShapeWeight * kLargestShape + kToneWeight * kLargestTone <= std::numeric_limits<std::int32_t>::max());
static_assert(2 * kMaxFeature <= std::numeric_limits<std::int16_t>::max(), "differences fit 16 bits");
static_assert(kFeatures * kMaxFeature <= std::numeric_limits<std::int16_t>::max(), "tone differences fit 16 bits");

// shape: the sum of squared part differences; tone: the difference of the
// feature sums.
constexpr std::int32_t GlyphCost(std::int32_t shape, std::int32_t tone)
{
    return kShapeWeight * shape + kToneWeight * tone * tone;
}

// No glyph whose tone differs by `tone` costs less: the squares of the
// part differences sum to at least the square of their sum over the parts.
constexpr std::int64_t GlyphCostFloor(std::int64_t tone)
{
    return kShapeWeight * tone * tone / kFeatures + kToneWeight * tone * tone;
}

} // namespace glim
