// A frame text cut into the lines it shows as: CR LF, a lone CR or a lone LF
// starts a new line. A text that begins with CR LF therefore shows an empty
// first line, and an empty text is one empty line.
#pragma once

#include <string_view>
#include <vector>

namespace glim {

std::vector<std::string_view> SplitFrameLines(std::string_view text);

// The art's lines of a frame text: its lines without the empty lines before
// the first one that holds anything. Those come from the file format (the
// break the reader puts before every line, and any a file begins with), not
// from the art. Only lines with no byte at all are dropped: a line of blanks
// is art. A text of empty lines only has no art lines. The terminal player
// and every export show these; the window shows the text as it is.
std::vector<std::string_view> FrameArtLines(std::string_view text);

} // namespace glim
