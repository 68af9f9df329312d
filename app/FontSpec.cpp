/*
 * Converts between TFontSpec and QFont and answers which built-in faces exist. LoadedFaces reads
 * the installed faces once into a static list. BuiltinFace, ShownBuiltinFaces, BuiltinFaceSpec and
 * DefaultFaceSpec all look up in that list. IsBuiltinFamily checks kInstalledFaces directly, so
 * its answer does not depend on which faces loaded.
 */
#include "app/FontSpec.h"

#include "display/InstalledFaces.h"

#include <QFontInfo>

#include <algorithm>

namespace glim {

QFont ToQFont(const TFontSpec& spec)
{
    QFont font(QString::fromStdString(spec.Family));
    // Where the family is missing, fall back to a fixed-pitch face.
    font.setStyleHint(QFont::TypeWriter);
    // A size of zero or less becomes 1 pixel; BuiltinFaceSpec gives 0 for a face that did not
    // load.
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

namespace {

// The built-in faces that load, read on first use.
const std::vector<LoadedFace>& LoadedFaces()
{
    static const std::vector<LoadedFace> faces = LoadInstalledFaces(kInstalledFaces);
    return faces;
}

} // namespace

const Cp437Face* BuiltinFace(const QString& family)
{
    for (const LoadedFace& loaded : LoadedFaces()) {
        if (family == QLatin1String(loaded.face->family))
            return &loaded.glyphs;
    }
    return nullptr;
}

bool IsBuiltinFamily(const QFont& font)
{
    return std::any_of(kInstalledFaces.begin(), kInstalledFaces.end(),
                       [&](const InstalledFace& face) { return font.family() == QLatin1String(face.family); });
}

std::vector<const InstalledFace*> ShownBuiltinFaces()
{
    std::vector<const InstalledFace*> shown;
    for (const LoadedFace& loaded : LoadedFaces())
        shown.push_back(loaded.face);
    return shown;
}

TFontSpec BuiltinFaceSpec(const InstalledFace& face)
{
    TFontSpec spec;
    spec.Family = face.family;
    const Cp437Face* loaded = BuiltinFace(QLatin1String(face.family));
    // 0 where the face did not load, which ToQFont later raises to 1 pixel.
    spec.PixelSize = loaded != nullptr ? loaded->CellHeight() : 0;
    return spec;
}

std::optional<TFontSpec> DefaultFaceSpec()
{
    const auto shown = ShownBuiltinFaces();
    // No face loaded: the caller falls back to a font of its own.
    if (shown.empty())
        return std::nullopt;
    return BuiltinFaceSpec(*shown.front());
}

} // namespace glim
