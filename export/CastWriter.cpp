#include "export/CastWriter.h"

#include "base/TimeUnits.h"
#include "display/Cp437.h"
#include "display/FrameColours.h"
#include "export/JsonText.h"
#include "export/ShownCells.h"
#include "frames/FrameLines.h"
#include "frames/FrameText.h"
#include "terminal/ColouredText.h"
#include "terminal/ScreenPen.h"

#include <algorithm>
#include <array>
#include <limits>

namespace glim {

namespace {

constexpr int kCastVersion = 2;
constexpr std::string_view kHome = "\x1b[H";
constexpr std::string_view kClearLineEnd = "\x1b[K";
constexpr std::string_view kClearBelow = "\x1b[J";
constexpr std::string_view kNewLine = "\r\n";
// The 256-colour palette, not 24 bits: asciinema's player and nearly every
// terminal take it, and its cube holds black and white exactly.
constexpr ColourDepth kCastColours = ColourDepth::Palette256;

// The theme's palette, in the order of the SGR colours 0 to 15: the VGA
// text mode's, whose font and code page the frames are drawn in.
constexpr std::size_t kPaletteColours = 16;
constexpr std::array<std::uint32_t, kPaletteColours> kVgaPalette = {
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF,
};
constexpr char kPaletteSeparator = ':';
constexpr int kHexDigitBits = 4;
constexpr int kColourHexDigits = 6;
constexpr std::uint32_t kHexDigitMask = 0xF;

// "#rrggbb", as the theme wants its colours.
std::string CssColour(std::uint32_t colour)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text = "#";
    for (int digit = kColourHexDigits - 1; digit >= 0; --digit)
        text += kHex[(colour >> (digit * kHexDigitBits)) & kHexDigitMask];
    return text;
}

std::string Theme()
{
    std::string palette;
    for (const std::uint32_t colour : kVgaPalette) {
        if (!palette.empty())
            palette += kPaletteSeparator;
        palette += CssColour(colour);
    }
    return "{\"fg\": \"" + CssColour(kDefaultInk) + "\", \"bg\": \"" + CssColour(kDefaultPaper) +
           "\", \"palette\": \"" + palette + "\"}";
}

const ScreenPen& CastPen()
{
    static const ScreenPen pen(kCastColours);
    return pen;
}

// Seconds with three decimals, from whole milliseconds.
std::string Seconds(std::int64_t milliseconds)
{
    constexpr std::int64_t kDecimalBase = 10;
    const std::int64_t rest = milliseconds % kMillisecondsPerSecond;
    std::string text = std::to_string(milliseconds / kMillisecondsPerSecond) + '.';
    for (std::int64_t place = kMillisecondsPerSecond / kDecimalBase; place > 1 && rest < place; place /= kDecimalBase)
        text += '0';
    text += std::to_string(rest);
    return text;
}

// One art line in its cells' ink and paper, cut after maxCells cells, the
// pen reset after it; cells receives the cells written.
std::string LineInColour(std::string_view line, std::int64_t row, const ColourGrid& grid, int maxCells, int* cells)
{
    ShownCells shown = ShownCells::OfLine(line, row, grid, maxCells);
    *cells = static_cast<int>(shown.bytes.size());
    const ColourGrid lineGrid{1, *cells, std::move(shown.colours)};
    const std::string drawn = ColouredText(std::string(kLineBreak) + shown.bytes, lineGrid);
    // The line starts where the cursor is, not on a new line.
    return drawn.substr(kLineBreak.size());
}

} // namespace

CastWriter::CastWriter(ByteWriter write, CellExtent canvas, std::string_view title, int intervalMs)
    : write_(std::move(write)), canvas_(canvas), intervalMs_(intervalMs)
{
    std::string header = "{\"version\": " + std::to_string(kCastVersion) +
                         ", \"width\": " + std::to_string(canvas.columns) +
                         ", \"height\": " + std::to_string(canvas.rows) + ", \"title\": ";
    AppendJsonString(header, ShownUtf8(title));
    header += ", \"theme\": " + Theme() + "}\n";
    write_(header);
}

void CastWriter::AddFrame(std::string_view text, const ColourGrid* colours)
{
    WriteEvent(TerminalFrame(text, canvas_, colours));
    ++frames_;
}

// After the last frame's interval: the terminal that played the recording
// gets its own colours back, and the last frame has its time as the others.
void CastWriter::Finish()
{
    WriteEvent(kResetPen);
}

void CastWriter::WriteEvent(std::string_view output)
{
    std::string event = "[";
    event += Seconds(frames_ * intervalMs_);
    event += ", \"o\", ";
    AppendJsonString(event, output);
    event += "]\n";
    write_(event);
}

// Every frame sets the pen again, so each event draws the same wherever
// playback starts.
std::string CastWriter::TerminalFrame(std::string_view text, CellExtent canvas, const ColourGrid* colours)
{
    std::string out = CastPen().Set();
    out += kHome;
    auto lines = FrameArtLines(text);
    // Cut to the canvas, in case a frame grew since it was measured.
    if (static_cast<std::int64_t>(lines.size()) > canvas.rows)
        lines.resize(static_cast<std::size_t>(canvas.rows));
    const auto columns = static_cast<int>(std::min<std::int64_t>(canvas.columns, std::numeric_limits<int>::max()));
    for (std::size_t row = 0; row < lines.size(); ++row) {
        int cells = 0;
        if (colours != nullptr) {
            out += LineInColour(lines[row], static_cast<std::int64_t>(row), *colours, columns, &cells);
            // What is cleared after the line is the canvas, in the default paper.
            out += CastPen().Set();
        } else {
            out += Cp437LineToUtf8(lines[row], columns, &cells);
        }
        // A full line leaves the cursor waiting to wrap, where clearing
        // would erase its last glyph.
        if (cells < columns)
            out += kClearLineEnd;
        if (row + 1 < lines.size())
            out += kNewLine;
    }
    // The rows below, when the frame leaves any: a step down from the last
    // line never scrolls then. A frame without art clears from the top.
    if (static_cast<std::int64_t>(lines.size()) < canvas.rows) {
        if (!lines.empty())
            out += kNewLine;
        out += kClearBelow;
    }
    return out;
}

} // namespace glim
