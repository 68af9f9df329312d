// A VideoEncoder whose pictures are encoded on a thread of their own: the
// caller draws the next picture while the last one is encoded, and a stop
// is obeyed at once, even while one large picture takes VP9 seconds in a
// call that cannot be interrupted. The encoder writes through a descriptor
// of its own, so an encoder given up and still finishing its picture
// never writes into a descriptor number the caller has closed and reused.
#pragma once

#include "base/PipelineWorker.h"
#include "media/VideoEncoder.h"

#include <memory>

namespace glim::media {

class EncodingPipeline {
public:
    // Writes the file's header, with VideoEncoder's errors.
    EncodingPipeline(int fd, const VideoSettings& settings);

    // Each takes the picture at once and hands it on once the encoder has
    // started on the one before. EStopped when a stop is asked for while
    // it waits; an encoding error of an earlier picture comes out here.
    void AddPicture(const std::uint32_t* pixels);
    void AddPalettePicture(const std::uint8_t* indices, std::span<const std::uint32_t, kGifPaletteEntries> palette);
    // Encodes what is handed over and writes the file's end; EStopped
    // likewise.
    void Finish();

private:
    struct Encoding;
    void HandOver(FrameHandle picture);

    std::shared_ptr<Encoding> encoding_;
    PipelineWorker worker_; // first to go: an unfinished encoding is given up
};

} // namespace glim::media
