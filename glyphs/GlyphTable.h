// The glyphs one style chooses from, with their features in the style's
// face, laid out for the search: glyph by glyph from the darkest to the
// brightest (SearchOrder starts at the cell's tone), glyphs of equal tone
// in the order of their bytes, features two by two, the count padded to
// whole vectors.
#pragma once

#include "glyphs/FeatureGrid.h"
#include "glyphs/GlyphStyle.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace glim {

class GlyphTable {
public:
    // Glyphs a vector of the widest search holds; the count is padded to
    // a multiple with copies of the last glyph, which never win a tie.
    // Every search takes the glyph of least cost, and of equal ones the
    // first in the table.
    static constexpr int kVectorGlyphs = 16;

    // The table of a style, made once.
    static const GlyphTable& For(GlyphStyle style);

    int Count() const noexcept { return static_cast<int>(bytes_.size()); }
    unsigned char Byte(int glyph) const noexcept { return bytes_[static_cast<std::size_t>(glyph)]; }
    // Features 2p and 2p + 1 of glyph g: the two 16-bit values of word
    // p * Count() + g.
    const std::uint32_t* FeaturePairs() const noexcept { return pairs_.data(); }
    // The sum of each glyph's features, rising.
    const std::int32_t* FeatureSums() const noexcept { return sums_.data(); }
    // The largest sum a cell's features reach.
    static constexpr std::int32_t kLargestSum = kFeatures * kMaxFeature;
    // The first glyph whose sum is `sum` or more; Count() when none is.
    int FirstAtOrAbove(std::int32_t sum) const noexcept
    {
        return sum > kLargestSum ? Count() : firstAtOrAbove_[static_cast<std::size_t>(std::max(sum, 0))];
    }
    // How far apart the glyphs' tones nearest a feature sum lie: the least
    // sum at or above `sum` less the greatest below it; kNoGap when no
    // glyph is darker than `sum` or none is as bright.
    std::int32_t ToneGap(std::int32_t sum) const noexcept
    {
        const int above = FirstAtOrAbove(sum);
        if (above == 0 || above == Count())
            return kNoGap;
        return sums_[static_cast<std::size_t>(above)] - sums_[static_cast<std::size_t>(above) - 1];
    }
    static constexpr std::int32_t kNoGap = std::numeric_limits<std::int32_t>::max();
    // One glyph's features (for plain code and tests).
    std::int16_t Feature(int glyph, int feature) const noexcept;
    // The features of the glyph of any byte in a face, whichever set holds
    // it (the ramp's characters too); a byte without a glyph (below 32) is
    // bare paper.
    static void FeaturesOf(GlyphFace face, unsigned char byte, CellFeatures& out);

private:
    explicit GlyphTable(GlyphStyle style);
    bool Known(const CellFeatures& features) const;
    void SortByTone();
    void Add(unsigned char byte, const CellFeatures& features);
    void IndexSums();

    std::vector<unsigned char> bytes_;
    std::vector<std::int16_t> features_; // glyph by glyph
    std::vector<std::uint32_t> pairs_;
    std::vector<std::int32_t> sums_;
    std::vector<std::int16_t> firstAtOrAbove_; // of every sum, 0 to kLargestSum
};

} // namespace glim
