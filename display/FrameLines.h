// A frame text cut into the lines it shows as: CR LF, a lone CR or a lone LF
// starts a new line. A text that begins with CR LF therefore shows an empty
// first line, and an empty text is one empty line.
#pragma once

#include <string_view>
#include <vector>

namespace glim {

std::vector<std::string_view> SplitFrameLines(std::string_view text);

} // namespace glim
