/*
 * Prefers the AVX-512 line function, falling back to the AVX2 one, which may itself be null.
 */
#include "converter/WideShadeLine.h"

namespace glim {

WideShadeLineFunction WideShadeLineFor(std::int64_t resolution, bool calcMedian) noexcept
{
    if (const WideShadeLineFunction widest = Avx512ShadeLineFor(resolution, calcMedian))
        return widest;
    return Avx2ShadeLineFor(resolution, calcMedian);
}

} // namespace glim
