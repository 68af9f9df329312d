#include "glyphs/ToneLadder.h"

#include "glyphs/GlyphKernels.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace glim {

namespace {

// The glyph's tone that the search finds for a cell of `feature` in every
// part.
std::int32_t FlatTone(const GlyphTable& table, GlyphSearchFunction search, int feature)
{
    CellFeatures cell;
    std::fill(cell, cell + kFeatures, static_cast<std::int16_t>(feature));
    return table.FeatureSums()[search(table, cell)];
}

} // namespace

// Made once a table, the first time a conversion asks; conversions may
// run in threads of their own.
const ToneLadder& ToneLadder::For(GlyphStyle style)
{
    static std::mutex guard;
    static std::map<const GlyphTable*, std::unique_ptr<const ToneLadder>> made;
    const GlyphTable& table = GlyphTable::For(style);
    const std::lock_guard<std::mutex> lock(guard);
    std::unique_ptr<const ToneLadder>& ladder = made[&table];
    if (!ladder)
        ladder = std::make_unique<const ToneLadder>(table);
    return *ladder;
}

ToneLadder::ToneLadder(const GlyphTable& table)
{
    // Every search gives the same glyph; the portable one is quick.
    const GlyphSearchFunction search = PortableGlyphSearch();
    std::vector<std::int32_t> found;
    for (int feature = 0; feature <= kMaxFeature; ++feature)
        found.push_back(FlatTone(table, search, feature));
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    for (const std::int32_t tone : found) {
        const int feature = (tone + kFeatures / 2) / kFeatures;
        if (FlatTone(table, search, feature) == tone)
            tones_.push_back(tone);
    }
}

bool ToneLadder::Around(std::int32_t tone, Rungs& out) const noexcept
{
    const auto brighter = std::lower_bound(tones_.begin(), tones_.end(), tone);
    if (brighter == tones_.begin() || brighter == tones_.end())
        return false;
    out = {*(brighter - 1), *brighter};
    return true;
}

} // namespace glim
