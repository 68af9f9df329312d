#include "app/FontSpec.h"

#include <QFontInfo>

#include <algorithm>

namespace glim {

QFont ToQFont(const TFontSpec& spec)
{
    QFont font(QString::fromStdString(spec.Family));
    // Where the family is missing, fall back to a fixed-pitch face.
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(std::max(1, spec.PixelSize));
    font.setBold(spec.Bold);
    font.setItalic(spec.Italic);
    font.setUnderline(spec.Underline);
    font.setStrikeOut(spec.StrikeOut);
    return font;
}

TFontSpec ToFontSpec(const QFont& font, std::uint32_t color)
{
    TFontSpec spec;
    spec.Family = font.family().toStdString();
    // The font dialog answers in points; the label works in pixels.
    spec.PixelSize = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    spec.Bold = font.bold();
    spec.Italic = font.italic();
    spec.Underline = font.underline();
    spec.StrikeOut = font.strikeOut();
    spec.Color = color;
    return spec;
}

} // namespace glim
