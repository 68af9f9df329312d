// The temporary file a replacement is writing, kept where a signal handler
// can reach it: the folder's descriptor and the name in a fixed buffer, so
// that removing it needs no allocation and no formatting, only unlinkat.
#pragma once

#include <string_view>

namespace glim {

// Tracks one temporary file at a time, from before it is created until it
// is renamed into place or removed. The process writes its frames one after
// another; a second writer meanwhile (another thread) goes untracked.
class PendingTempFile {
public:
    PendingTempFile() noexcept;
    ~PendingTempFile();
    PendingTempFile(const PendingTempFile&) = delete;
    PendingTempFile& operator=(const PendingTempFile&) = delete;

    // From now on, name inside folderFd is the file to remove; call it
    // before the file is created, so there is no moment it could be missed.
    void Track(int folderFd, std::string_view name) noexcept;

    // Removes the tracked file, if there is one. Async-signal-safe.
    static void RemoveNow() noexcept;

private:
    bool owner_;
};

} // namespace glim
