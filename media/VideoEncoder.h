// Pictures of one size encoded into a GIF, an MP4 (H.264) or a WebM (VP9)
// file, one picture per interval, through FFmpeg's libraries. The pictures
// come as rows of 0xAARRGGBB pixels; the file is written to a descriptor
// of the caller's (seekable, for the MP4 index).
#pragma once

#include "media/FdOutput.h"
#include "media/FfmpegHandles.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace glim::media {

// An output context owns no AVIOContext; ours is FdOutput's.
struct OutputFormatFreer {
    void operator()(AVFormatContext* context) const noexcept { avformat_free_context(context); }
};
using OutputFormatHandle = std::unique_ptr<AVFormatContext, OutputFormatFreer>;

enum class VideoCodec { Gif, H264, Vp9 };

// The entries of a GIF picture's palette.
inline constexpr std::size_t kGifPaletteEntries = 256;

// GIF counts frame delays in hundredths of a second; viewers show shorter
// delays than this as much longer ones.
inline constexpr int kGifShortestHonouredDelay = 2;

// The GIF delay for an interval: rounded to hundredths, at least one.
int GifDelayHundredths(int intervalMs) noexcept;

// The side of a picture as the codec stores it: H.264 and VP9 keep colour
// at half resolution (4:2:0), so they take even sides only, and an odd one
// grows by one.
int CodedSide(VideoCodec codec, int side) noexcept;

struct VideoSettings {
    VideoCodec codec = VideoCodec::Gif;
    int width = 0;  // H.264 and VP9 want both even (CodedSide)
    int height = 0;
    int intervalMs = 0;
    // The pen's two colours, which most pictures are drawn in. GIF: the only
    // two colours of its pictures, as its palette; a pixel of any other
    // colour takes the first. Videos: such pictures convert faster.
    std::array<std::uint32_t, 2> twoColours{};
};

class VideoEncoder {
public:
    // Writes the file's header. EEncodeError when FFmpeg lacks the encoder
    // or refuses the settings, EWriteError when the file takes no bytes.
    VideoEncoder(int fd, const VideoSettings& settings);
    // An encoder given up before Finish still ends the file, so that the
    // muxer frees what it holds; the caller drops the file anyway.
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    void AddPicture(const std::uint32_t* pixels) { Send(Picture(pixels)); }
    // GIF only: a picture as one palette index a pixel, in rows of the
    // picture's width, and its own palette of 0xAARRGGBB entries (the
    // file holds it beside the picture when it differs from the first's).
    void AddPalettePicture(const std::uint8_t* indices, std::span<const std::uint32_t, kGifPaletteEntries> palette)
    {
        Send(PalettePicture(indices, palette));
    }

    // The two halves of adding a picture, which may run on two threads at
    // once: making the encoder's picture touches only what Picture and
    // PalettePicture use, and Send and Finish only the rest.
    FrameHandle Picture(const std::uint32_t* pixels);
    FrameHandle PalettePicture(const std::uint8_t* indices, std::span<const std::uint32_t, kGifPaletteEntries> palette);
    void Send(FrameHandle picture);
    // Drains the encoder and writes the file's end.
    void Finish();

private:
    void OpenEncoder();
    void OpenStream();
    void MakeFrameWritable();
    void AllocateFrame();
    // A reference to the picture just made, for Send; the next picture is
    // made in a copy while Send still holds it.
    FrameHandle PictureMade() const;
    void FillGifFrame(const std::uint32_t* pixels);
    void FillYuvFrame(const std::uint32_t* pixels);
    // Sends a picture (null: the end) and writes every packet it gives back.
    void Encode(const AVFrame* frame);
    // Throws for FFmpeg's error code: the write error behind it, if any.
    [[noreturn]] void Fail(int code, const char* step) const;

    VideoSettings settings_;
    std::int64_t ticksPerPicture_; // in the encoder's time base
    FdOutput output_;
    OutputFormatHandle format_;
    CodecHandle encoder_;
    AVStream* stream_ = nullptr;
    FrameHandle frame_; // the pictures' side
    PacketHandle packet_; // the encoding side
    std::int64_t pictures_ = 0;
    bool trailerDue_ = false; // the header is written, the trailer not yet
};

} // namespace glim::media
