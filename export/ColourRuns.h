// A frame's colours as the web page carries them: the ink of every cell of
// the art lines as they show (tabs expanded, line after line), then the
// paper of every cell, each plane as codes of a byte followed by colours of
// three bytes (red, green, blue): a run of cells of one colour, or a block
// of cells each with its own. A flat plane (the black paper of ink-only art)
// takes a few bytes a line; a photographic one not quite 3 bytes a cell.
// In base64 no colour can end a JSON string or the <script>; the page sets
// the colours it decodes from numbers only.
#pragma once

#include "base/CellColours.h"

#include <string>
#include <string_view>

namespace glim {

// A code below kLiteralBlock: a run of code + 1 cells of the one colour
// after it. From kLiteralBlock on: code - kLiteralBlock + 1 cells, a colour
// each.
inline constexpr int kLiteralBlock = 128;
inline constexpr int kLongestRun = kLiteralBlock;
inline constexpr int kColourBytes = 3;

// The colour data of the art lines of text, coloured by grid (its columns
// count each line's bytes, as FrameWalk hands it over; a byte outside it
// takes the default colours).
std::string ColourRuns(std::string_view text, const ColourGrid& grid);

// Bytes as base64 (RFC 4648, padded).
std::string Base64(std::string_view bytes);

} // namespace glim
