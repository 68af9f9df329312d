// The window's positions and sizes are laid out for a window font whose text
// is 13 pixels high; with another text height (another screen resolution or
// a larger font) every one of them grows or shrinks in proportion.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QFont;

namespace glim {

inline constexpr int kDesignTextHeight = 13;

class TLayoutScale {
public:
    explicit TLayoutScale(int textHeight) noexcept;
    static TLayoutScale Of(const QFont& windowFont);

    int operator()(int length) const noexcept;
    QPoint operator()(QPoint point) const noexcept;
    QSize operator()(QSize size) const noexcept;
    QRect operator()(const QRect& rect) const noexcept;

private:
    double ratio_;
};

} // namespace glim
