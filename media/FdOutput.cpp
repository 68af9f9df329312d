/*
 * Wraps a descriptor the caller keeps in an FFmpeg write context. FFmpeg's buffered writes and
 * seeks call Write and Seek with this object as opaque. These go straight to the descriptor and
 * keep the errno of a failure for WriteError.
 */
#include "media/FdOutput.h"

#include "base/OutOfMemory.h"
#include "base/WholeFile.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace glim::media {

namespace {

// FFmpeg's usual write block.
constexpr int kBufferBytes = 64 * 1024;
// avio_alloc_context's write flag: the buffer is for writing, so no read callback is given.
constexpr int kWriting = 1;

} // namespace

FdOutput::FdOutput(int fd) : fd_(fd)
{
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
    if (buffer == nullptr)
        ThrowOutOfMemory();
    context_ = avio_alloc_context(buffer, kBufferBytes, kWriting, this, nullptr, &FdOutput::Write, &FdOutput::Seek);
    if (context_ == nullptr) {
        av_free(buffer);
        ThrowOutOfMemory();
    }
}

FdOutput::~FdOutput()
{
    // The buffer is freed through the context, which holds the one in use, before the context
    // itself.
    if (context_ != nullptr)
        av_freep(&context_->buffer);
    avio_context_free(&context_);
}

int FdOutput::Write(void* self, std::uint8_t* buffer, int size)
{
    auto& output = *static_cast<FdOutput*>(self);
    const int error = WriteFully(output.fd_, buffer, static_cast<std::size_t>(size));
    if (error == 0)
        return size;
    output.writeError_ = error; // kept for the error line, past later writes
    return AVERROR(error);
}

std::int64_t FdOutput::Seek(void* self, std::int64_t offset, int whence)
{
    auto& output = *static_cast<FdOutput*>(self);
    // AVSEEK_SIZE asks for the file's size, not a move, so fstat answers it.
    if ((whence & AVSEEK_SIZE) != 0) {
        struct stat info {};
        return ::fstat(output.fd_, &info) == 0 ? static_cast<std::int64_t>(info.st_size) : AVERROR(errno);
    }
    // AVSEEK_FORCE is cleared so lseek gets only the plain whence.
    const off_t at = ::lseek(output.fd_, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
    if (at < 0) {
        output.writeError_ = errno;
        return AVERROR(errno);
    }
    return static_cast<std::int64_t>(at);
}

} // namespace glim::media
