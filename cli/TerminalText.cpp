/*
 * Decodes text character by character with mbrtowc and keeps each character's byte offset in the
 * shown text and its width, so Tail can count columns back from the end and cut only between
 * characters.
 */
#include "cli/TerminalText.h"

#include <cwchar>

namespace glimcli {

namespace {

constexpr char kReplacement = '?';
constexpr std::string_view kEllipsis = "...";
// mbrtowc's answers for a byte sequence that is no character, or only the
// start of one.
constexpr std::size_t kInvalid = static_cast<std::size_t>(-1);
constexpr std::size_t kIncomplete = static_cast<std::size_t>(-2);

} // namespace

TerminalText::TerminalText(std::string_view text)
{
    std::mbstate_t state{};
    while (!text.empty()) {
        wchar_t wide = 0;
        std::size_t length = std::mbrtowc(&wide, text.data(), text.size(), &state);
        const bool character = length != kInvalid && length != kIncomplete && length != 0;
        const int width = character ? ::wcwidth(wide) : -1;
        if (!character) {
            // One '?' a byte: the next one may start a character again.
            length = 1;
            // mbrtowc leaves the state unspecified after a bad sequence, so decoding restarts from
            // the initial state.
            state = std::mbstate_t{};
        }
        characters_.push_back({shown_.size(), width < 0 ? 1 : static_cast<std::size_t>(width)});
        if (width < 0)
            shown_ += kReplacement;
        else
            shown_.append(text.substr(0, length));
        text.remove_prefix(length);
        columns_ += characters_.back().columns;
    }
}

std::string TerminalText::Tail(std::size_t columns) const
{
    if (columns_ <= columns)
        return shown_;
    if (columns <= kEllipsis.size())
        return std::string(kEllipsis.substr(0, columns));
    std::size_t from = characters_.size();
    // With 10 columns of text and columns 6, 3 columns remain for characters: the loop steps back
    // while the next character still fits, so a two-column character that would need a fourth is
    // left out.
    for (std::size_t kept = 0; from > 0 && kept + characters_[from - 1].columns <= columns - kEllipsis.size();)
        kept += characters_[--from].columns;
    const std::size_t offset = from < characters_.size() ? characters_[from].offset : shown_.size();
    return std::string(kEllipsis) + shown_.substr(offset);
}

} // namespace glimcli
