// The frame files a run wrote into a folder, for the tests of the program.
#pragma once

#include "support/TempDir.h"

#include <filesystem>
#include <string>
#include <vector>

namespace glimtest {

// The texts of 1.frm, 2.frm ... up to the first number missing.
inline std::vector<std::string> FrameTexts(const std::filesystem::path& folder)
{
    std::vector<std::string> frames;
    for (int n = 1; std::filesystem::exists(folder / (std::to_string(n) + ".frm")); ++n)
        frames.push_back(TempDir::Read(folder / (std::to_string(n) + ".frm")));
    return frames;
}

} // namespace glimtest
