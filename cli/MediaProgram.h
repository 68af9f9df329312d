// glimtrace-cli-media, run in glimtrace-cli's place for the command lines
// that may need FFmpeg. It lies at a fixed place from glimtrace-cli's own
// file (its real path, links resolved), the same in the build tree as
// installed, so neither PATH nor the current folder can choose it.
#pragma once

#include <optional>
#include <string>

namespace glimcli {

// Its path, or nothing when this program's own path cannot be read (the
// reason in errno).
std::optional<std::string> MediaProgramPath();

// Runs it in this process's place with the same arguments, argv[0] kept.
// Returns only when it cannot be run, after the line "glimtrace-cli:
// FFmpeg support is not installed: PATH: REASON", with ExitFailure.
int RunMediaProgram(char** argv);

} // namespace glimcli
