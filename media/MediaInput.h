// A picture or video file opened through FFmpeg: its best video stream and
// a decoder for it, giving the frames one by one in order. Everything FFmpeg
// cannot read, and every frame past the size limit, is EInvalidGraphic; a
// read of the file that fails is EReadError.
#pragma once

#include "media/FdInput.h"
#include "media/FfmpegHandles.h"

#include <cstdint>
#include <string>

namespace glim::media {

class MediaInput {
public:
    // Opens the named file (EFOpenError when it cannot be opened).
    explicit MediaInput(const std::string& fileName);

    // Decodes the next frame into `frame`; false after the last one.
    bool NextFrame(AVFrame& frame);

private:
    // The demuxer for the file's first bytes; EInvalidGraphic for none,
    // or for one that would read other files the file names.
    const AVInputFormat* ProbeFormat() const;
    void OpenFormat();
    void OpenDecoder();
    // Feeds the decoder the next packet of our stream, or tells it the
    // stream has ended; false once it has been told.
    bool FeedDecoder();
    void CheckFrameSize(int width, int height) const;
    [[noreturn]] void Fail() const;

    FdInput input_;
    std::uint64_t maxPixels_;
    FormatHandle format_;
    CodecHandle decoder_;
    PacketHandle packet_;
    int stream_ = -1;
    bool drained_ = false;
};

} // namespace glim::media
