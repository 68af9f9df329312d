/*
 * Scales design lengths by the window font's text height over kDesignTextHeight, rounding each
 * coordinate to the nearest pixel; points, sizes and rectangles scale component by component.
 */
#include "app/TLayoutScale.h"

#include <QFontMetrics>

#include <cmath>

namespace glim {

TLayoutScale::TLayoutScale(int textHeight) noexcept
    : ratio_(textHeight > 0 ? static_cast<double>(textHeight) / kDesignTextHeight : 1.0)
{
}

TLayoutScale TLayoutScale::Of(const QFont& windowFont)
{
    return TLayoutScale(QFontMetrics(windowFont).height());
}

int TLayoutScale::operator()(int length) const noexcept
{
    // For example, at a text height of 26 the ratio is 2, so 7 becomes 14; at 16 the ratio is
    // about 1.23, so 10 becomes 12.
    return static_cast<int>(std::lround(length * ratio_));
}

QPoint TLayoutScale::operator()(QPoint point) const noexcept
{
    return {(*this)(point.x()), (*this)(point.y())};
}

QSize TLayoutScale::operator()(QSize size) const noexcept
{
    return {(*this)(size.width()), (*this)(size.height())};
}

QRect TLayoutScale::operator()(const QRect& rect) const noexcept
{
    // The position and the size are rounded separately, so the right edge follows the rounded
    // width.
    return {(*this)(rect.topLeft()), (*this)(rect.size())};
}

} // namespace glim
