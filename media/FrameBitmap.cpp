#include "media/FrameBitmap.h"

#include "base/Errors.h"
#include "base/OutOfMemory.h"
#include "media/Bmp24Image.h"
#include "media/FfmpegHandles.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace glim::media {

namespace {

// The frame's own colour matrix and range, as FFmpeg's command-line tool
// would take them, so a YUV frame gives the colours it gives.
void UseFrameColours(SwsContext& scaler, const AVFrame& frame)
{
    int* inTable = nullptr;
    int* outTable = nullptr;
    int inFull = 0;
    int outFull = 0;
    int brightness = 0;
    int contrast = 0;
    int saturation = 0;
    if (sws_getColorspaceDetails(&scaler, &inTable, &inFull, &outTable, &outFull, &brightness, &contrast,
                                 &saturation) < 0)
        return; // an RGB source: nothing to choose
    const int matrix = frame.colorspace == AVCOL_SPC_UNSPECIFIED ? SWS_CS_DEFAULT : frame.colorspace;
    if (frame.color_range == AVCOL_RANGE_JPEG)
        inFull = 1;
    sws_setColorspaceDetails(&scaler, sws_getCoefficients(matrix), inFull, outTable, outFull, brightness, contrast,
                             saturation);
}

ScalerHandle ScalerFor(const AVFrame& frame)
{
    const auto format = static_cast<AVPixelFormat>(frame.format);
    if (av_pix_fmt_desc_get(format) == nullptr)
        throw EInvalidGraphic();
    // Same size in and out: the flags choose no filtering, only the
    // library's default conversion, as the command-line tool's.
    ScalerHandle scaler(sws_getContext(frame.width, frame.height, format, frame.width, frame.height,
                                       AV_PIX_FMT_BGR24, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!scaler)
        throw EInvalidGraphic();
    UseFrameColours(*scaler, frame);
    return scaler;
}

} // namespace

void FrameToBitmap(const AVFrame& frame, TBitmap& bitmap)
{
    Bmp24Image image(frame.width, frame.height);
    const ScalerHandle scaler = ScalerFor(frame);
    std::uint8_t* const rows[] = {image.Pixels()};
    const int strides[] = {static_cast<int>(image.RowBytes())};
    if (sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, rows, strides) != frame.height)
        throw EInvalidGraphic();
    bitmap.LoadFromMemory(image.File().Data(), image.File().Size());
}

} // namespace glim::media
