// Frame files: n.frm holds one frame of text art as plain 8-bit text.
#pragma once

#include "base/CellColours.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace glim {

// "n.frm": the number in decimal without leading zeros.
std::string FrameFileName(int32_t n);

// The listing mask that counts a folder's frames.
inline constexpr std::string_view kFrameMask = "*.frm";

// Writes text as frame n inside folder (a path with or without a trailing
// '/'), line breaks normalised to CR LF, nothing added. The new bytes replace
// an old n.frm only once they are all stored, so a failed write leaves the
// old frame as it was. Throws EFCreateError (full path and the system's text)
// when the file or folder may not be written, EWriteError when the bytes
// cannot all be stored.
void WriteFrameFile(const std::string& folder, int32_t n, const std::string& text);

// Writes frame n inside folder with its colours: grid, the FrameGrid of
// text's lines, goes to n.colours (ColourFile::Write), then text to n.frm.
// Throws as both do; a failed colour file leaves the old frame as it was.
void WriteFrameFile(const std::string& folder, int32_t n, const std::string& text, const ColourGrid& grid);

// The largest frame file read: 64 MiB. A frame of 1920 columns and 1080
// lines is about 2 MB, and the largest picture the converter takes gives
// far less than this bound at any quality; a larger file (a sparse file of
// gigabytes, say) is a frame that cannot be read, in every reader, instead
// of gigabytes of memory.
inline constexpr std::size_t kMostFrameFileBytes = std::size_t{64} << 20;

// Reads a frame file by path and returns its frame text (every line preceded
// by CR LF). When path does not exist, a file of the same name in other
// letter case is read instead. Throws EInOutError when the file cannot be
// opened or read, or is no regular file, or holds more than
// kMostFrameFileBytes (for EFBIG); no file stays open either way.
std::string ReadFrameFile(const std::string& path);

} // namespace glim
