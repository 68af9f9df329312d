// FFmpeg's writes to a file we opened ourselves: an AVIOContext whose
// writes and seeks go to our file descriptor, so FFmpeg never opens a file
// by name (a name can never be taken for a protocol), and the file can be a
// temporary one renamed into place afterwards.
#pragma once

#include <cstdint>

struct AVIOContext;

namespace glim::media {

class FdOutput {
public:
    // Writes to fd, which stays the caller's.
    explicit FdOutput(int fd);
    ~FdOutput();
    FdOutput(const FdOutput&) = delete;
    FdOutput& operator=(const FdOutput&) = delete;

    AVIOContext* Context() const noexcept { return context_; }
    // errno of a write or seek that failed, or 0.
    int WriteError() const noexcept { return writeError_; }

private:
    static int Write(void* self, std::uint8_t* buffer, int size);
    static std::int64_t Seek(void* self, std::int64_t offset, int whence);

    int fd_;
    int writeError_ = 0;
    AVIOContext* context_ = nullptr;
};

} // namespace glim::media
