#include "frames/FileReplacement.h"

#include "base/Errors.h"
#include "base/UniqueFd.h"
#include "frames/PendingTempFile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <system_error>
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
std::optional<mode_t> CheckWritableTarget(int folderFd, const std::string& name,
                                          const std::string& shownPath)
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

// A temporary file beside the target; hidden, so that no listing counts it
// while it is written. Tracked as pending, so a signal that ends the process
// meanwhile removes it (FrameWriterSignals).
class TempFile {
public:
    TempFile(int folderFd, const std::string& name, const std::string& shownPath) : folderFd_(folderFd)
    {
        static std::atomic<unsigned> counter{0};
        for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
            name_ = "." + name + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
            pending_.Track(folderFd, name_);
            fd_ = UniqueFd(::openat(folderFd, name_.c_str(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, kNewFileMode));
            if (fd_.IsOpen())
                return;
            if (errno != EEXIST)
                break;
        }
        ThrowCreateError(shownPath, errno);
    }
    ~TempFile()
    {
        fd_.Close();
        if (!renamed_)
            ::unlinkat(folderFd_, name_.c_str(), 0);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int Fd() const noexcept { return fd_.Get(); }
    // Stores all of bytes and closes the file; the errno of the step that
    // failed, or 0 when all went well.
    int WriteAndClose(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t put = ::write(fd_.Get(), bytes.data(), bytes.size());
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                return errno;
            if (put == 0)
                return EIO; // no progress and no reason given
            bytes.remove_prefix(static_cast<std::size_t>(put));
        }
        // Network file systems may report a full disk only on close.
        return fd_.Close();
    }
    bool RenameTo(const std::string& target)
    {
        renamed_ = ::renameat(folderFd_, name_.c_str(), folderFd_, target.c_str()) == 0;
        return renamed_;
    }

private:
    PendingTempFile pending_; // first in, last out: tracked until the file is gone or renamed
    int folderFd_;
    std::string name_;
    UniqueFd fd_;
    bool renamed_ = false;
};

} // namespace

void ReplaceFileContents(const std::string& folder, const std::string& name,
                         std::string_view bytes, const std::string& shownPath)
{
    const std::string folderPath = folder.empty() ? "." : folder;
    if (folderPath.find('\0') != std::string::npos || name.find('\0') != std::string::npos)
        ThrowCreateError(shownPath, EINVAL);
    UniqueFd folderFd(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd.IsOpen())
        ThrowCreateError(shownPath, errno);
    const std::optional<mode_t> oldMode = CheckWritableTarget(folderFd.Get(), name, shownPath);

    TempFile temp(folderFd.Get(), name, shownPath);
    // The replacement keeps the read, write and execute permissions of the
    // file it replaces.
    if (oldMode && ::fchmod(temp.Fd(), *oldMode) != 0)
        ThrowCreateError(shownPath, errno);
    if (const int writeError = temp.WriteAndClose(bytes); writeError != 0)
        throw EWriteError(writeError);
    if (!temp.RenameTo(name))
        ThrowCreateError(shownPath, errno);
}

} // namespace glim
