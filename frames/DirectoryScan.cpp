/*
 * Opens one folder as a directory stream and tells for each entry whether it is a regular file,
 * asking the system only when the entry's own type cannot say.
 */
#include "frames/DirectoryScan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glim {

DirectoryScan::DirectoryScan(const std::string& path)
{
    // O_CLOEXEC keeps the folder out of any program started meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    dir_ = ::fdopendir(fd);
    // The descriptor was not taken over by a stream, so it is closed here.
    if (dir_ == nullptr)
        ::close(fd);
}

DirectoryScan::~DirectoryScan()
{
    if (dir_ != nullptr)
        ::closedir(dir_);
}

int DirectoryScan::Fd() const noexcept
{
    return dir_ != nullptr ? ::dirfd(dir_) : -1;
}

bool DirectoryScan::IsRegularFile(const dirent& entry) const
{
    if (entry.d_type == DT_REG)
        return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    struct stat info {};
    // Flags 0 make fstatat follow a link, so a link to a file counts and a dangling link fails the
    // look.
    return ::fstatat(Fd(), entry.d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
}

} // namespace glim
