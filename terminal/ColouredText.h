// A frame's text with its colours as a terminal is sent it: each byte its
// code page 437 glyph in UTF-8, the pen set before a cell only where its
// ink or paper differs from the cell before, and every line's colours
// reset at its end, so neither a line break nor the shell's prompt after
// the last line takes on a paper colour.
#pragma once

#include "base/CellColours.h"

#include <string>
#include <string_view>

namespace glim {

// `text` has the frame's form, CR LF before every line and one byte a
// cell, `colours.lines` lines of `colours.columns` cells (the form
// ColourArt gives); the CR LFs are kept. Throws EInvalidOperation when the
// text is not of the colours' lines and columns.
std::string ColouredText(std::string_view text, const ColourGrid& colours);

} // namespace glim
