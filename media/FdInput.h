// FFmpeg's reads of a source we opened ourselves: an AVIOContext whose read
// and seek go to our SourceInput. FFmpeg never sees the file's name, so a
// name such as "concat:a|b" or "http://x" can never be taken for a
// protocol. A stream (a pipe, a FIFO, standard input) is told to FFmpeg as
// one it cannot seek in; a read waiting for it ends when a stop is asked
// for, as one FFmpeg was told to give up (AVERROR_EXIT).
#pragma once

#include "base/SourceInput.h"

#include <cstdint>

struct AVIOContext;

namespace glim::media {

class FdInput {
public:
    explicit FdInput(SourceInput source);
    ~FdInput();
    FdInput(const FdInput&) = delete;
    FdInput& operator=(const FdInput&) = delete;

    AVIOContext* Context() const noexcept { return context_; }
    bool Seekable() const noexcept { return source_.Seekable(); }
    // The file's size in bytes (0 for a stream, which tells none).
    std::uint64_t Size() const noexcept { return source_.Size(); }
    // What the file holds on disk (SourceInput::HeldBytes), for its budget.
    std::uint64_t HeldBytes() const noexcept { return source_.HeldBytes(); }
    // errno of a read that failed, or 0.
    int ReadError() const noexcept { return readError_; }
    // Whether a read gave up for a stop asked for while it waited.
    bool Stopped() const noexcept { return stopped_; }

    // Until a frame decodes, reads end after the bytes the file holds on
    // disk, or kBytesBeforeAFrame if more: a picture's parser keeps every
    // byte after the picture as its packet (a PNG followed by a sparse
    // gigabyte, or endless zeros through a pipe).
    static constexpr std::uint64_t kBytesBeforeAFrame = std::uint64_t{64} << 20;
    void FrameDecoded() noexcept { frameDecoded_ = true; }

private:
    static int Read(void* self, std::uint8_t* buffer, int size);
    static std::int64_t Seek(void* self, std::int64_t offset, int whence);

    SourceInput source_;
    int readError_ = 0;
    bool stopped_ = false;
    bool frameDecoded_ = false;
    std::uint64_t bytesRead_ = 0;
    AVIOContext* context_ = nullptr;
};

} // namespace glim::media
