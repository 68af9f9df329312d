// Pictures and videos made by the ffmpeg command for tests, and the BMP
// frames ffmpeg itself extracts from them: the reference the media path
// must match.
#pragma once

#include "support/TempDir.h"

#include <string>
#include <vector>

namespace glimtest {

// Runs ffmpeg with the arguments (quietly, overwriting) and returns its
// standard error; a failed run fails the test.
std::string RunFfmpeg(std::vector<std::string> args);

// Makes `name` in the folder from ffmpeg's test pattern: `frames` frames
// of 64 x 48 pixels at 2 per second, with any extra output arguments.
std::string MakeTestPattern(const TempDir& dir, const std::string& name, int frames,
                            const std::vector<std::string>& outputArgs = {});

// Every frame of the source as ffmpeg writes it to 24-bit BMP files, in
// order: the files' paths.
std::vector<std::string> ExtractBmpFrames(const TempDir& dir, const std::string& source);

} // namespace glimtest
