// The player's toolkit-free font description and Qt's QFont, both ways, and
// the built-in face: the console's 8 x 8 VGA face, drawn by display/ pixel
// for pixel. It is named by a family of its own, which no system font has;
// a font of that family shows the built-in face.
#pragma once

#include "display/Cp437Face.h"
#include "player/TFontSpec.h"

#include <QFont>

namespace glim {

inline constexpr const char* kBuiltinFaceFamily = "Glimtrace VGA 8x8";
inline constexpr int kBuiltinFacePixels = Cp437Face::kCellSize;

QFont ToQFont(const TFontSpec& spec);
// The caller supplies the colour (0xRRGGBB), which a QFont does not carry.
TFontSpec ToFontSpec(const QFont& font, std::uint32_t color);

// The built-in face, read once from the installed console font; nothing when
// that file is missing or broken.
const Cp437Face* BuiltinFace();
bool IsBuiltinFamily(const QFont& font);
// The built-in face at its size, in black.
TFontSpec BuiltinFaceSpec();

} // namespace glim
