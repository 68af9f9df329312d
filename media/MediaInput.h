// A picture or video file opened through FFmpeg: its best video stream and
// a decoder for it (frame threads on every core), giving the frames one by
// one in order. A file FFmpeg finds nothing in is ENotPictureOrVideo, one
// without video ENoVideoStream, a codec it cannot decode EUnsupportedCodec,
// a frame past the size limit EInvalidGraphic, a read of the file that
// fails EReadError, a stop asked for while a stream's bytes are awaited
// EStopped. Decoder errors FFmpeg conceals do not stop the frames, as with
// the ffmpeg command.
#pragma once

#include "media/FdInput.h"
#include "media/PictureHeader.h"
#include "media/FfmpegHandles.h"

#include <cstdint>
#include <optional>
#include <string>

namespace glim::media {

// What the container tells of the video stream before it is decoded.
// A time in ticks of timeBase, in seconds; none when it is not told.
std::optional<double> TicksToSeconds(std::int64_t ticks, AVRational timeBase);

struct StreamFacts {
    std::optional<std::int64_t> frames; // frame count, when the container keeps one
    AVRational timeBase;                // of the frames' timestamps
    // Frames a second, as the stream tells (its average rate, else its
    // base rate), when known.
    std::optional<double> frameRate;
    std::uint64_t pixels = 0;           // of a frame, as the container tells; 0 when it does not
};

class MediaInput {
public:
    // Opens the named file (EFOpenError when it cannot be opened).
    explicit MediaInput(const std::string& fileName);
    // Reads the source from its first byte, those peeked at included.
    explicit MediaInput(SourceInput source);

    const StreamFacts& Facts() const noexcept { return facts_; }
    // The most pixels a frame of this file may have (MaxFramePixels of its
    // size); a picture made from a frame keeps to it too.
    std::uint64_t MaxPixels() const noexcept { return maxPixels_; }

    // Decodes the next frame into `frame`; false after the last one.
    bool NextFrame(AVFrame& frame);
    // After NextFrame gave false: whether the stream stopped short of where
    // its container says it ends (a cut file).
    bool EndedEarly() const noexcept { return endedEarly_; }
    // No frame decoded: why, as a typed error (EPictureTooLarge when the
    // header claims more pixels than the file may hold, else
    // ENotPictureOrVideo, or the read's own error).
    [[noreturn]] void NoFrame() const { Fail(); }

private:
    // The demuxer for the file's first bytes; ENotPictureOrVideo for none,
    // or for one that would read other files the file names.
    const AVInputFormat* ProbeFormat() const;
    void OpenFormat();
    // Throws EIndexAfterFrames for a stream of the MP4 family whose index
    // is missing (opened false) or came after a first frame that can no
    // longer be read.
    void CheckIndexFirst(const AVInputFormat& kind, bool opened) const;
    // Reads the first packets (FFmpeg keeps them for the frames) to learn
    // what the header does not tell: a stream's rate, a raw stream's size.
    void FindStreamInfo();
    void OpenDecoder();
    void ReadFacts();
    // Feeds the decoder the next packet of our stream, or tells it the
    // stream has ended; false once it has been told.
    bool FeedDecoder();
    void NotePacketEnd(const AVPacket& packet);
    void NoteStreamEnd(int readResult);
    int DecoderThreads(const AVCodecParameters& parameters) const;
    void CheckFrameSize(int width, int height) const;
    // ENotPictureOrVideo, EReadError when a read of the file failed, or
    // EStopped when a read gave up for a stop.
    [[noreturn]] void Fail() const;

    // The size the file's header claims, read before FFmpeg sees it.
    std::optional<ClaimedSize> claimed_;
    FdInput input_;
    std::uint64_t maxPixels_;
    FormatHandle format_;
    CodecHandle decoder_;
    PacketHandle packet_;
    StreamFacts facts_{};
    int stream_ = -1;
    bool drained_ = false;
    bool endedEarly_ = false;
    // The earliest start and latest end of any packet read, and the
    // longest packet, in seconds: to tell a cut file.
    std::optional<double> firstSeconds_;
    std::optional<double> reachedSeconds_;
    double longestPacket_ = 0;
};

} // namespace glim::media
