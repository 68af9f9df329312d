/*
 * Steps the zoom one place: In goes from the fitted view to 1, then up to kMaxFactor, and Out goes
 * back down to Fit.
 */
#include "display/ZoomLevel.h"

namespace glim {

ZoomLevel ZoomLevel::In() const noexcept
{
    if (IsFit())
        return Actual();
    return ZoomLevel(factor_ < kMaxFactor ? factor_ + 1 : kMaxFactor);
}

ZoomLevel ZoomLevel::Out() const noexcept
{
    if (IsFit() || factor_ == 1)
        return Fit();
    return ZoomLevel(factor_ - 1);
}

} // namespace glim
