// Reading whole files: the one read loop every reader of the program uses,
// and the whole-file read of a picture; and the one loop that writes all of
// a buffer.
#pragma once

#include "base/UniqueFd.h"

#include <cstddef>
#include <string>

namespace glim {

// The step in which files that do not tell their length (pipes, devices,
// some system files) are read.
inline constexpr std::size_t kReadChunk = 64 * 1024;

// Where a read of an open file stopped.
struct ReadResult {
    std::size_t bytes = 0; // read into the buffer
    bool atEnd = false;    // the file ended before the buffer was full
    int error = 0;         // errno of a read that failed, or 0
    bool stopped = false;  // a stop was asked for while it waited (SourceInput)
};

// Reads from `fd` into `buffer` until `capacity` bytes are in, the file
// ends or a read fails; a read cut short by a signal goes on.
ReadResult ReadUpTo(int fd, void* buffer, std::size_t capacity) noexcept;

// Whether a write a signal interrupted goes on (a terminal's writer stops
// for a stop signal).
using GoOnAfterSignal = bool (*)() noexcept;

// Writes all `size` bytes to `fd`; a write cut short by a signal goes on
// unless goOn (when given) says not to, and then gives EINTR. Returns 0, or
// the errno of the write that failed (EIO for one that wrote nothing and
// told no reason).
int WriteFully(int fd, const void* data, std::size_t size, GoOnAfterSignal goOn = nullptr) noexcept;

// Opens the named file for reading. Throws EFOpenError, naming the file by
// its full path, when it cannot be opened or is a folder.
UniqueFd OpenFileForReading(const std::string& fileName);

// A whole file's bytes after `lead` spare ones, or why they could not be read.
struct WholeRead {
    std::string bytes;
    int error = 0;         // errno of a read that failed
    bool tooLarge = false; // more than the bound
};

// The one loop that reads a whole file: the bytes `fd` held when it was
// opened (`sizeWhenOpened`; fewer if it shrank), or, when the system
// reported no size (0), up to its end in steps. Never more than `most`: a
// larger size is refused before anything is allocated or read. Each caller
// turns a failure into its own reader's error.
WholeRead ReadToEnd(int fd, std::size_t sizeWhenOpened, std::size_t lead, std::size_t most);

// Returns every byte of the named file (a relative name is taken from the
// current folder). Throws EFOpenError when the file cannot be opened or
// holds more than `most` bytes, EReadError when reading it fails half-way.
std::string ReadWholeFile(const std::string& fileName, std::size_t most);

} // namespace glim
