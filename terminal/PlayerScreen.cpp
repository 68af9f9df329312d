/*
 * Builds the status text for a folder's player and for a source's, and draws it, or the box of
 * keys, over an image through ScreenImage::Put, which cuts whatever falls outside. The two key
 * lists differ in stepping and speed, since a folder player halves an interval where a source
 * player doubles a speed. The box is sized by its widest line or title and centred, pinned to the
 * top left on a screen too small for it.
 */
#include "terminal/PlayerScreen.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace glim {
namespace {

// One row of the box each; the box grows to the longest line.
constexpr std::array<std::string_view, 10> kFolderKeyLines = {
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
constexpr std::array<std::string_view, 11> kSourceKeyLines = {
    "space          pause / play",
    "<-             one frame back, of the last kept",
    "->             one frame on (pauses)",
    "Home           from the start",
    "+ =            faster (twice the speed)",
    "-              slower (half the speed)",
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

constexpr int kSecondsPerMinute = 60;
constexpr int kHundredthsPerSecond = 100;
constexpr int kTwoDigits = 10; // below it a number gets a leading 0

// One-based and inclusive: first 60, count 80 and whole 200 give "61-140 of 200".
std::string Range(int first, int count, int whole)
{
    return std::to_string(first + 1) + "-" + std::to_string(first + count) + " of " + std::to_string(whole);
}

// 7 gives "07" and 35 stays "35"; ClockText passes it only values from 0 to 99.
std::string TwoDigits(std::int64_t value)
{
    std::string digits = std::to_string(value);
    if (value < kTwoDigits)
        digits.insert(0, 1, '0');
    return digits;
}

// "1:02.35": minutes, seconds and hundredths.
std::string ClockText(double seconds)
{
    // Negative times count as 0, and seconds are cut to whole hundredths, not rounded: 62.359
    // gives 6235 hundredths, 62 whole seconds, so "1:02.35".
    const auto hundredths = static_cast<std::int64_t>(std::max(0.0, seconds) * kHundredthsPerSecond);
    const std::int64_t wholeSeconds = hundredths / kHundredthsPerSecond;
    return std::to_string(wholeSeconds / kSecondsPerMinute) + ":" + TwoDigits(wholeSeconds % kSecondsPerMinute) +
           "." + TwoDigits(hundredths % kHundredthsPerSecond);
}

// "2x", "1/4x".
std::string SpeedText(int shift)
{
    // A shift of 1 gives 1 << 1, "2x"; a shift of -2 gives 1 << 2 under the bar, "1/4x".
    if (shift >= 0)
        return std::to_string(1 << shift) + "x";
    return "1/" + std::to_string(1 << -shift) + "x";
}

std::string CutText(const VisiblePart& v)
{
    // An uncut frame adds nothing, so the status ends at paused or playing, or at stepped back.
    if (!v.Cut())
        return {};
    return " | columns " + Range(v.firstColumn, v.columns, v.frameColumns) + ", rows " +
           Range(v.firstRow, v.rows, v.frameRows);
}

} // namespace

std::string StatusText(const PlayerStatus& status)
{
    std::string text = "frame " + std::to_string(status.frame) + " of " + std::to_string(status.count) + " | " +
                       std::to_string(status.interval) + " ms | " + (status.paused ? "paused" : "playing");
    return text + CutText(status.visible);
}

std::string StatusText(const SourceStatus& status)
{
    return "frame " + std::to_string(status.frame) + " | " + ClockText(status.seconds) + " | " +
           SpeedText(status.speedShift) + " | " + (status.paused ? "paused" : "playing") +
           (status.back ? ", stepped back" : "") + CutText(status.visible);
}

void DrawStatusLine(ScreenImage& image, const PlayerStatus& status)
{
    DrawStatusLine(image, StatusText(status));
}

void DrawStatusLine(ScreenImage& image, const std::string& text)
{
    // Padded with blanks or cut to exactly the image's width, so it covers the whole last row,
    // whatever the frame left there.
    std::string line = text;
    line.resize(static_cast<std::size_t>(image.Columns()), kBlank);
    // With no rows this is row -1, which Put leaves alone.
    image.Put(image.Rows() - 1, 0, line);
}

void DrawKeyHelp(ScreenImage& image, KeyHelp which)
{
    // The folder's list unless Source is asked for; the span lets both arrays, of 10 and 11 lines,
    // go through one loop.
    const std::span<const std::string_view> keyLines =
        which == KeyHelp::Folder ? std::span<const std::string_view>(kFolderKeyLines) : kSourceKeyLines;
    std::size_t widest = kTitle.size();
    for (const std::string_view line : keyLines)
        widest = std::max(widest, line.size());
    // A widest line of 40 gives inner 42 and width 44; 10 lines give height 12.
    const int inner = static_cast<int>(widest) + 2 * kPadding;
    const int width = inner + 2 * kBorder;
    const int height = static_cast<int>(keyLines.size()) + 2 * kBorder;
    // On a screen narrower or shorter than the box it starts at 0, and Put cuts off its right and
    // bottom.
    const int left = std::max(0, (image.Columns() - width) / 2);
    const int top = std::max(0, (image.Rows() - height) / 2);
    const std::string edge = kCorner + std::string(static_cast<std::size_t>(inner), kEdge) + kCorner;
    image.Put(top, left, edge);
    // Over the top edge, past the corner and one edge cell, so it reads "+- keys ---+".
    image.Put(top, left + kBorder + kPadding, kTitle);
    for (std::size_t i = 0; i < keyLines.size(); ++i) {
        std::string line(static_cast<std::size_t>(inner), ' ');
        // Each text starts one blank in from the side; the rest of inner stays blank up to the
        // right side.
        line.replace(kPadding, keyLines[i].size(), keyLines[i]);
        image.Put(top + kBorder + static_cast<int>(i), left, kSide + line + kSide);
    }
    image.Put(top + height - kBorder, left, edge);
}

} // namespace glim
