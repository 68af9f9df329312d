#include "frames/FrameLines.h"

#include "frames/LineByteFinder.h"

namespace glim {

std::vector<std::string_view> SplitFrameLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    const char* p = text.data();
    const char* end = p + text.size();
    LineByteFinder finder(p, end);
    for (;;) {
        const char* stop = finder.Next(p);
        lines.emplace_back(p, static_cast<std::size_t>(stop - p));
        if (stop == end)
            return lines;
        p = stop + 1;
        if (*stop == kCR && p < end && *p == kLF)
            ++p; // CR LF is one break
    }
}

std::vector<std::string_view> FrameArtLines(std::string_view text)
{
    // Every line before the first byte that is neither CR nor LF (the two
    // bytes of kLineBreak) is empty.
    const std::size_t art = text.find_first_not_of(kLineBreak);
    if (art == std::string_view::npos)
        return {};
    return SplitFrameLines(text.substr(art));
}

} // namespace glim
