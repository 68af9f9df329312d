// A file written in steps that replaces its target only when whole: the
// bytes go to a hidden temporary file beside the target, which is renamed
// over it at the end. Until then the target stays as it was, and a
// replacement given up (an error, a stop) leaves no temporary file behind.
#pragma once

#include "base/UniqueFd.h"
#include "frames/PendingTempFile.h"

#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace glim {

class ReplacementFile {
public:
    // Prepares to replace (or create) name inside folder ("" is the current
    // directory); shownPath names the file in error messages. Throws
    // EFCreateError when the target may not be written or the folder takes
    // no new file. The folder is held open, so later changes of the current
    // directory do not move the target.
    ReplacementFile(const std::string& folder, const std::string& name, const std::string& shownPath);
    // Removes the temporary file unless Commit renamed it.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // The temporary file, open for writing (and seeking).
    int Fd() const noexcept { return fd_.Get(); }
    // Appends all of bytes; throws EWriteError with the errno of the failure.
    void Write(std::string_view bytes);
    // Closes the temporary file and renames it over the target, which keeps
    // the old file's read, write and execute permissions. Throws EWriteError
    // when closing reports a lost write, EFCreateError when the rename fails.
    void Commit();

private:
    void CreateTemp();

    PendingTempFile pending_; // first in, last out: tracked until the file is gone or renamed
    std::string shownPath_;
    std::string name_;
    UniqueFd folderFd_;
    std::optional<mode_t> oldMode_;
    std::string tempName_;
    UniqueFd fd_;
    bool renamed_ = false;
};

} // namespace glim
