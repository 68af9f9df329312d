#include "media/FdInput.h"

#include <algorithm>

#include "base/OutOfMemory.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace glim::media {

namespace {

// FFmpeg's usual read block.
constexpr int kBufferBytes = 64 * 1024;

} // namespace

FdInput::FdInput(SourceInput source) : source_(std::move(source))
{
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
    if (buffer == nullptr)
        ThrowOutOfMemory();
    // Without a seek, FFmpeg reads the stream once, in order, and probes
    // it from the bytes it keeps.
    context_ = avio_alloc_context(buffer, kBufferBytes, 0, this, &FdInput::Read, nullptr,
                                  source_.Seekable() ? &FdInput::Seek : nullptr);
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

// Gives what the source has as soon as it has any, so frames are decoded
// as a slow stream brings them.
int FdInput::Read(void* self, std::uint8_t* buffer, int size)
{
    auto& input = *static_cast<FdInput*>(self);
    if (!input.frameDecoded_ && input.bytesRead_ >= std::max(kBytesBeforeAFrame, input.source_.HeldBytes()))
        return AVERROR_EOF;
    const ReadResult read = input.source_.ReadSome(buffer, static_cast<std::size_t>(size));
    input.bytesRead_ += read.bytes;
    if (read.stopped) {
        input.stopped_ = true;
        return AVERROR_EXIT;
    }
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
        return input.source_.Size() > 0 ? static_cast<std::int64_t>(input.source_.Size()) : AVERROR(ENOSYS);
    const std::int64_t at = input.source_.Seek(offset, whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(static_cast<int>(-at)) : at;
}

} // namespace glim::media
