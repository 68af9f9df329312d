// What every conversion of a picture's cells checks first: the layout's
// cells lie inside the picture.
#pragma once

#include "converter/ShadeLines.h"
#include "converter/TBitmap.h"

namespace glim {

// Throws EInvalidOperation for a layout of no pixels a character or rows a
// line, or one that reaches past the picture: a line must start on one of
// its rows and a character's block end within a row.
void CheckLayoutInPicture(const TBitmap& bitmap, const TextLayout& layout);

} // namespace glim
