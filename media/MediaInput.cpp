#include "media/MediaInput.h"

#include "base/Errors.h"
#include "base/OutOfMemory.h"
#include "base/WholeFile.h"
#include "media/MediaLimits.h"

extern "C" {
#include <libavutil/dict.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>
#include <iterator>

namespace glim::media {

namespace {

// FFmpeg's own messages would come before our one error line; it stays
// silent.
void SilenceFfmpegOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// A demuxer that would open other files or URLs named inside this one
// (playlists, concat scripts, image patterns) is refused them: only the
// file the user named is read.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    return AVERROR(EPERM);
}

// Demuxers that open the files or addresses a file lists (and do it with
// their own opener, past RefuseNestedOpen): such a file is no picture.
constexpr std::string_view kFormatsThatOpenOthers[] = {"concat", "hls", "dash", "imf", "image2", "sdp", "rtsp"};

} // namespace

MediaInput::MediaInput(const std::string& fileName)
    : input_(OpenFileForReading(fileName)), maxPixels_(MaxFramePixels(input_.Size())),
      packet_(av_packet_alloc())
{
    SilenceFfmpegOnce();
    if (!packet_)
        ThrowOutOfMemory();
    OpenFormat();
    OpenDecoder();
}

void MediaInput::Fail() const
{
    if (input_.ReadError() != 0)
        throw EReadError();
    throw EInvalidGraphic();
}

void MediaInput::OpenFormat()
{
    const AVInputFormat* const kind = ProbeFormat();
    AVFormatContext* format = avformat_alloc_context();
    if (format == nullptr)
        ThrowOutOfMemory();
    format->pb = input_.Context();
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    format->io_open = RefuseNestedOpen;
    // Our reads need no protocol; should any be asked for, only local
    // files are allowed.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    // On failure avformat_open_input frees the context itself.
    const int opened = avformat_open_input(&format, nullptr, kind, &options);
    av_dict_free(&options);
    if (opened < 0)
        Fail();
    format_.reset(format);
    stream_ = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream_ < 0)
        Fail();
    const AVCodecParameters& parameters = *format->streams[stream_]->codecpar;
    if (parameters.width > 0 && parameters.height > 0)
        CheckFrameSize(parameters.width, parameters.height);
}

const AVInputFormat* MediaInput::ProbeFormat() const
{
    const AVInputFormat* kind = nullptr;
    if (av_probe_input_buffer2(input_.Context(), &kind, "", nullptr, 0, 0) < 0 || kind == nullptr)
        Fail();
    const std::string_view name = kind->name;
    if (std::find(std::begin(kFormatsThatOpenOthers), std::end(kFormatsThatOpenOthers), name) !=
        std::end(kFormatsThatOpenOthers))
        throw EInvalidGraphic();
    return kind;
}

void MediaInput::OpenDecoder()
{
    const AVCodecParameters& parameters = *format_->streams[stream_]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters.codec_id);
    if (codec == nullptr)
        Fail();
    decoder_.reset(avcodec_alloc_context3(codec));
    if (!decoder_)
        ThrowOutOfMemory();
    if (avcodec_parameters_to_context(decoder_.get(), &parameters) < 0)
        Fail();
    // The decoder itself refuses larger frames before it allocates them.
    decoder_->max_pixels =
        static_cast<std::int64_t>(std::min<std::uint64_t>(maxPixels_, std::numeric_limits<std::int64_t>::max()));
    if (avcodec_open2(decoder_.get(), codec, nullptr) < 0)
        Fail();
}

void MediaInput::CheckFrameSize(int width, int height) const
{
    if (width <= 0 || height <= 0 ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > maxPixels_)
        throw EInvalidGraphic();
}

bool MediaInput::FeedDecoder()
{
    if (drained_)
        return false;
    for (;;) {
        const int read = av_read_frame(format_.get(), packet_.get());
        if (read < 0) {
            if (input_.ReadError() != 0)
                throw EReadError();
            drained_ = true;
            avcodec_send_packet(decoder_.get(), nullptr);
            return true;
        }
        const bool ours = packet_->stream_index == stream_;
        const int sent = ours ? avcodec_send_packet(decoder_.get(), packet_.get()) : 0;
        av_packet_unref(packet_.get());
        if (sent < 0 && sent != AVERROR(EAGAIN))
            Fail();
        if (ours)
            return true;
    }
}

bool MediaInput::NextFrame(AVFrame& frame)
{
    for (;;) {
        const int received = avcodec_receive_frame(decoder_.get(), &frame);
        if (received == 0) {
            CheckFrameSize(frame.width, frame.height);
            return true;
        }
        if (received == AVERROR_EOF)
            return false;
        if (received != AVERROR(EAGAIN))
            Fail();
        if (!FeedDecoder())
            return false;
    }
}

} // namespace glim::media
