#include "media/MediaInput.h"

#include "base/Errors.h"
#include "base/OutOfMemory.h"
#include "base/WholeFile.h"
#include "media/FfmpegLog.h"
#include "media/MediaLimits.h"

extern "C" {
#include <libavutil/cpu.h>
#include <libavutil/dict.h>
}

#include <cerrno>

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <iterator>
#include <vector>

namespace glim::media {

namespace {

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
// FFmpeg's demuxer of MP4, MOV and their kin.
constexpr std::string_view kMp4Family = "mov,mp4,m4a,3gp,3g2,mj2";


// Each decoding thread holds a frame of its own; FFmpeg's own choice stops
// at this many too.
constexpr int kMostDecoderThreads = 16;

// How far short of its declared duration a stream may end and still be
// whole, besides one frame or packet: durations are stored rounded.
constexpr double kEndSlackSeconds = 0.05;

// The codec's name for error lines, or its four-character tag when FFmpeg
// does not know it at all.
std::string CodecName(const AVCodecParameters& parameters)
{
    if (parameters.codec_id != AV_CODEC_ID_NONE)
        return avcodec_get_name(parameters.codec_id);
    char tag[AV_FOURCC_MAX_STRING_SIZE] = {};
    av_fourcc_make_string(tag, parameters.codec_tag);
    return std::string("with tag ") + tag;
}

} // namespace

std::optional<double> TicksToSeconds(std::int64_t ticks, AVRational timeBase)
{
    if (ticks == AV_NOPTS_VALUE || timeBase.den == 0)
        return std::nullopt;
    return static_cast<double>(ticks) * av_q2d(timeBase);
}

MediaInput::MediaInput(const std::string& fileName) : MediaInput(SourceInput::Open(fileName))
{
}

namespace {

// A file's header only: a stream's first bytes may be long in coming, and
// its frames are decoded as they come.
std::optional<ClaimedSize> ClaimOf(SourceInput& source)
{
    if (!source.Seekable())
        return std::nullopt;
    return ReadClaimedSize(source.Peek(kPictureHeaderBytes));
}

} // namespace

MediaInput::MediaInput(SourceInput source)
    : claimed_(ClaimOf(source)), input_(std::move(source)), maxPixels_(MaxFramePixels(input_.HeldBytes())),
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
    if (input_.Stopped())
        throw EStopped();
    if (input_.ReadError() != 0)
        throw EReadError();
    // FFmpeg refused a frame past the bound, and gave no size for it.
    if (claimed_ && std::uint64_t{claimed_->width} * claimed_->height > maxPixels_)
        throw EPictureTooLarge(claimed_->width, claimed_->height, maxPixels_);
    throw ENotPictureOrVideo();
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
    if (opened < 0) {
        CheckIndexFirst(*kind, false);
        Fail();
    }
    format_.reset(format);
    CheckIndexFirst(*kind, true);
    FindStreamInfo();
    stream_ = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream_ == AVERROR_STREAM_NOT_FOUND)
        throw ENoVideoStream();
    if (stream_ < 0)
        Fail();
    const AVCodecParameters& parameters = *format->streams[stream_]->codecpar;
    if (parameters.width > 0 && parameters.height > 0)
        CheckFrameSize(parameters.width, parameters.height);
    ReadFacts();
}

// Its decoders refuse frames past the size limit, as ours do. The packets
// it reads stay in FFmpeg's buffer for av_read_frame: at most its probe
// size (5 MB) or analysis time (5 s of stream), so memory stays flat.
void MediaInput::FindStreamInfo()
{
    const std::string mostPixels = std::to_string(maxPixels_);
    std::vector<AVDictionary*> options(format_->nb_streams, nullptr);
    for (AVDictionary*& streamOptions : options)
        av_dict_set(&streamOptions, "max_pixels", mostPixels.c_str(), 0);
    // Its result is not needed: a stream it could not learn everything of
    // may still decode.
    avformat_find_stream_info(format_.get(), options.data());
    for (AVDictionary*& streamOptions : options)
        av_dict_free(&streamOptions);
    if (input_.Stopped() || input_.ReadError() != 0)
        Fail();
}

void MediaInput::ReadFacts()
{
    const AVStream& stream = *format_->streams[stream_];
    facts_.timeBase = stream.time_base;
    if (stream.nb_frames > 0)
        facts_.frames = stream.nb_frames;
    for (const AVRational rate : {stream.avg_frame_rate, stream.r_frame_rate})
        if (!facts_.frameRate && rate.num > 0 && rate.den > 0)
            facts_.frameRate = av_q2d(rate);
    if (stream.codecpar->width > 0 && stream.codecpar->height > 0)
        facts_.pixels = static_cast<std::uint64_t>(stream.codecpar->width) *
                        static_cast<std::uint64_t>(stream.codecpar->height);
}

void MediaInput::CheckIndexFirst(const AVInputFormat& kind, bool opened) const
{
    if (input_.Seekable() || input_.Stopped() || input_.ReadError() != 0 || kind.name != kMp4Family)
        return;
    if (opened) {
        // The first frame, where the index places it, is read again when
        // it is still in FFmpeg's buffer (a short clip).
        AVStream* first = format_->nb_streams > 0 ? format_->streams[0] : nullptr;
        const AVIndexEntry* entry = first != nullptr ? avformat_index_get_entry(first, 0) : nullptr;
        if (entry == nullptr || entry->pos >= avio_tell(format_->pb) || avio_seek(format_->pb, entry->pos, SEEK_SET) >= 0)
            return;
    }
    throw EIndexAfterFrames();
}

const AVInputFormat* MediaInput::ProbeFormat() const
{
    const AVInputFormat* kind = nullptr;
    if (av_probe_input_buffer2(input_.Context(), &kind, "", nullptr, 0, 0) < 0 || kind == nullptr)
        Fail();
    const std::string_view name = kind->name;
    if (std::find(std::begin(kFormatsThatOpenOthers), std::end(kFormatsThatOpenOthers), name) !=
        std::end(kFormatsThatOpenOthers))
        throw ENotPictureOrVideo();
    return kind;
}

void MediaInput::OpenDecoder()
{
    const AVCodecParameters& parameters = *format_->streams[stream_]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters.codec_id);
    if (codec == nullptr)
        throw EUnsupportedCodec(CodecName(parameters));
    decoder_.reset(avcodec_alloc_context3(codec));
    if (!decoder_)
        ThrowOutOfMemory();
    if (avcodec_parameters_to_context(decoder_.get(), &parameters) < 0)
        Fail();
    // The decoder itself refuses larger frames before it allocates them.
    decoder_->max_pixels =
        static_cast<std::int64_t>(std::min<std::uint64_t>(maxPixels_, std::numeric_limits<std::int64_t>::max()));
    // Frames decode in parallel, one thread a core, each on its own
    // frame; they come out in the same order with the same pixels.
    decoder_->thread_count = DecoderThreads(parameters);
    decoder_->thread_type = FF_THREAD_FRAME;
    if (avcodec_open2(decoder_.get(), codec, nullptr) < 0)
        throw EUnsupportedCodec(CodecName(parameters));
}

// One a core, but only as many frames at once as the file's heap budget
// holds at the most bytes a decoded pixel takes, so a small file claiming
// large frames cannot multiply them by the cores.
int MediaInput::DecoderThreads(const AVCodecParameters& parameters) const
{
    const int cores = std::clamp(av_cpu_count(), 1, kMostDecoderThreads);
    if (parameters.width <= 0 || parameters.height <= 0)
        return cores;
    const std::uint64_t pixels =
        static_cast<std::uint64_t>(parameters.width) * static_cast<std::uint64_t>(parameters.height);
    const std::uint64_t frames = maxPixels_ * kHeapBytesPerPixel / kMostDecodedBytesPerPixel / pixels;
    return static_cast<int>(std::clamp<std::uint64_t>(frames, 1, static_cast<std::uint64_t>(cores)));
}

void MediaInput::CheckFrameSize(int width, int height) const
{
    if (width <= 0 || height <= 0)
        throw EInvalidGraphic();
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > maxPixels_)
        throw EPictureTooLarge(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), maxPixels_);
}

bool MediaInput::FeedDecoder()
{
    if (drained_)
        return false;
    for (;;) {
        const int read = av_read_frame(format_.get(), packet_.get());
        if (read < 0) {
            if (input_.Stopped() || input_.ReadError() != 0)
                Fail();
            NoteStreamEnd(read);
            drained_ = true;
            avcodec_send_packet(decoder_.get(), nullptr);
            return true;
        }
        NotePacketEnd(*packet_);
        const bool ours = packet_->stream_index == stream_;
        const int sent = ours ? avcodec_send_packet(decoder_.get(), packet_.get()) : 0;
        av_packet_unref(packet_.get());
        // A packet the decoder refuses is skipped, as the ffmpeg command
        // skips it; only running out of memory ends the frames.
        if (sent == AVERROR(ENOMEM))
            ThrowOutOfMemory();
        if (ours)
            return true;
    }
}

void MediaInput::NotePacketEnd(const AVPacket& packet)
{
    const AVRational timeBase = format_->streams[packet.stream_index]->time_base;
    const std::optional<double> start = TicksToSeconds(packet.pts, timeBase);
    if (!start)
        return;
    const double length = TicksToSeconds(packet.duration, timeBase).value_or(0);
    longestPacket_ = std::max(longestPacket_, length);
    firstSeconds_ = std::min(firstSeconds_.value_or(*start), *start);
    reachedSeconds_ = std::max(reachedSeconds_.value_or(*start + length), *start + length);
}

// A stream ends early when reading stops on an error rather than at the
// end of the file, or when its packets stop short of the duration the
// container declared in its header (a cut Matroska file ends cleanly).
void MediaInput::NoteStreamEnd(int readResult)
{
    if (readResult != AVERROR_EOF) {
        endedEarly_ = true;
        return;
    }
    if (format_->duration == AV_NOPTS_VALUE || format_->duration <= 0 || !reachedSeconds_)
        return;
    const double declared = static_cast<double>(format_->duration) / AV_TIME_BASE;
    const double oneFrame = facts_.frameRate ? 1.0 / *facts_.frameRate : 0.0;
    const double slack = std::max(longestPacket_, oneFrame) + kEndSlackSeconds;
    endedEarly_ = *reachedSeconds_ - *firstSeconds_ + slack < declared;
}

bool MediaInput::NextFrame(AVFrame& frame)
{
    for (;;) {
        const int received = avcodec_receive_frame(decoder_.get(), &frame);
        if (received == 0) {
            CheckFrameSize(frame.width, frame.height);
            input_.FrameDecoded();
            return true;
        }
        if (received == AVERROR_EOF)
            return false;
        if (received == AVERROR(ENOMEM))
            ThrowOutOfMemory();
        // Any other error lost this frame only; the decoder goes on.
        if (received == AVERROR(EAGAIN) && !FeedDecoder())
            return false;
    }
}

} // namespace glim::media
