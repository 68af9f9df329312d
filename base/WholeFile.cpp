/*
 * Holds the shared read and write loops. ReadUpTo and WriteFully retry reads and writes cut short
 * by a signal. OpenFileForReading opens with close-on-exec and refuses folders. ReadToEnd reads a
 * descriptor into a string after lead spare bytes, bounded by most. ReadWholeFile chains these
 * steps: open, take a size from fstat for regular files only, read, then turn an overflow or a
 * failed read into the program's errors.
 */
#include "base/WholeFile.h"

#include "base/Errors.h"
#include "base/UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glim {

namespace {

std::string FullPath(const std::string& fileName)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(fileName, error);
    // If absolute fails, the name is kept as given. Otherwise lexically_normal drops "." and ".."
    // parts, so "a/../b.png" becomes "<cwd>/b.png".
    return error ? fileName : full.lexically_normal().string();
}

// The open error names the file by its full path and gives the system's
// text for the error number (taken before anything can change errno).
[[noreturn]] void ThrowOpenError(const std::string& fileName, int error)
{
    throw EFOpenError(FullPath(fileName), std::strerror(error));
}

// Opening a folder succeeds on Linux; a folder is no file, so say so as
// the open would elsewhere.
void CheckIsFile(const UniqueFd& file, const std::string& fileName, struct stat& info)
{
    if (::fstat(file.Get(), &info) != 0)
        ThrowOpenError(fileName, errno);
    if (S_ISDIR(info.st_mode))
        ThrowOpenError(fileName, EISDIR);
}

} // namespace

ReadResult ReadUpTo(int fd, void* buffer, std::size_t capacity) noexcept
{
    char* const bytes = static_cast<char*>(buffer);
    ReadResult result;
    while (result.bytes < capacity) {
        const ssize_t got = ::read(fd, bytes + result.bytes, capacity - result.bytes);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            result.error = errno;
            break;
        }
        if (got == 0) {
            result.atEnd = true;
            break;
        }
        result.bytes += static_cast<std::size_t>(got);
    }
    return result;
}

int WriteFully(int fd, const void* data, std::size_t size, GoOnAfterSignal goOn) noexcept
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = ::write(fd, bytes, size);
        // When goOn says no, the write's errno is returned by the next branch.
        if (put < 0 && errno == EINTR && (goOn == nullptr || goOn()))
            continue;
        if (put < 0)
            return errno;
        // A write that puts nothing for a non-empty buffer would loop forever, so it is reported
        // as EIO.
        if (put == 0)
            return EIO;
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    return 0;
}

UniqueFd OpenFileForReading(const std::string& fileName)
{
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        ThrowOpenError(fileName, errno);
    UniqueFd file(fd);
    struct stat info {};
    CheckIsFile(file, fileName, info);
    return file;
}

WholeRead ReadToEnd(int fd, std::size_t sizeWhenOpened, std::size_t lead, std::size_t most)
{
    WholeRead result;
    if (sizeWhenOpened > most) {
        result.tooLarge = true;
        return result;
    }
    const bool sizeKnown = sizeWhenOpened > 0;
    std::string& buffer = result.bytes;
    // With a known size, the buffer is exactly lead plus size and one ReadUpTo fills it. Without
    // one, the buffer starts at min(64 KiB, most) and grows.
    buffer.resize(lead + (sizeKnown ? sizeWhenOpened : std::min(kReadChunk, most)));
    std::size_t filled = lead;
    for (;;) {
        const ReadResult read = ReadUpTo(fd, buffer.data() + filled, buffer.size() - filled);
        filled += read.bytes;
        if (read.error != 0) {
            result.error = read.error;
            break;
        }
        // A known size ends after one pass even if the file grew, because ReadUpTo already loops
        // until the buffer is full or the file ends.
        if (read.atEnd || sizeKnown)
            break;
        // With most = 100000, the first pass fills 65536 and the buffer grows to min(131072,
        // 100000). If the file has not ended once 100000 bytes are in, it counts as too large.
        if (filled - lead >= most) {
            result.tooLarge = true; // full, and not at its end
            break;
        }
        buffer.resize(lead + std::min(buffer.size() - lead + kReadChunk, most));
    }
    // Trims the buffer to the bytes really read, which also covers a file that shrank.
    buffer.resize(filled);
    return result;
}

std::string ReadWholeFile(const std::string& fileName, std::size_t most)
{
    const UniqueFd file = OpenFileForReading(fileName);
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0)
        throw EReadError();
    // A pipe's or device's st_size tells nothing, so anything but a regular file gets 0 and is
    // read in chunks.
    const std::size_t size = S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 0;
    WholeRead read = ReadToEnd(file.Get(), size, 0, most);
    if (read.tooLarge)
        ThrowOpenError(fileName, EFBIG);
    if (read.error != 0)
        throw EReadError();
    return std::move(read.bytes);
}

} // namespace glim
