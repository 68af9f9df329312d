// What a command's operand names, as far as choosing the program that runs
// it cares (ProgramChoice).
#pragma once

#include <string>

namespace glimcli {

enum class PathKind {
    Folder,
    BmpFile, // a regular file for TBitmap's own loader (IsBmpFile)
    Other,   // another file, a FIFO, a device, or nothing there
};

// Follows links. Reads at most the two bytes a regular file starts with,
// and nothing of anything else; a path that cannot be looked at is Other.
PathKind ProbePath(const std::string& path);

} // namespace glimcli
