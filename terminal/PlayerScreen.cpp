#include "terminal/PlayerScreen.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace glim {
namespace {

constexpr std::array<std::string_view, 10> kKeyLines = {
    "space          pause / play",
    "<- ->          one frame back / on (pauses)",
    "Home           frame 1",
    "+ =            faster (half the interval)",
    "-              slower (twice the interval)",
    "Shift+arrows   move over a large frame",
    "PgUp PgDn      move a screen up / down",
    "i              status line",
    "?              these keys",
    "q  Ctrl-C      quit",
};
constexpr std::string_view kTitle = " keys ";
constexpr char kCorner = '+';
constexpr char kEdge = '-';
constexpr char kSide = '|';
constexpr int kPadding = 1;  // blanks between the box's side and its text
constexpr int kBorder = 1;   // one cell of box on each side

std::string Range(int first, int count, int whole)
{
    return std::to_string(first + 1) + "-" + std::to_string(first + count) + " of " + std::to_string(whole);
}

} // namespace

std::string StatusText(const PlayerStatus& status)
{
    std::string text = "frame " + std::to_string(status.frame) + " of " + std::to_string(status.count) + " | " +
                       std::to_string(status.interval) + " ms | " + (status.paused ? "paused" : "playing");
    const VisiblePart& v = status.visible;
    if (v.Cut()) {
        text += " | columns " + Range(v.firstColumn, v.columns, v.frameColumns) + ", rows " +
                Range(v.firstRow, v.rows, v.frameRows);
    }
    return text;
}

void DrawStatusLine(ScreenImage& image, const PlayerStatus& status)
{
    std::string line = StatusText(status);
    line.resize(static_cast<std::size_t>(image.Columns()), kBlank);
    image.Put(image.Rows() - 1, 0, line);
}

void DrawKeyHelp(ScreenImage& image)
{
    std::size_t widest = kTitle.size();
    for (const std::string_view line : kKeyLines)
        widest = std::max(widest, line.size());
    const int inner = static_cast<int>(widest) + 2 * kPadding;
    const int width = inner + 2 * kBorder;
    const int height = static_cast<int>(kKeyLines.size()) + 2 * kBorder;
    const int left = std::max(0, (image.Columns() - width) / 2);
    const int top = std::max(0, (image.Rows() - height) / 2);
    const std::string edge = kCorner + std::string(static_cast<std::size_t>(inner), kEdge) + kCorner;
    image.Put(top, left, edge);
    image.Put(top, left + kBorder + kPadding, kTitle);
    for (std::size_t i = 0; i < kKeyLines.size(); ++i) {
        std::string line(static_cast<std::size_t>(inner), ' ');
        line.replace(kPadding, kKeyLines[i].size(), kKeyLines[i]);
        image.Put(top + kBorder + static_cast<int>(i), left, kSide + line + kSide);
    }
    image.Put(top + height - kBorder, left, edge);
}

} // namespace glim
