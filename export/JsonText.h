// Text as a JSON string that is also safe inside an HTML <script> element:
// besides the quote, the backslash and the control characters, <, >, & and
// the line and paragraph separators (U+2028, U+2029) are written as \u
// escapes, so no "</script>", "<!--" or line break of older JavaScript can
// end or change the script around it.
#pragma once

#include <string>
#include <string_view>

namespace glim {

// Appends utf8 as a quoted JSON string. Bytes that are no UTF-8 become
// U+FFFD, so the result is always valid JSON.
void AppendJsonString(std::string& out, std::string_view utf8);

// Bytes of unknown encoding (a file name) as UTF-8 that shows as it reads:
// valid UTF-8 stays, every other byte and every control character becomes
// U+FFFD.
std::string ShownUtf8(std::string_view bytes);

} // namespace glim
