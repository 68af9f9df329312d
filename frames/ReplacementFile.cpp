#include "frames/ReplacementFile.h"

#include "base/Errors.h"
#include "base/WholeFile.h"

#include <atomic>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glim {

namespace {

constexpr mode_t kNewFileMode = 0666; // narrowed by the umask, as for any new file
// Only the read, write and execute bits carry over: set-user-ID, set-group-ID
// and sticky bits of the old file would otherwise land on a file that now
// belongs to whoever writes it (root, say).
constexpr mode_t kPermissionBits = 0777;
constexpr int kTempNameAttempts = 100;

[[noreturn]] void ThrowCreateError(const std::string& shownPath, int errnoValue)
{
    throw EFCreateError(shownPath, std::generic_category().message(errnoValue));
}

// The mode of an existing target, after checking that we may write it; no
// value when there is none yet.
std::optional<mode_t> CheckWritableTarget(int folderFd, const std::string& name, const std::string& shownPath)
{
    UniqueFd target(::openat(folderFd, name.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!target.IsOpen()) {
        if (errno == ENOENT)
            return std::nullopt;
        ThrowCreateError(shownPath, errno);
    }
    struct stat info {};
    if (::fstat(target.Get(), &info) != 0)
        ThrowCreateError(shownPath, errno);
    return info.st_mode & kPermissionBits;
}

} // namespace

ReplacementFile::ReplacementFile(const std::string& folder, const std::string& name, const std::string& shownPath)
    : shownPath_(shownPath), name_(name)
{
    const std::string folderPath = folder.empty() ? "." : folder;
    if (folderPath.find('\0') != std::string::npos || name.find('\0') != std::string::npos)
        ThrowCreateError(shownPath_, EINVAL);
    folderFd_ = UniqueFd(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd_.IsOpen())
        ThrowCreateError(shownPath_, errno);
    oldMode_ = CheckWritableTarget(folderFd_.Get(), name_, shownPath_);
    CreateTemp();
}

// Hidden, so that no listing counts it while it is written. Tracked as
// pending, so a signal that ends the process meanwhile removes it
// (FrameWriterSignals).
void ReplacementFile::CreateTemp()
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        tempName_ = "." + name_ + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
        pending_.Track(folderFd_.Get(), tempName_);
        fd_ = UniqueFd(::openat(folderFd_.Get(), tempName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                                kNewFileMode));
        if (fd_.IsOpen())
            return;
        if (errno != EEXIST)
            break;
    }
    const int error = errno;
    tempName_.clear();
    ThrowCreateError(shownPath_, error);
}

ReplacementFile::~ReplacementFile()
{
    fd_.Close();
    if (!renamed_ && !tempName_.empty())
        ::unlinkat(folderFd_.Get(), tempName_.c_str(), 0);
}

void ReplacementFile::Write(std::string_view bytes)
{
    if (const int error = WriteFully(fd_.Get(), bytes.data(), bytes.size()); error != 0)
        throw EWriteError(error);
}

void ReplacementFile::Commit()
{
    // The replacement keeps the read, write and execute permissions of the
    // file it replaces.
    if (oldMode_ && ::fchmod(fd_.Get(), *oldMode_) != 0)
        ThrowCreateError(shownPath_, errno);
    // Network file systems may report a full disk only on close.
    if (const int closeError = fd_.Close(); closeError != 0)
        throw EWriteError(closeError);
    renamed_ = ::renameat(folderFd_.Get(), tempName_.c_str(), folderFd_.Get(), name_.c_str()) == 0;
    if (!renamed_)
        ThrowCreateError(shownPath_, errno);
}

} // namespace glim
