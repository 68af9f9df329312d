// The player's toolkit-free font description and Qt's QFont, both ways, and
// the built-in faces (display/InstalledFaces.h), drawn by display/ pixel for
// pixel. Each is named by a family of its own, which no system font has; a
// font of that family shows that face.
#pragma once

#include "display/Cp437Face.h"
#include "player/TFontSpec.h"

#include <QFont>

#include <optional>
#include <vector>

namespace glim {

struct InstalledFace;

QFont ToQFont(const TFontSpec& spec);
// The caller supplies the colour (0xRRGGBB), which a QFont does not carry.
TFontSpec ToFontSpec(const QFont& font, std::uint32_t color);

// The built-in face of a family, read once from its installed font; nothing
// for any other family, or when that file is missing or broken.
const Cp437Face* BuiltinFace(const QString& family);
bool IsBuiltinFamily(const QFont& font);
// The built-in faces that can be shown, best first.
std::vector<const InstalledFace*> ShownBuiltinFaces();
// A built-in face at its size (its cell's height in pixels), in black.
TFontSpec BuiltinFaceSpec(const InstalledFace& face);
// The display's first choice: the best built-in face that can be shown.
std::optional<TFontSpec> DefaultFaceSpec();

} // namespace glim
