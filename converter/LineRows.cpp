#include "converter/LineRows.h"

#include <cmath>

namespace glim {

namespace {

constexpr std::int64_t kFixedExtraDivisor = 3; // FixDistortion adds Resolution div 3 + 1 rows

} // namespace

std::int64_t DistortionRowsPerLine(std::int64_t resolution, bool fixDistortion) noexcept
{
    return fixDistortion ? resolution + resolution / kFixedExtraDivisor + 1 : resolution;
}

CellRows RowsPerLineForCell(std::int64_t resolution, const CellAspect& cell) noexcept
{
    // The ratio first, so a huge height cannot overflow before the division.
    const double rows = std::round(static_cast<double>(resolution) * (cell.height / cell.width));
    // Written so that a NaN, which no valid cell gives, is refused too.
    if (!(rows >= static_cast<double>(kFewestCellRows)))
        return {CellRowsFit::TooFew, 0};
    if (!(rows <= static_cast<double>(kMostCellRows)))
        return {CellRowsFit::TooMany, 0};
    return {CellRowsFit::Fits, static_cast<std::int64_t>(rows)};
}

} // namespace glim
