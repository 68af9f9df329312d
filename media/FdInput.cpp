#include "media/FdInput.h"

#include "base/OutOfMemory.h"
#include "base/WholeFile.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <sys/stat.h>
#include <unistd.h>

namespace glim::media {

namespace {

// FFmpeg's usual read block.
constexpr int kBufferBytes = 64 * 1024;

} // namespace

FdInput::FdInput(UniqueFd file) : file_(std::move(file))
{
    struct stat info {};
    if (::fstat(file_.Get(), &info) == 0 && S_ISREG(info.st_mode))
        size_ = static_cast<std::uint64_t>(info.st_size);
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
    if (buffer == nullptr)
        ThrowOutOfMemory();
    context_ = avio_alloc_context(buffer, kBufferBytes, 0, this, &FdInput::Read, nullptr, &FdInput::Seek);
    if (context_ == nullptr) {
        av_free(buffer);
        ThrowOutOfMemory();
    }
}

FdInput::~FdInput()
{
    if (context_ != nullptr)
        av_freep(&context_->buffer);
    avio_context_free(&context_);
}

int FdInput::Read(void* self, std::uint8_t* buffer, int size)
{
    auto& input = *static_cast<FdInput*>(self);
    const ReadResult read = ReadUpTo(input.file_.Get(), buffer, static_cast<std::size_t>(size));
    if (read.error != 0) {
        input.readError_ = read.error;
        return AVERROR(read.error);
    }
    if (read.bytes == 0)
        return AVERROR_EOF;
    return static_cast<int>(read.bytes);
}

std::int64_t FdInput::Seek(void* self, std::int64_t offset, int whence)
{
    auto& input = *static_cast<FdInput*>(self);
    if ((whence & AVSEEK_SIZE) != 0)
        return input.size_ > 0 ? static_cast<std::int64_t>(input.size_) : AVERROR(ENOSYS);
    const off_t at = ::lseek(input.file_.Get(), static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : static_cast<std::int64_t>(at);
}

} // namespace glim::media
