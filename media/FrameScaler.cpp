#include "media/FrameScaler.h"

#include "base/Errors.h"
#include "base/OutOfMemory.h"
#include "converter/ScreenFit.h"
#include "converter/ShadeLines.h"

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/mathematics.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>

namespace glim::media {

namespace {

// The frame's own colour matrix and range, as FFmpeg's command-line tool
// would take them, so a YUV frame gives the colours it gives.
void UseFrameColours(SwsContext& scaler, int colorspace, int range)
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
    const int matrix = colorspace == AVCOL_SPC_UNSPECIFIED ? SWS_CS_DEFAULT : colorspace;
    if (range == AVCOL_RANGE_JPEG)
        inFull = 1;
    sws_setColorspaceDetails(&scaler, sws_getCoefficients(matrix), inFull, outTable, outFull, brightness, contrast,
                             saturation);
}

// Rows as FFmpeg lays out its own frames: libswscale's vector code writes
// whole blocks of 8 or 16 pixels, and where a row has no room for the last
// block it leaves the row's last pixels unwritten.
constexpr std::size_t kBlockPixels = 16;
constexpr std::size_t kRowAlignment = 64;
constexpr std::size_t kBgrBytes = 3;

std::size_t PaddedRowBytes(int width)
{
    const std::size_t pixels = (static_cast<std::size_t>(width) + kBlockPixels - 1) / kBlockPixels * kBlockPixels;
    return (pixels * kBgrBytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
}

// The TBitmap's rows as the frame libswscale writes into. The buffer only
// lends the rows: the bitmap owns them.
void NoFree(void*, std::uint8_t*) {}

FrameHandle FrameOnRows(TBitmap& bitmap, std::uint8_t* rowZero)
{
    FrameHandle frame(av_frame_alloc());
    if (!frame)
        ThrowOutOfMemory();
    const auto bytes = static_cast<std::size_t>(bitmap.RowStep()) * static_cast<std::size_t>(bitmap.Height());
    frame->buf[0] = av_buffer_create(rowZero, bytes, NoFree, nullptr, 0);
    if (frame->buf[0] == nullptr)
        ThrowOutOfMemory();
    frame->data[0] = rowZero;
    frame->linesize[0] = static_cast<int>(bitmap.RowStep());
    frame->width = bitmap.Width();
    frame->height = bitmap.Height();
    frame->format = AV_PIX_FMT_BGR24;
    return frame;
}

// Ends a frame started on the scaler, however its rows went.
class FrameInScaler {
public:
    FrameInScaler(SwsContext& scaler, AVFrame& out, const AVFrame& in) : scaler_(scaler)
    {
        if (sws_frame_start(&scaler_, &out, &in) < 0)
            throw EInvalidGraphic();
        if (sws_send_slice(&scaler_, 0, static_cast<unsigned>(in.height)) < 0) {
            sws_frame_end(&scaler_);
            throw EInvalidGraphic();
        }
    }
    ~FrameInScaler() { sws_frame_end(&scaler_); }
    FrameInScaler(const FrameInScaler&) = delete;
    FrameInScaler& operator=(const FrameInScaler&) = delete;

private:
    SwsContext& scaler_;
};

bool ScaledThroughHalfway(AVPixelFormat format, bool scaled)
{
    return scaled && (format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P);
}

} // namespace

int ScaledHeight(int width, int height, int outWidth)
{
    return static_cast<int>(ScaledPictureHeight(width, height, outWidth));
}

FrameScaler::FrameScaler(std::int32_t width) : width_(width) {}

FrameScaler::Shape FrameScaler::ShapeOf(const AVFrame& frame) const
{
    Shape shape{frame.width, frame.height, frame.format, frame.colorspace, frame.color_range, frame.width,
                frame.height};
    if (width_ > 0) {
        shape.outWidth = width_;
        shape.outHeight = ScaledHeight(frame.width, frame.height, width_);
    }
    return shape;
}

// One scaler (or two), with the frames' colour matrix and range, for as
// long as the frames keep their size, format and colours.
void FrameScaler::Prepare(const Shape& shape)
{
    if (shape_ == shape)
        return;
    const auto format = static_cast<AVPixelFormat>(shape.format);
    if (av_pix_fmt_desc_get(format) == nullptr)
        throw EInvalidGraphic();
    shape_.reset();
    toBgr_.reset();
    halfway_.reset();
    // Same size in and out: the flags choose no filtering, only the
    // library's default conversion, as the command-line tool's. Scaled:
    // each pixel the average of the area it covers.
    const bool scaled = shape.outWidth != shape.width || shape.outHeight != shape.height;
    const bool halfway = ScaledThroughHalfway(format, scaled);
    scaler_.reset(sws_getContext(shape.width, shape.height, format, shape.outWidth, shape.outHeight,
                                 halfway ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_BGR24, scaled ? SWS_AREA : SWS_BICUBIC,
                                 nullptr, nullptr, nullptr));
    if (!scaler_)
        throw EInvalidGraphic();
    UseFrameColours(*scaler_, shape.colorspace, shape.range);
    if (halfway)
        PrepareHalfway(shape);
    shape_ = shape;
}

// The halfway picture is 4:2:0 in the video range, whatever the frame's,
// in the frame's colour matrix.
void FrameScaler::PrepareHalfway(const Shape& shape)
{
    toBgr_.reset(sws_getContext(shape.outWidth, shape.outHeight, AV_PIX_FMT_YUV420P, shape.outWidth,
                                shape.outHeight, AV_PIX_FMT_BGR24, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!toBgr_)
        throw EInvalidGraphic();
    UseFrameColours(*toBgr_, shape.colorspace, AVCOL_RANGE_MPEG);
    halfway_.reset(av_frame_alloc());
    if (!halfway_)
        ThrowOutOfMemory();
    halfway_->format = AV_PIX_FMT_YUV420P;
    halfway_->width = shape.outWidth;
    halfway_->height = shape.outHeight;
    if (av_frame_get_buffer(halfway_.get(), 0) < 0)
        ThrowOutOfMemory();
}

int FrameScaler::RowAlignment() const
{
    // The halfway picture's chroma rows are shared by two picture rows.
    constexpr unsigned kHalfwayRows = 2;
    if (toBgr_)
        return static_cast<int>(std::max(kHalfwayRows, sws_receive_slice_alignment(toBgr_.get())));
    return static_cast<int>(std::max(1U, sws_receive_slice_alignment(scaler_.get())));
}

void FrameScaler::ReceiveRows(int first, int count)
{
    SwsContext* const last = toBgr_ ? toBgr_.get() : scaler_.get();
    if (sws_receive_slice(last, static_cast<unsigned>(first), static_cast<unsigned>(count)) < 0)
        throw EInvalidGraphic();
}

void FrameScaler::Convert(const AVFrame& frame, TBitmap& bitmap, const std::optional<PictureUse>& use)
{
    const Shape shape = ShapeOf(frame);
    Prepare(shape);
    std::uint8_t* const rowZero = bitmap.PrepareTrueColour(shape.outWidth, shape.outHeight, PaddedRowBytes(shape.outWidth));
    const FrameHandle out = FrameOnRows(bitmap, rowZero);
    const FrameInScaler started(*scaler_, toBgr_ ? *halfway_ : *out, frame);
    // The halfway picture is scaled whole: libswscale's planar output
    // gives other rows where slices skip rows. Its vector code makes that
    // cheap; the BGR rows are the costly ones.
    std::optional<FrameInScaler> secondStep;
    if (toBgr_) {
        if (sws_receive_slice(scaler_.get(), 0, static_cast<unsigned>(shape.outHeight)) < 0)
            throw EInvalidGraphic();
        secondStep.emplace(*toBgr_, *out, *halfway_);
    }
    if (!use || use->everyRow) {
        ReceiveRows(0, shape.outHeight);
        return;
    }
    // The rows the text reads, each widened to the slices libswscale
    // converts (two rows for 4:2:0 YUV), neighbours merged into one call.
    const TextLayout layout = TextLayout::For(bitmap, use->resolution, use->rowsPerLine, true);
    const int align = RowAlignment();
    int pendingFirst = 0;
    int pendingEnd = 0;
    for (std::int64_t line = 0; line < layout.lines; ++line) {
        const auto row = static_cast<int>(line * layout.rowsPerLine);
        const int first = row / align * align;
        const int end = std::min(first + align, shape.outHeight);
        if (first > pendingEnd) {
            if (pendingEnd > pendingFirst)
                ReceiveRows(pendingFirst, pendingEnd - pendingFirst);
            pendingFirst = first;
        }
        pendingEnd = end;
    }
    // A last slice cut short by the picture's end is only allowed as the
    // whole picture.
    if ((pendingEnd - pendingFirst) % align != 0)
        pendingFirst = 0;
    if (pendingEnd > pendingFirst)
        ReceiveRows(pendingFirst, pendingEnd - pendingFirst);
}

void FrameToBitmap(const AVFrame& frame, TBitmap& bitmap)
{
    FrameScaler().Convert(frame, bitmap);
}

} // namespace glim::media
