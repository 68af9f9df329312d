#include "media/VideoEncoder.h"

#include "base/Errors.h"
#include "base/OutOfMemory.h"
#include "base/TimeUnits.h"
#include "media/FfmpegLog.h"
#include "media/Yuv420Planes.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <string>

namespace glim::media {

namespace {

constexpr int kMillisecondsPerHundredth = 10;
constexpr int kHundredthsPerSecond = 100;
constexpr std::uint8_t kSecondColour = 1;
// FFmpeg chooses the number of threads.
constexpr int kAutoThreads = 0;
// VP9's constant quality (0 best to 63) and speed (0 slowest to 8) for
// text art: its sharp edges stay readable, at about three times H.264's
// time a frame (bench/export_forms.sh).
constexpr const char* kH264Preset = "ultrafast";
constexpr const char* kH264Quantiser = "23";
constexpr const char* kVp9Quality = "32";
constexpr const char* kVp9Speed = "4";

// The widest and tallest picture each form takes: GIF keeps its sizes in
// 16 bits; libx264 and libvpx refuse more than 16384 pixels a side, with a
// message that does not say so.
constexpr int kGifLongestSide = 65535;
constexpr int kEncoderLongestSide = 16384;
// The video encoders' memory grows with the picture, not with the frames
// (no lookahead): an export at 4096 x 2160 peaked at 730 MB to H.264 and
// 750 MB to VP9, at 8192 x 2040 at 850 MB and 1.3 GB. Pictures are held to
// DCI 4K's area; GIF keeps only the picture and its indices.
constexpr std::int64_t kEncoderMostWidth = 4096;
constexpr std::int64_t kEncoderMostHeight = 2160;
constexpr std::int64_t kEncoderMostPixels = kEncoderMostWidth * kEncoderMostHeight;
constexpr std::int64_t kNoPixelBound = 0;

struct CodecChoice {
    const char* muxer;
    const char* encoder;
    AVPixelFormat pixels;
    const char* shownName;
    int longestSide;
    std::int64_t mostPixels; // kNoPixelBound for none
};

CodecChoice ChoiceFor(VideoCodec codec) noexcept
{
    switch (codec) {
    case VideoCodec::Gif: return {"gif", "gif", AV_PIX_FMT_PAL8, "GIF", kGifLongestSide, kNoPixelBound};
    case VideoCodec::H264: return {"mp4", "libx264", AV_PIX_FMT_YUV420P, "H.264", kEncoderLongestSide,
                                  kEncoderMostPixels};
    case VideoCodec::Vp9: break;
    }
    return {"webm", "libvpx-vp9", AV_PIX_FMT_YUV420P, "VP9", kEncoderLongestSide, kEncoderMostPixels};
}

void CheckPictureSize(const VideoSettings& settings)
{
    const CodecChoice choice = ChoiceFor(settings.codec);
    if (settings.width > choice.longestSide || settings.height > choice.longestSide)
        throw EEncodeError("pictures of " + std::to_string(settings.width) + " x " + std::to_string(settings.height) +
                           " pixels are larger than " + choice.shownName + " takes (" +
                           std::to_string(choice.longestSide) + " pixels a side at most)");
    const std::int64_t pixels = std::int64_t{settings.width} * settings.height;
    if (choice.mostPixels != kNoPixelBound && pixels > choice.mostPixels)
        throw EEncodeError("pictures of " + std::to_string(settings.width) + " x " + std::to_string(settings.height) +
                           " pixels are more than a video export encodes within its memory bound (" +
                           std::to_string(choice.mostPixels) + " pixels, " + std::to_string(kEncoderMostWidth) +
                           " x " + std::to_string(kEncoderMostHeight) + "); export fewer columns or a smaller --zoom");
}

// Options that suit text art: sharp pictures of few colours that change a
// little from one to the next. H.264 takes x264's ultrafast preset at a
// constant quantiser of 23: no lookahead, so memory does not grow with the
// frames held; no deblocking, which would soften the glyphs' edges; and no
// rate control's look at each frame. On 300 frames of 200 x 80 characters
// that took 0.82 of CRF 23's CPU time at the same preset, and gave 1.14
// times superfast's bytes for a closer picture (PSNR 41.3 against 40.7
// dB). VP9 is told to aim at a quality instead of its low default bit
// rate, at a speed that suits a long sequence.
void SetCodecOptions(VideoCodec codec, AVCodecContext& context)
{
    if (codec == VideoCodec::H264) {
        av_opt_set(context.priv_data, "preset", kH264Preset, 0);
        av_opt_set(context.priv_data, "qp", kH264Quantiser, 0);
        return;
    }
    if (codec != VideoCodec::Vp9)
        return;
    context.bit_rate = 0;
    av_opt_set(context.priv_data, "crf", kVp9Quality, 0);
    av_opt_set(context.priv_data, "deadline", "good", 0);
    av_opt_set(context.priv_data, "cpu-used", kVp9Speed, 0);
    av_opt_set(context.priv_data, "row-mt", "1", 0);
    // No frames held back to look ahead: memory stays that of a picture or two.
    av_opt_set(context.priv_data, "lag-in-frames", "0", 0);
}

std::string ErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// A step that failed on its own, not through a write.
[[noreturn]] void FailStep(int code, const char* step)
{
    throw EEncodeError(std::string(step) + ": " + ErrorText(code));
}

} // namespace

int GifDelayHundredths(int intervalMs) noexcept
{
    const int rounded = (intervalMs + kMillisecondsPerHundredth / 2) / kMillisecondsPerHundredth;
    return rounded < 1 ? 1 : rounded;
}

int CodedSide(VideoCodec codec, int side) noexcept
{
    return codec == VideoCodec::Gif ? side : side + side % 2;
}

VideoEncoder::VideoEncoder(int fd, const VideoSettings& settings)
    : settings_(settings),
      ticksPerPicture_(settings.codec == VideoCodec::Gif ? GifDelayHundredths(settings.intervalMs)
                                                          : settings.intervalMs),
      output_(fd), frame_(av_frame_alloc()), packet_(av_packet_alloc())
{
    SilenceFfmpegOnce();
    if (!frame_ || !packet_)
        ThrowOutOfMemory();
    CheckPictureSize(settings_);
    const CodecChoice choice = ChoiceFor(settings_.codec);
    AVFormatContext* format = nullptr;
    if (const int code = avformat_alloc_output_context2(&format, nullptr, choice.muxer, nullptr); code < 0)
        Fail(code, "file form");
    format_.reset(format);
    format_->pb = output_.Context();
    OpenEncoder();
    OpenStream();
}

void VideoEncoder::OpenEncoder()
{
    const CodecChoice choice = ChoiceFor(settings_.codec);
    const AVCodec* codec = avcodec_find_encoder_by_name(choice.encoder);
    if (codec == nullptr)
        throw EEncodeError(std::string("FFmpeg has no ") + choice.encoder + " encoder");
    encoder_.reset(avcodec_alloc_context3(codec));
    if (!encoder_)
        ThrowOutOfMemory();
    AVCodecContext& context = *encoder_;
    context.width = settings_.width;
    context.height = settings_.height;
    context.pix_fmt = choice.pixels;
    context.thread_count = kAutoThreads;
    context.time_base = settings_.codec == VideoCodec::Gif ? AVRational{1, kHundredthsPerSecond}
                                                            : AVRational{1, kMillisecondsPerSecond};
    context.framerate = AVRational{static_cast<int>(context.time_base.den), static_cast<int>(ticksPerPicture_)};
    context.color_range = AVCOL_RANGE_MPEG;
    if ((format_->oformat->flags & AVFMT_GLOBALHEADER) != 0)
        context.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    SetCodecOptions(settings_.codec, context);
    if (const int code = avcodec_open2(&context, codec, nullptr); code < 0)
        Fail(code, choice.encoder);
    AllocateFrame();
}

void VideoEncoder::OpenStream()
{
    stream_ = avformat_new_stream(format_.get(), nullptr);
    if (stream_ == nullptr)
        ThrowOutOfMemory();
    stream_->time_base = encoder_->time_base;
    if (const int code = avcodec_parameters_from_context(stream_->codecpar, encoder_.get()); code < 0)
        Fail(code, "stream");
    if (const int code = avformat_write_header(format_.get(), nullptr); code < 0)
        Fail(code, "file header");
    trailerDue_ = true;
}

// The GIF muxer, for one, keeps a picture back and frees it only in its
// trailer.
VideoEncoder::~VideoEncoder()
{
    if (trailerDue_)
        av_write_trailer(format_.get());
}

FrameHandle VideoEncoder::Picture(const std::uint32_t* pixels)
{
    MakeFrameWritable();
    if (settings_.codec == VideoCodec::Gif)
        FillGifFrame(pixels);
    else
        FillYuvFrame(pixels);
    return PictureMade();
}

FrameHandle VideoEncoder::PalettePicture(const std::uint8_t* indices,
                                         std::span<const std::uint32_t, kGifPaletteEntries> palette)
{
    if (settings_.codec != VideoCodec::Gif)
        throw EInvalidOperation("a picture of palette indices is for a GIF only");
    MakeFrameWritable();
    std::copy(palette.begin(), palette.end(), reinterpret_cast<std::uint32_t*>(frame_->data[1]));
    for (int y = 0; y < settings_.height; ++y)
        std::copy_n(indices + static_cast<std::ptrdiff_t>(y) * settings_.width, settings_.width,
                    frame_->data[0] + static_cast<std::ptrdiff_t>(y) * frame_->linesize[0]);
    return PictureMade();
}

// Every picture is drawn whole, so a buffer the encoder still holds is
// left to it for a new one rather than copied.
void VideoEncoder::MakeFrameWritable()
{
    if (av_frame_is_writable(frame_.get()) != 0)
        return;
    av_frame_unref(frame_.get());
    AllocateFrame();
}

void VideoEncoder::AllocateFrame()
{
    frame_->format = ChoiceFor(settings_.codec).pixels;
    frame_->width = settings_.width;
    frame_->height = settings_.height;
    if (const int code = av_frame_get_buffer(frame_.get(), 0); code < 0)
        FailStep(code, "picture buffer");
}

FrameHandle VideoEncoder::PictureMade() const
{
    FrameHandle picture(av_frame_clone(frame_.get()));
    if (!picture)
        ThrowOutOfMemory();
    return picture;
}

void VideoEncoder::Send(FrameHandle picture)
{
    picture->pts = pictures_ * ticksPerPicture_;
    ++pictures_;
    Encode(picture.get());
}

void VideoEncoder::FillGifFrame(const std::uint32_t* pixels)
{
    auto* palette = reinterpret_cast<std::uint32_t*>(frame_->data[1]);
    const std::uint32_t second = settings_.twoColours[kSecondColour];
    std::fill_n(palette, kGifPaletteEntries, settings_.twoColours[0]);
    palette[kSecondColour] = second;
    for (int y = 0; y < settings_.height; ++y) {
        const std::uint32_t* in = pixels + static_cast<std::ptrdiff_t>(y) * settings_.width;
        std::uint8_t* out = frame_->data[0] + static_cast<std::ptrdiff_t>(y) * frame_->linesize[0];
        for (int x = 0; x < settings_.width; ++x)
            out[x] = in[x] == second ? kSecondColour : 0;
    }
}

void VideoEncoder::FillYuvFrame(const std::uint32_t* pixels)
{
    const Yuv420Planes planes{frame_->data[0], frame_->linesize[0], frame_->data[1],
                              frame_->linesize[1], frame_->data[2], frame_->linesize[2]};
    if (!TwoColoursToYuv420(pixels, settings_.width, settings_.height, settings_.twoColours, planes))
        ToYuv420(pixels, settings_.width, settings_.height, planes);
}

void VideoEncoder::Encode(const AVFrame* frame)
{
    if (const int code = avcodec_send_frame(encoder_.get(), frame); code < 0)
        Fail(code, "encoding");
    for (;;) {
        const int code = avcodec_receive_packet(encoder_.get(), packet_.get());
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF)
            return;
        if (code < 0)
            Fail(code, "encoding");
        // Every picture shows for one interval, the last one too.
        if (packet_->duration == 0)
            packet_->duration = ticksPerPicture_;
        av_packet_rescale_ts(packet_.get(), encoder_->time_base, stream_->time_base);
        packet_->stream_index = stream_->index;
        if (const int written = av_interleaved_write_frame(format_.get(), packet_.get()); written < 0)
            Fail(written, "writing");
    }
}

void VideoEncoder::Finish()
{
    Encode(nullptr);
    trailerDue_ = false;
    if (const int code = av_write_trailer(format_.get()); code < 0)
        Fail(code, "file end");
    avio_flush(output_.Context());
    if (output_.WriteError() != 0)
        throw EWriteError(output_.WriteError());
}

void VideoEncoder::Fail(int code, const char* step) const
{
    if (output_.WriteError() != 0)
        throw EWriteError(output_.WriteError());
    FailStep(code, step);
}

} // namespace glim::media
