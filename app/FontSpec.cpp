#include "app/FontSpec.h"

#include "base/Errors.h"

#include <QFontInfo>

#include <algorithm>
#include <optional>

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

const Cp437Face* BuiltinFace()
{
    static const std::optional<Cp437Face> face = []() -> std::optional<Cp437Face> {
        try {
            return Cp437Face::Load(kConsoleFacePath);
        } catch (const Exception&) {
            return std::nullopt; // the display keeps to the system's fonts
        }
    }();
    return face ? &*face : nullptr;
}

bool IsBuiltinFamily(const QFont& font)
{
    return font.family() == QLatin1String(kBuiltinFaceFamily);
}

TFontSpec BuiltinFaceSpec()
{
    TFontSpec spec;
    spec.Family = kBuiltinFaceFamily;
    spec.PixelSize = kBuiltinFacePixels;
    return spec;
}

} // namespace glim
