// Progress of a conversion on standard error: on a terminal one bar
// redrawn in place (picture n of K, its name, the time left; without K,
// which a video may not tell, picture n and the time so far); elsewhere one
// plain line per picture, so logs stay readable.
#pragma once

#include "batch/PictureRun.h"

#include <chrono>
#include <string>
#include <string_view>

namespace glimcli {

// "m:ss", or "h:mm:ss" from an hour on.
std::string FormatDuration(std::chrono::seconds duration);

class ConvertProgress {
public:
    // noun: what the plain lines call each picture ("picture 3 of 9: x").
    ConvertProgress(bool terminal, std::string noun);

    // Called as each picture starts.
    void Show(const glim::PictureProgress& picture);
    // Wipes the bar, so the command's last line starts on a clean line.
    void Clear();

private:
    std::string BarLine(const glim::PictureProgress& picture, std::size_t columns) const;
    std::string TimeLeft(const glim::PictureProgress& picture) const;

    bool terminal_;
    std::string noun_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point start_;
};

} // namespace glimcli
