// Opening and reading a whole file for the frame reader, with the error
// codes of EInOutError.
#pragma once

#include "base/UniqueFd.h"

#include <cstddef>
#include <string>

#include <fcntl.h>

namespace glim {

// How every reader of a file beside a frame opens it. O_NONBLOCK: opening a
// FIFO must not wait for a writer.
inline constexpr int kNonBlockingReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

struct OpenedFile {
    UniqueFd fd;
    // Size when it was opened.
    std::size_t size = 0;
};

// Opens a regular file for reading. When path does not exist but its folder
// holds a regular file whose name differs from path's last part in ASCII
// letter case only, that file is opened instead (the first such name in byte
// order when there are several), so that every file the case-insensitive
// listing counts can also be read. Throws EInOutError.
OpenedFile OpenForReading(const std::string& path);

// Reads the file's bytes into a string, after lead spare bytes: as many as
// it held when opened (fewer if it shrank meanwhile), or up to its end when
// the system reported no size. Throws EInOutError when a read fails, and
// for EFBIG when the file holds more than `most` bytes, before any of them
// is read or allocated.
std::string ReadAll(const OpenedFile& file, std::size_t lead, std::size_t most);

} // namespace glim
