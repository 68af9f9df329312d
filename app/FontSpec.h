// The player's toolkit-free font description and Qt's QFont, both ways.
#pragma once

#include "player/TFontSpec.h"

#include <QFont>

namespace glim {

QFont ToQFont(const TFontSpec& spec);
// A font dialog's answer has no colour; the caller supplies the one to keep.
TFontSpec ToFontSpec(const QFont& font, std::uint32_t color);

} // namespace glim
