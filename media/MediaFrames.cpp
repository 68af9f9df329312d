#include "media/MediaFrames.h"

#include "base/Errors.h"
#include "base/OutOfMemory.h"
#include "media/MediaLimits.h"

#include <algorithm>
#include <limits>

namespace glim::media {

namespace {

// Frames decoded ahead of the one converted: enough to keep the decoder's
// threads busy while the converting thread waits for a core on a busy
// machine (with 2 or 4 the run took half as long again as decoding alone
// there, with 8 about as long), but no more than about 64 MiB of them:
// large frames get fewer, down to one, so memory stays near that of one.
constexpr std::size_t kMostFramesAhead = 8;
constexpr std::size_t kFewFramesAhead = 2; // when the size is not told
constexpr std::uint64_t kAheadBytes = std::uint64_t{64} << 20;

std::size_t FramesAhead(std::uint64_t pixels)
{
    if (pixels == 0)
        return kFewFramesAhead;
    const std::uint64_t fit = kAheadBytes / (pixels * kMostDecodedBytesPerPixel);
    return static_cast<std::size_t>(std::clamp<std::uint64_t>(fit, 1, kMostFramesAhead));
}

} // namespace

MediaFrames::MediaFrames(const std::string& fileName, const MediaRunOptions& options)
    : MediaFrames(SourceInput::Open(fileName), fileName, options)
{
}

MediaFrames::MediaFrames(SourceInput source, std::string name, const MediaRunOptions& options)
    : name_(std::move(name)), options_(options), input_(std::move(source)), selection_(options),
      frame_(av_frame_alloc())
{
    if (!frame_)
        ThrowOutOfMemory();
}

std::optional<int32_t> MediaFrames::Count() const
{
    const std::optional<std::int64_t> frames = input_.Facts().frames;
    if (!frames || !selection_.KeepsAll() || *frames > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*frames);
}

bool MediaFrames::Has(int32_t n)
{
    if (n == held_)
        return true;
    if (n != held_ + 1)
        throw EInvalidOperation("frames are read in order");
    if (ended_ || !DecodeKept())
        return false;
    held_ = n;
    return true;
}

// Decodes until a frame is kept; false at the end of the stretch or stream.
bool MediaFrames::DecodeKept()
{
    if (!ahead_)
        ahead_.emplace(input_, FramesAhead(input_.Facts().pixels));
    while (ahead_->Next(*frame_)) {
        decodedAny_ = true;
        const std::optional<double> seconds = SecondsOf(*frame_);
        const FrameChoice choice = selection_.Next(seconds);
        // The stretch played runs from the first frame kept.
        if (choice == FrameChoice::Keep || (choice == FrameChoice::Skip && held_ > 0))
            NoteFrameEnd(seconds);
        switch (choice) {
        case FrameChoice::Keep:
            if (seconds)
                firstKept_ = firstKept_.value_or(*seconds);
            heldSeconds_ = seconds && firstKept_ ? std::optional<double>(*seconds - *firstKept_) : std::nullopt;
            return true;
        case FrameChoice::Skip:
            continue;
        case FrameChoice::Stop:
            ended_ = true;
            ahead_.reset();
            return false;
        }
    }
    ended_ = true;
    ahead_.reset(); // its thread has ended; input_ is ours again
    // A file cut before its first frame gave nothing to keep: it says what
    // a picture's load of it says, not that it ended after frame 0.
    if (!decodedAny_)
        input_.NoFrame();
    // Cut before the stretch: no frame in it, as for a whole file.
    if (input_.EndedEarly() && held_ > 0)
        throw EEndedEarly(held_);
    return false;
}

// The frame's time from the stream's first frame.
std::optional<double> MediaFrames::SecondsOf(const AVFrame& frame)
{
    return clock_.Next(TicksToSeconds(frame.best_effort_timestamp, input_.Facts().timeBase), LengthOf(frame));
}

std::optional<double> MediaFrames::LengthOf(const AVFrame& frame) const
{
    std::optional<double> length;
    if (frame.pkt_duration > 0)
        length = TicksToSeconds(frame.pkt_duration, input_.Facts().timeBase);
    if (!length && input_.Facts().frameRate)
        length = 1.0 / *input_.Facts().frameRate;
    return length;
}

// Where the stretch played so far ends: this frame's time plus its length.
void MediaFrames::NoteFrameEnd(std::optional<double> seconds)
{
    const std::optional<double> length = LengthOf(*frame_);
    if (seconds && length)
        playedEnd_ = *seconds + *length;
}

int MediaFrames::HeldWidth() const noexcept
{
    return frame_->width;
}

int MediaFrames::HeldHeight() const noexcept
{
    return frame_->height;
}

const std::string& MediaFrames::Name(int32_t) const
{
    return name_;
}

void MediaFrames::Load(int32_t n, TBitmap& bitmap, const PictureUse& use)
{
    if (n != held_)
        throw EInvalidOperation("frames are read in order");
    const std::int32_t width = options_.columns > 0 ? options_.columns * use.resolution + 1 : 0;
    // A scaled picture may not grow past what the file may claim.
    if (width > 0) {
        const int height = ScaledHeight(frame_->width, frame_->height, width);
        if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > input_.MaxPixels())
            throw EScaledTooLarge(options_.columns, width, height);
    }
    if (!scaler_ || scalerWidth_ != width) {
        scaler_.emplace(width);
        scalerWidth_ = width;
    }
    scaler_->Convert(*frame_, bitmap, use);
}

std::optional<double> MediaFrames::FrameSeconds() const
{
    if (held_ >= 1 && firstKept_ && playedEnd_ && *playedEnd_ > *firstKept_)
        return (*playedEnd_ - *firstKept_) / held_;
    if (input_.Facts().frameRate)
        return 1.0 / *input_.Facts().frameRate;
    return std::nullopt;
}

} // namespace glim::media
