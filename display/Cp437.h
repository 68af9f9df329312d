// Frame bytes as the OEM code page 437 font drew them: 128-255 are accented
// letters, box drawing and shades, and the control bytes are the small
// pictures (smileys, arrows) that font had in their place. The frame files stay
// byte-exact; only the display decodes. A fixed table keeps the result
// independent of the process's locale.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

namespace glim {

inline constexpr char kTab = '\t';
// Tab stops every this many character cells.
inline constexpr int kTabCells = 8;

// The cell a tab at `cell` moves to, in the caller's width of count.
template <std::integral Cell>
constexpr Cell NextTabStop(Cell cell) noexcept
{
    return (cell / kTabCells + 1) * kTabCells;
}

// The glyph shown for one frame byte. NUL shows as a blank; the tab byte is
// returned unchanged so that the caller can expand it.
char16_t Cp437Glyph(unsigned char byte) noexcept;

// Appends one glyph in UTF-8.
void AppendUtf8(std::string& out, char16_t glyph);

// The UTF-8 bytes of every glyph of the table are at most this many.
inline constexpr std::size_t kLongestUtf8Glyph = 3;

// One frame byte's glyph in UTF-8, padded so that a writer may copy a fixed
// kLongestUtf8Glyph + 1 bytes and step on by `length`.
struct Utf8Glyph {
    std::array<char, kLongestUtf8Glyph + 1> bytes;
    unsigned char length;

    std::string_view View() const noexcept { return {bytes.data(), length}; }
};

inline constexpr std::size_t kFrameBytes = 256;
using Utf8GlyphTable = std::array<Utf8Glyph, kFrameBytes>;

// Every frame byte's glyph in UTF-8, made from the glyphs above when the
// program is compiled. The tab byte, which callers expand themselves, is a
// blank.
extern const Utf8GlyphTable kCp437Utf8;

// One frame byte's glyph in UTF-8.
inline const Utf8Glyph& Cp437Utf8(unsigned char byte) noexcept
{
    return kCp437Utf8[byte];
}

// One line of frame bytes as UTF-8, tabs expanded to blanks at stops every
// kTabCells, and cut after maxCells character cells (a negative maxCells
// means no limit). No control byte reaches the output. When cells is given,
// it receives the number of character cells written.
std::string Cp437LineToUtf8(std::string_view line, int maxCells = -1, int* cells = nullptr);

} // namespace glim
