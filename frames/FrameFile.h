// Frame files: n.frm holds one frame of text art as plain 8-bit text.
#pragma once

#include <cstdint>
#include <string>

namespace glim {

// "n.frm": the number in decimal without leading zeros.
std::string FrameFileName(int32_t n);

// Writes text as frame n in the current directory, line breaks normalised to
// CR LF, nothing added.
void WriteFrameFile(int32_t n, const std::string& text);
// The same, addressed inside folder (a path with or without a trailing '/').
void WriteFrameFile(const std::string& folder, int32_t n, const std::string& text);

// Reads a frame file by path and returns its frame text (every line preceded
// by CR LF). Throws EInOutError when the file cannot be opened or read.
std::string ReadFrameFile(const std::string& path);

} // namespace glim
