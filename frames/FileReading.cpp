/*
 * Opens frame files by path, falling back on a name that differs only in ASCII letter case,
 * refuses anything but regular files, and reads them whole under a size bound, turning each errno
 * into EInOutError.
 */
#include "frames/FileReading.h"

#include "base/Errors.h"
#include "base/IoErrorCodes.h"
#include "base/Paths.h"
#include "base/WholeFile.h"
#include "frames/AsciiCase.h"
#include "frames/DirectoryScan.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace glim {

namespace {

std::string LastPartOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<UniqueFd> OpenCaseVariant(const std::string& path)
{
    const std::string wanted = LastPartOf(path);
    if (wanted.empty())
        return std::nullopt;
    const std::string folder = FolderOfFile(path);
    DirectoryScan scan(folder.empty() ? "." : folder);
    std::optional<std::string> best;
    const auto sameLetters = [&wanted](const char* name) { return EqualIgnoringAsciiCase(name, wanted); };
    // The byte-wise smallest of several case variants is kept, so the choice does not depend on
    // the folder's read order: "A.FRM" beats "a.frm" since 'A' < 'a'.
    while (const char* name = scan.NextRegularFile(sameLetters)) {
        if (!best || *best > name)
            best = name;
    }
    if (!best)
        return std::nullopt;
    // Opened relative to the scanned folder's descriptor, so the name found is looked up in that
    // same folder.
    UniqueFd file(::openat(scan.Fd(), best->c_str(), kNonBlockingReadFlags));
    if (!file.IsOpen())
        return std::nullopt;
    return file;
}

} // namespace

OpenedFile OpenForReading(const std::string& path)
{
    // A NUL would cut the name short and open some other file.
    if (path.find('\0') != std::string::npos)
        throw EInOutError(EInOutError::InvalidFilename);
    UniqueFd file(::open(path.c_str(), kNonBlockingReadFlags));
    if (!file.IsOpen()) {
        const int openError = errno;
        std::optional<UniqueFd> variant;
        // Only a missing name tries a case variant; any other failure, or no variant found, throws
        // the first open's errno.
        if (openError == ENOENT)
            variant = OpenCaseVariant(path);
        if (!variant)
            ThrowInOutError(openError);
        file = std::move(*variant);
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0)
        ThrowInOutError(errno);
    // Folders, FIFOs and devices are no frame files (the listing never counts
    // them); reading one could block or never end.
    if (!S_ISREG(info.st_mode))
        throw EInOutError(EInOutError::AccessDenied);
    return {std::move(file), static_cast<std::size_t>(info.st_size)};
}

std::string ReadAll(const OpenedFile& file, std::size_t lead, std::size_t most)
{
    WholeRead read = ReadToEnd(file.fd.Get(), file.size, lead, most);
    // A file over `most` bytes is reported as EFBIG even when a read error also occurred.
    if (read.tooLarge)
        ThrowInOutError(EFBIG);
    if (read.error != 0)
        ThrowInOutError(read.error);
    return std::move(read.bytes);
}

} // namespace glim
