#include "export/CastWriter.h"

#include "display/Cp437.h"
#include "display/FrameLines.h"
#include "export/JsonText.h"

#include <algorithm>
#include <limits>

namespace glim {

namespace {

constexpr int kCastVersion = 2;
constexpr std::int64_t kMillisecondsPerSecond = 1000;
constexpr std::string_view kHome = "\x1b[H";
constexpr std::string_view kClearLineEnd = "\x1b[K";
constexpr std::string_view kClearBelow = "\x1b[J";
constexpr std::string_view kNewLine = "\r\n";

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

} // namespace

CastWriter::CastWriter(ByteWriter write, CellExtent canvas, std::string_view title, int intervalMs)
    : write_(std::move(write)), canvas_(canvas), intervalMs_(intervalMs)
{
    std::string header = "{\"version\": " + std::to_string(kCastVersion) +
                         ", \"width\": " + std::to_string(canvas.columns) +
                         ", \"height\": " + std::to_string(canvas.rows) + ", \"title\": ";
    AppendJsonString(header, ShownUtf8(title));
    header += "}\n";
    write_(header);
}

void CastWriter::AddFrame(std::string_view text)
{
    std::string event = "[";
    event += Seconds(frames_ * intervalMs_);
    event += ", \"o\", ";
    AppendJsonString(event, TerminalFrame(text, canvas_));
    event += "]\n";
    write_(event);
    ++frames_;
}

std::string CastWriter::TerminalFrame(std::string_view text, CellExtent canvas)
{
    std::string out(kHome);
    auto lines = FrameArtLines(text);
    // Cut to the canvas, in case a frame grew since it was measured.
    if (static_cast<std::int64_t>(lines.size()) > canvas.rows)
        lines.resize(static_cast<std::size_t>(canvas.rows));
    const auto columns = static_cast<int>(std::min<std::int64_t>(canvas.columns, std::numeric_limits<int>::max()));
    for (std::size_t row = 0; row < lines.size(); ++row) {
        int cells = 0;
        out += Cp437LineToUtf8(lines[row], columns, &cells);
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
