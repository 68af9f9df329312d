#include "glyphs/OrderedDither.h"

#include <limits>

namespace glim {

namespace {

// n / d rounded to the nearest, halves away from zero (d > 0).
constexpr std::int32_t RoundedQuotient(std::int32_t n, std::int32_t d)
{
    return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
}

// The largest share a tone can have, times its gap, fits 32 bits.
static_assert(std::int64_t{OrderedDither::kShareSteps} * kFeatures * kMaxFeature <=
              std::numeric_limits<std::int32_t>::max());

} // namespace

std::int32_t OrderedDither::Offset(const ToneLadder& ladder, std::int64_t column, std::int64_t line,
                                   std::int32_t tone) noexcept
{
    ToneLadder::Rungs rungs{};
    if (!ladder.Around(tone, rungs))
        return 0;
    const std::int32_t gap = rungs.brighter - rungs.darker;
    if (gap < kSmallestGap)
        return 0;
    const std::int32_t share = kShareSteps * (tone - rungs.darker) / gap;
    const bool onBrightSquare = (line + column) % 2 == 0;
    const bool bright = share >= kShareSteps - kKeptSteps || (share > kKeptSteps && onBrightSquare);
    return RoundedQuotient((bright ? rungs.brighter : rungs.darker) - tone, kFeatures);
}

} // namespace glim
