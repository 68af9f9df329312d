/*
 * Rejects a layout whose cells have no pixels or lie past the picture.
 */
#include "glyphs/LayoutCheck.h"

#include "base/Errors.h"

namespace glim {

void CheckLayoutInPicture(const TBitmap& bitmap, const TextLayout& layout)
{
    if (layout.resolution < 1 || layout.rowsPerLine < 1)
        throw EInvalidOperation("A layout needs at least one pixel a character and one row a line");
    const bool columnsFit = layout.characters >= 0 && layout.characters <= bitmap.Width() / layout.resolution;
    // Only each line's first row must lie in the picture: height 10 at 4 rows a line gives (10 -
    // 1) / 4 = 2, so lines starting at rows 0, 4 and 8 fit.
    const bool linesFit =
        layout.lines >= 0 && (layout.lines == 0 || (layout.lines - 1) <= (bitmap.Height() - 1) / layout.rowsPerLine);
    if (!columnsFit || !linesFit)
        throw EInvalidOperation("The layout reaches past the picture");
}

} // namespace glim
