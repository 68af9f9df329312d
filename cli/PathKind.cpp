#include "cli/PathKind.h"

#include "base/Errors.h"
#include "base/UniqueFd.h"
#include "converter/BmpSignature.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace glimcli {

namespace {

bool IsRegularFile(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

PathKind ProbePath(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return PathKind::Other;
    if (S_ISDIR(info.st_mode))
        return PathKind::Folder;
    if (!S_ISREG(info.st_mode))
        return PathKind::Other;
    // Should the file become a FIFO after the stat, the open does not wait
    // for a writer, and the check after it refuses it.
    const glim::UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.IsOpen() || !IsRegularFile(file.Get()))
        return PathKind::Other;
    try {
        return glim::StartsAsBmp(file.Get()) ? PathKind::BmpFile : PathKind::Other;
    } catch (const glim::EReadError&) {
        return PathKind::Other;
    }
}

} // namespace glimcli
