// The decoded frames of a video, an animated GIF or a picture, as a run's
// sequence: frame n of the chosen stretch and rate becomes picture n. The
// count is the container's frame count when it keeps one and every frame
// is taken, else unknown. A few frames are decoded ahead (DecodeAhead) and
// one is converted at a time, so memory stays flat however long the video.
#pragma once

#include "pictures/IPictureSequence.h"
#include "pictures/MediaRunOptions.h"
#include "media/DecodeAhead.h"
#include "media/FfmpegHandles.h"
#include "media/FrameScaler.h"
#include "media/FrameSelection.h"
#include "media/MediaInput.h"
#include "media/StreamClock.h"

#include <cstdint>
#include <optional>
#include <string>

namespace glim::media {

class MediaFrames : public IPictureSequence {
public:
    // Opens the file; throws MediaInput's errors when it cannot be read as
    // a picture or video.
    MediaFrames(const std::string& fileName, const MediaRunOptions& options);
    // The same for a source already open (standard input, a pipe), its
    // peeked bytes read again; `name` names it in the run.
    MediaFrames(SourceInput source, std::string name, const MediaRunOptions& options);

    std::optional<int32_t> Count() const override;
    // Decodes ahead to the next frame kept. Throws MediaInput::NoFrame's
    // error (ENotPictureOrVideo, mostly) when not one frame decodes, cut
    // or not, and EEndedEarly when the stream stops before its container
    // says it ends after a frame or more was kept (cut before the stretch,
    // it has no frame, as a whole file would).
    bool Has(int32_t n) override;
    // The file's name, for every frame.
    const std::string& Name(int32_t n) const override;
    // The frame Has(n) found; only the rows the conversion reads.
    void Load(int32_t n, TBitmap& bitmap, const PictureUse& use) override;

    // Seconds between frames that play the frames kept so far at the
    // source's speed: the time from the first kept frame to the end of the
    // last frame decoded in the stretch, shared among the frames kept; the
    // stream's frame time (its rate) when the frames tell no times; none
    // when neither is known. Pieces joined count on one clock
    // (StreamClock).
    std::optional<double> FrameSeconds() const override;

    // The frame Has(n) found: its time from the first frame kept, when the
    // stream tells it, and its size before scaling.
    std::optional<double> HeldSeconds() const noexcept { return heldSeconds_; }
    int HeldWidth() const noexcept;
    int HeldHeight() const noexcept;
    // The text columns the frames are scaled for from the next Load on (as
    // MediaRunOptions::columns): a player that re-fits them to its screen.
    void SetColumns(std::int32_t columns) noexcept { options_.columns = columns; }

private:
    std::optional<double> SecondsOf(const AVFrame& frame);
    // The frame's duration, else the container's frame time.
    std::optional<double> LengthOf(const AVFrame& frame) const;
    bool DecodeKept();
    void NoteFrameEnd(std::optional<double> seconds);

    std::string name_;
    MediaRunOptions options_;
    MediaInput input_;
    // Started with the first frame asked for; stopped before input_ goes.
    std::optional<DecodeAhead> ahead_;
    FrameSelection selection_;
    FrameHandle frame_;
    // Made for the width of the first frame's resolution, again when it
    // changes during the run.
    std::optional<FrameScaler> scaler_;
    std::int32_t scalerWidth_ = 0;
    int32_t held_ = 0; // the number of the frame in frame_, 0 for none
    bool ended_ = false;
    bool decodedAny_ = false;
    StreamClock clock_;
    std::optional<double> firstKept_;
    std::optional<double> heldSeconds_;
    std::optional<double> playedEnd_;
};

} // namespace glim::media
