#include "converter/FileReader.h"

#include "converter/Errors.h"
#include "converter/UniqueFd.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glim {

namespace {

// Pipes and devices do not tell their length; reading them starts with this
// much room and doubles it as needed.
constexpr std::size_t kUnknownLengthChunk = 64 * 1024;

std::string FullPath(const std::string& fileName)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(fileName, error);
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

void Grow(ByteBuffer& buffer)
{
    ByteBuffer bigger(buffer.Size() * 2);
    std::memcpy(bigger.Data(), buffer.Data(), buffer.Size());
    buffer = std::move(bigger);
}

} // namespace

ByteBuffer ReadWholeFile(const std::string& fileName)
{
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        ThrowOpenError(fileName, errno);
    const UniqueFd file(fd);
    struct stat info {};
    CheckIsFile(file, fileName, info);
    const bool knownLength = S_ISREG(info.st_mode);
    // One byte more than the length, so the read that finds the end of a
    // regular file needs no second block.
    ByteBuffer buffer(knownLength ? static_cast<std::size_t>(info.st_size) + 1 : kUnknownLengthChunk);
    std::size_t used = 0;
    for (;;) {
        if (used == buffer.Size())
            Grow(buffer);
        const ssize_t got = ::read(file.Get(), buffer.Data() + used, buffer.Size() - used);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw EReadError();
        }
        used += static_cast<std::size_t>(got);
    }
    buffer.Truncate(used);
    return buffer;
}

} // namespace glim
