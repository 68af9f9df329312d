/*
 * Encodes text-art frames as video by drawing each one into pixels and handing them to an FFmpeg
 * encoding pipeline. The constructor chooses the codec from the export form and sizes the canvas
 * from the face, the canvas and the zoom, with each side adjusted for the codec. It then builds
 * the encoder on the file's descriptor and a PixelWriter whose callbacks feed it. For GIF only,
 * coloured frames go through a palette quantiser first. AddFrame and Finish pass straight to the
 * writer.
 */
#include "cli/media/VideoExport.h"

#include <iostream>

namespace glimcli {

namespace {

// Mp4 gives H.264 and WebM gives VP9; every other form becomes a GIF.
glim::media::VideoCodec CodecOf(glim::ExportForm form)
{
    switch (form) {
    case glim::ExportForm::Mp4: return glim::media::VideoCodec::H264;
    case glim::ExportForm::WebM: return glim::media::VideoCodec::Vp9;
    default: return glim::media::VideoCodec::Gif;
    }
}

} // namespace

VideoExport::VideoExport(const PictureExport& settings) : face_(glim::Cp437Face::Load(settings.facePath))
{
    // The window's default display: black ink on white paper.
    const glim::RasterStyle style;
    const glim::PixelSize canvas = glim::PixelWriter::CanvasPixels(face_, settings.canvas, settings.zoom);
    const glim::media::VideoCodec codec = CodecOf(settings.form);
    // The writer draws at these coded sides, not at the raw canvas size.
    const glim::PixelSize size{glim::media::CodedSide(codec, canvas.width), glim::media::CodedSide(codec, canvas.height)};
    encoder_ = std::make_unique<glim::media::EncodingPipeline>(
        settings.fd, glim::media::VideoSettings{.codec = codec,
                                                .width = size.width,
                                                .height = size.height,
                                                .intervalMs = settings.interval,
                                                .twoColours = {style.paper, style.ink}});
    // The callbacks capture this and use encoder_, so the encoder has to be built first.
    writer_ = std::make_unique<glim::PixelWriter>(
        face_, size, settings.zoom, style,
        glim::PictureOutput{.Add = [this](const std::uint32_t* pixels) { encoder_->AddPicture(pixels); },
                            .Finish = [this] { encoder_->Finish(); }});
    // H.264 and VP9 keep the plain picture output.
    if (codec != glim::media::VideoCodec::Gif)
        return;
    // A GIF of colour frames takes a palette made for each such picture;
    // the frames without colours keep the two-colour palette.
    static_assert(glim::PaletteQuantiser::kEntries == glim::media::kGifPaletteEntries);
    // Multiplied as size_t, so a large canvas cannot overflow int.
    const auto pixels = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
    writer_->SetColouredOutput([this, pixels](const std::uint32_t* picture) {
        const glim::PaletteQuantiser::Picture& indexed = quantiser_.Quantise(picture, pixels);
        encoder_->AddPalettePicture(indexed.indices.data(), indexed.palette);
    });
    WarnOfShortGifDelay(settings.interval);
}

void VideoExport::AddFrame(std::string_view text, const glim::ColourGrid* colours)
{
    writer_->AddFrame(text, colours);
}

void VideoExport::Finish()
{
    writer_->Finish();
}

void VideoExport::WarnOfShortGifDelay(int interval)
{
    // Delay in hundredths of a second; delays at or above the honoured minimum give no warning.
    const int delay = glim::media::GifDelayHundredths(interval);
    if (delay >= glim::media::kGifShortestHonouredDelay)
        return;
    std::cerr << "glimtrace-cli: warning: the GIF's frame delay is " << delay << " hundredth of a second (--interval "
              << interval << "); most viewers show delays under " << glim::media::kGifShortestHonouredDelay
              << " hundredths much slower\n";
}

} // namespace glimcli
