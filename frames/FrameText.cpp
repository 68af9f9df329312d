#include "frames/FrameText.h"

#include "frames/LineByteFinder.h"

#include <cstring>

namespace glim {

namespace {

std::size_t CountByte(std::string_view bytes, char wanted) noexcept
{
    std::size_t count = 0;
    const char* end = bytes.data() + bytes.size();
    for (const char* p = bytes.data(); p < end; ++count) {
        p = static_cast<const char*>(std::memchr(p, wanted, static_cast<std::size_t>(end - p)));
        if (p == nullptr)
            break;
        ++p;
    }
    return count;
}

std::string_view BeforeEndOfText(std::string_view bytes) noexcept
{
    const std::size_t stop = bytes.find(kEndOfText);
    return stop == std::string_view::npos ? bytes : bytes.substr(0, stop);
}

// The line rule for content that holds no Ctrl-Z and is not empty.
std::string FrameTextOfContent(std::string_view content)
{
    std::string text;
    text.reserve(kLineBreak.size() + content.size() + content.size() / 8);
    text += kLineBreak;
    const char* p = content.data();
    const char* end = p + content.size();
    LineByteFinder finder(p, end);
    while (p < end) {
        const char* stop = finder.Next(p);
        text.append(p, stop);
        if (stop == end)
            break;
        // A lone CR is dropped; so is the CR of a CR LF, whose LF ends the line.
        // An LF that is the last byte ends the last line: no empty line follows.
        if (*stop == kLF && stop + 1 != end)
            text += kLineBreak;
        p = stop + 1;
    }
    return text;
}

} // namespace

bool HasOnlyCrLfBreaks(std::string_view bytes) noexcept
{
    std::size_t lineFeeds = 0;
    for (std::size_t at = bytes.find(kLF); at != std::string_view::npos; at = bytes.find(kLF, at + 1)) {
        if (at == 0 || bytes[at - 1] != kCR)
            return false;
        ++lineFeeds;
    }
    return CountByte(bytes, kCR) == lineFeeds;
}

std::string NormaliseLineBreaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == kCR) {
            out += kLineBreak;
            if (i + 1 < text.size() && text[i + 1] == kLF)
                ++i;
        } else if (c == kLF) {
            out += kLineBreak;
        } else {
            out += c;
        }
    }
    return out;
}

std::string FrameTextFromBytes(std::string_view fileBytes)
{
    const std::string_view content = BeforeEndOfText(fileBytes);
    return content.empty() ? std::string() : FrameTextOfContent(content);
}

std::string FrameTextOnceWritten(std::string_view text)
{
    if (HasOnlyCrLfBreaks(text))
        return FrameTextFromBytes(text);
    return FrameTextFromBytes(NormaliseLineBreaks(text));
}

std::string FrameTextFromLeadBuffer(std::string buffer)
{
    const std::string_view content =
        BeforeEndOfText(std::string_view(buffer).substr(kFrameTextLead));
    if (content.empty())
        return {};
    if (!HasOnlyCrLfBreaks(content))
        return FrameTextOfContent(content);
    // Lines broken by CR LF only: the frame text is CR LF, then the bytes
    // without a final CR LF.
    std::size_t length = kFrameTextLead + content.size();
    if (content.ends_with(kLineBreak))
        length -= kLineBreak.size();
    buffer.resize(length);
    buffer.replace(0, kFrameTextLead, kLineBreak);
    return buffer;
}

} // namespace glim
