// An export drawn as pictures and encoded by FFmpeg: a GIF, H.264 or VP9.
// Each frame is drawn by PixelWriter in the built-in face at the zoom, the
// window's default ink and paper for a frame without colours, and handed
// to an encoder on the file's descriptor, which encodes on a thread of its
// own while the next frame is drawn.
#pragma once

#include "cli/MediaCalls.h"
#include "display/Cp437Face.h"
#include "export/IFrameSink.h"
#include "export/PaletteQuantiser.h"
#include "export/PixelWriter.h"
#include "media/EncodingPipeline.h"

#include <memory>

namespace glimcli {

class VideoExport : public glim::IFrameSink {
public:
    // Loads the face and opens the encoder; warns on standard error of a
    // GIF delay most viewers do not keep.
    explicit VideoExport(const PictureExport& settings);

    void AddFrame(std::string_view text, const glim::ColourGrid* colours) override;
    void Finish() override;

private:
    static void WarnOfShortGifDelay(int interval);

    // Last out: the writer draws with the face into the encoder.
    glim::Cp437Face face_;
    std::unique_ptr<glim::media::EncodingPipeline> encoder_;
    glim::PaletteQuantiser quantiser_; // a GIF's colour frames
    std::unique_ptr<glim::PixelWriter> writer_;
};

} // namespace glimcli
