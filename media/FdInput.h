// FFmpeg's reads of a file we opened ourselves: an AVIOContext whose read
// and seek go to our file descriptor. FFmpeg never sees the file's name, so
// a name such as "concat:a|b" or "http://x" can never be taken for a
// protocol.
#pragma once

#include "base/UniqueFd.h"

#include <cstdint>

struct AVIOContext;

namespace glim::media {

class FdInput {
public:
    explicit FdInput(UniqueFd file);
    ~FdInput();
    FdInput(const FdInput&) = delete;
    FdInput& operator=(const FdInput&) = delete;

    AVIOContext* Context() const noexcept { return context_; }
    // The file's size in bytes (0 when it does not tell one).
    std::uint64_t Size() const noexcept { return size_; }
    // errno of a read that failed, or 0.
    int ReadError() const noexcept { return readError_; }

private:
    static int Read(void* self, std::uint8_t* buffer, int size);
    static std::int64_t Seek(void* self, std::int64_t offset, int whence);

    UniqueFd file_;
    std::uint64_t size_ = 0;
    int readError_ = 0;
    AVIOContext* context_ = nullptr;
};

} // namespace glim::media
