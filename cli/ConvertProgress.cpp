/*
 * Draws the progress that ConvertProgress.h declares on standard error. On a terminal each Show
 * wipes the current line and redraws one bar line fitted to the terminal's width; elsewhere each
 * Show writes one whole line. A picture's count is used only while it is at least the picture's
 * number, so a sequence that outruns the count it announced falls back to a bare counter and the
 * time so far. Time left is projected from the time since construction and the pictures finished,
 * and Clear after the last Show leaves the cursor on an empty line.
 */
#include "cli/ConvertProgress.h"

#include "cli/CommandLine.h"
#include "cli/TerminalSize.h"
#include "cli/TerminalText.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>

#include <unistd.h>

namespace glimcli {

namespace {

// The bar's inner width in characters; its '#' share is pictures finished over the count, rounded
// down.
constexpr std::size_t kBarWidth = 20;
constexpr std::size_t kColumnsForBar = 60; // narrower terminals get no bar
constexpr long kSecondsPerMinute = 60;
constexpr long kSecondsPerHour = 3600;
// The carriage return goes back to the first column and ESC [ K erases to the line's end, so a
// shorter redraw leaves nothing of the longer bar before it.
const char* const kClearLine = "\r\x1b[K";

std::size_t TerminalColumns()
{
    // Asked of standard error, where the bar goes; with no terminal size, or a width of zero, the
    // default terminal width is used.
    const std::optional<TerminalSize> size = QueryTerminalSize(STDERR_FILENO);
    return static_cast<std::size_t>(size && size->columns > 0 ? size->columns : kDefaultTerminalSize.columns);
}

// The count, when the sequence knows it and has not outrun it.
std::optional<int32_t> KnownCount(const glim::PictureProgress& picture)
{
    // A count below the number means the sequence went past what it announced: with Count 10 and
    // Number 11 this gives nothing, so the bar and the estimate are dropped rather than showing
    // 11/10 or a negative time left.
    if (picture.Count && *picture.Count >= picture.Number)
        return picture.Count;
    return std::nullopt;
}

std::string Counter(const glim::PictureProgress& picture)
{
    std::string counter = std::to_string(picture.Number);
    if (const std::optional<int32_t> count = KnownCount(picture)) {
        counter += '/';
        counter += std::to_string(*count);
    }
    return counter;
}

} // namespace

std::string FormatDuration(std::chrono::seconds duration)
{
    // Negative durations show as 0:00. For example, 3725 seconds gives 1 hour, 2 minutes, 5
    // seconds, shown as "1:02:05", and 65 seconds gives "1:05".
    const long total = std::max<long>(0, static_cast<long>(duration.count()));
    const long hours = total / kSecondsPerHour;
    const long minutes = total % kSecondsPerHour / kSecondsPerMinute;
    const long seconds = total % kSecondsPerMinute;
    std::string text;
    const auto append = [&text](long value, bool twoDigits) {
        if (twoDigits && value < 10)
            text += '0';
        text += std::to_string(value);
    };
    if (hours > 0) {
        append(hours, false);
        text += ':';
    }
    // The minutes get a leading zero only after an hour, so times under an hour read "m:ss".
    append(minutes, hours > 0);
    text += ':';
    append(seconds, true);
    return text;
}

ConvertProgress::ConvertProgress(bool terminal, std::string noun)
    : terminal_(terminal), noun_(std::move(noun)), start_(std::chrono::steady_clock::now())
{
}

void ConvertProgress::Show(const glim::PictureProgress& picture)
{
    if (!terminal_) {
        // One write per line, so it cannot interleave with other writers.
        std::string line = noun_ + ' ' + std::to_string(picture.Number);
        if (const std::optional<int32_t> count = KnownCount(picture)) {
            line += " of ";
            line += std::to_string(*count);
        }
        std::cerr << line + ": " + ShownText(picture.Name) + '\n';
        return;
    }
    // The clear and the new bar go in one write and are flushed, so the bar shows at once and
    // never sits beside the old one.
    std::cerr << std::string(kClearLine) + BarLine(picture, TerminalColumns()) << std::flush;
    // Lets Clear erase only when a bar is on screen, so a run that never drew leaves standard
    // error untouched.
    drawn_ = true;
}

void ConvertProgress::Clear()
{
    if (drawn_)
        std::cerr << kClearLine << std::flush;
    drawn_ = false;
}

// "[#####     ] 12/200 name.bmp 0:03 left", one column short of the width so
// the cursor never wraps.
std::string ConvertProgress::BarLine(const glim::PictureProgress& picture, std::size_t columns) const
{
    std::string line;
    const std::optional<int32_t> count = KnownCount(picture);
    if (columns >= kColumnsForBar && count) {
        // Show is called as picture Number starts, so one fewer is finished. With Number 12 of
        // 200, done is 11 and filled is 11 × 20 / 200 = 1.
        const auto done = static_cast<std::size_t>(picture.Number - 1);
        const std::size_t filled = done * kBarWidth / static_cast<std::size_t>(*count);
        line += '[';
        line.append(filled, '#');
        line.append(kBarWidth - filled, ' ');
        line += "] ";
    }
    line += Counter(picture);
    line += ' ';
    std::string tail(1, ' ');
    tail += TimeLeft(picture);
    // All but the name is ASCII: one column a byte.
    const std::size_t used = line.size() + tail.size() + 1;
    // The name gets whatever width the counter, bar and time leave. On a terminal too narrow for
    // them, room is 0 and the name takes no columns.
    const std::size_t room = columns > used ? columns - used : 0;
    line += TerminalText(ShownText(picture.Name)).Tail(room);
    line += tail;
    return line;
}

std::string ConvertProgress::TimeLeft(const glim::PictureProgress& picture) const
{
    // Pictures finished, as in BarLine; the first picture has none, so no rate is known yet.
    const int32_t done = picture.Number - 1;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
    const std::optional<int32_t> count = KnownCount(picture);
    if (!count)
        return FormatDuration(std::chrono::seconds(static_cast<std::chrono::seconds::rep>(elapsed.count()))) +
               " so far";
    if (done == 0)
        return "estimating";
    // In floating point: nanoseconds times a large count would overflow.
    const double left = std::ceil(elapsed.count() * (*count - done) / done);
    return FormatDuration(std::chrono::seconds(static_cast<std::chrono::seconds::rep>(left))) + " left";
}

} // namespace glimcli
