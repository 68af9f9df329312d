// Which of glimtrace-cli's two programs runs a command line: glimtrace-cli,
// which links no FFmpeg and so starts in a few milliseconds, or
// glimtrace-cli-media, which loads FFmpeg's libraries first. Told from the
// arguments alone and what their operands are (PathKind), before any input
// is read; in doubt, the one with FFmpeg. Help, usage errors and the
// version are printed alike by both, so they stay without.
#pragma once

#include "cli/Commands.h"
#include "cli/PathKind.h"

#include <functional>
#include <optional>
#include <string>

namespace glimcli {

enum class Program { WithoutMedia, WithMedia };

using PathProbe = std::function<PathKind(const std::string& path)>;

// all: the arguments after the program's name.
Program ChooseProgram(const Args& all, const PathProbe& probe);

// play's source: a folder's frame files need no FFmpeg; any other source
// (a file, "-" for standard input) is decoded through it.
Program PlayProgram(const std::optional<std::string>& source, const PathProbe& probe);

} // namespace glimcli
