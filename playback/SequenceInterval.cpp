/*
 * Turns a source's frame spacing into a whole interval and keeps it in a file in the sequence's
 * folder. Keep writes that file, or removes a stale one when there is no interval. Read accepts
 * the file back only when its content is exactly a decimal within the slider's range.
 */
#include "playback/SequenceInterval.h"

#include "base/Errors.h"
#include "base/Paths.h"
#include "base/TimeUnits.h"
#include "frames/FileReading.h"
#include "frames/FileReplacement.h"
#include "playback/IntervalLimits.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace glim {

namespace {


std::string PathIn(const std::string& folder)
{
    return JoinPath(folder, std::string(SequenceInterval::kFileName));
}

} // namespace

std::optional<int> SequenceInterval::ForFrameSeconds(double frameSeconds) noexcept
{
    // The negated comparison also rejects NaN, since NaN > 0 is false.
    if (!(frameSeconds > 0) || !std::isfinite(frameSeconds))
        return std::nullopt;
    // Rounding comes before clamping, so a tiny positive spacing that rounds to 0 still yields
    // kMinInterval rather than nothing.
    const double milliseconds = std::round(frameSeconds * kMillisecondsPerSecond);
    if (milliseconds <= kMinInterval)
        return kMinInterval;
    if (milliseconds >= kMaxInterval)
        return kMaxInterval;
    return static_cast<int>(milliseconds);
}

std::optional<int> SequenceInterval::Keep(const std::string& folder, double frameSeconds)
{
    const std::optional<int> interval = ForFrameSeconds(frameSeconds);
    if (interval)
        Write(folder, *interval);
    else
        Remove(folder);
    return interval;
}

void SequenceInterval::Write(const std::string& folder, int interval)
{
    const std::string name(kFileName);
    ReplaceFileContents(folder, name, std::to_string(interval) + "\n", ShownPath(folder, name));
}

void SequenceInterval::Remove(const std::string& folder)
{
    std::error_code error;
    // The error_code overload reports failure instead of throwing. A file that does not exist is
    // no error for std::filesystem::remove, so only a file that stays throws.
    std::filesystem::remove(PathIn(folder), error);
    if (error)
        throw EOSError(error.value(), error.message());
}

std::optional<int> SequenceInterval::Read(const std::string& folder)
{
    std::string content;
    try {
        // An Exception from opening or reading means there is no interval, not an error.
        content = ReadAll(OpenForReading(PathIn(folder)), 0, kMostBytes);
    } catch (const Exception&) {
        return std::nullopt;
    }
    // One trailing line break, as Write leaves it, is dropped. from_chars must then consume
    // everything, so "40\n" passes but "40 " or "+40" does not.
    if (!content.empty() && content.back() == '\n')
        content.pop_back();
    int interval = 0;
    const char* const end = content.data() + content.size();
    const auto [stop, error] = std::from_chars(content.data(), end, interval);
    if (content.empty() || error != std::errc() || stop != end || interval < kMinInterval || interval > kMaxInterval)
        return std::nullopt;
    return interval;
}

} // namespace glim
