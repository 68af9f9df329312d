// A sequence's own speed: the milliseconds between two frames of the source
// it was converted from, kept in a small file beside the frames, so that
// playing and exporting it later keep the source's timing without being
// told. The name matches neither "*.frm" nor "*.bmp", so no listing counts
// it. Its content is the number in decimal, as a person would write it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace glim {

class SequenceInterval {
public:
    static constexpr std::string_view kFileName = "frames.interval";
    // The longest content read: a number of the interval's range with a
    // line break, and some room; a longer file is no interval of ours.
    static constexpr std::size_t kMostBytes = 16;

    // The interval that plays frames `frameSeconds` apart: rounded to whole
    // milliseconds within what the slider and the command line allow;
    // nothing for a time that is none (zero, negative, not a number).
    static std::optional<int> ForFrameSeconds(double frameSeconds) noexcept;

    // Keeps the speed of a sequence whose frames are frameSeconds apart (0:
    // no known speed) beside its frames: writes its interval, or removes an
    // older sequence's file when it has none. Returns the interval kept.
    // Throws as Write and Remove do.
    static std::optional<int> Keep(const std::string& folder, double frameSeconds);

    // Writes the interval beside the frames in folder, replacing an old one
    // only once whole. Throws as ReplaceFileContents does.
    static void Write(const std::string& folder, int interval);
    // Removes the folder's interval file, when there is one (a sequence
    // replaced by one of no known speed). Throws EOSError when it stays.
    static void Remove(const std::string& folder);
    // The folder's interval, when its file holds one within the slider's
    // range; nothing when there is no such file, it is no regular file, or
    // it holds anything else (it is untrusted: never more than kMostBytes
    // are read, and opening it never waits).
    static std::optional<int> Read(const std::string& folder);
};

} // namespace glim
