// The texts a video's frames give through the run, and the texts the
// ffmpeg command's BMP extraction of them gives: what the media tests
// compare.
#pragma once

#include "pictures/IPictureSequence.h"
#include "pictures/MediaRunOptions.h"
#include "support/TempDir.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mediatest {

inline constexpr std::int32_t kQuality = 3;

// Options by value: rate, start, duration (none: to the end), columns.
glim::MediaRunOptions Options(double fps, double start = 0, std::optional<double> duration = {},
                                     std::int32_t columns = 0);

// Runs the file's frames through PictureRun into a fresh folder and
// returns the frame files' texts, 1.frm first.
std::vector<std::string> RunFrames(const glimtest::TempDir& dir, const std::string& source,
                                   const glim::MediaRunOptions& options = {},
                                   std::int32_t quality = kQuality);

// The same for a sequence already open.
std::vector<std::string> RunSequence(const glimtest::TempDir& dir, glim::IPictureSequence& frames,
                                     std::int32_t quality = kQuality);

// The text of a BMP file as the run converts it.
std::string TextOfBmp(const std::string& bmp, std::int32_t quality = kQuality);
std::vector<std::string> TextsOfBmps(const std::vector<std::string>& bmps, std::int32_t quality = kQuality);

} // namespace mediatest
