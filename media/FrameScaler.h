// Decoded frames made into the converter's picture: converted to 24-bit
// BGR by libswscale straight into the TBitmap's rows (no BMP in between),
// optionally scaled, and optionally only the rows a conversion reads. A
// 4:2:0 frame (most videos) is scaled to 4:2:0 first, then made BGR at its
// new size: libswscale's vector code does both, where its scaled BGR
// output is plain C (on a 20-second 720p clip at 200 columns, 1.9 s of
// CPU against 3.3 for decoding and scaling, `ffmpeg -vf`).
#pragma once

#include "pictures/IPictureSequence.h"
#include "converter/TBitmap.h"
#include "media/FfmpegHandles.h"

#include <cstdint>
#include <optional>

namespace glim::media {

class FrameScaler {
public:
    // width: the picture's width in pixels after scaling (area averaging,
    // aspect kept); 0 keeps the frame's own size.
    explicit FrameScaler(std::int32_t width = 0);

    // Replaces the bitmap's picture with the frame's. With `use` (but one
    // that reads every row), only the rows that conversion reads are filled (the others hold anything);
    // their pixels are exactly those of the whole conversion. Throws
    // EInvalidGraphic for a frame libswscale cannot convert.
    void Convert(const AVFrame& frame, TBitmap& bitmap, const std::optional<PictureUse>& use = std::nullopt);

private:
    struct Shape {
        int width;
        int height;
        int format;
        int colorspace;
        int range;
        int outWidth;
        int outHeight;
        friend bool operator==(const Shape&, const Shape&) = default;
    };

    Shape ShapeOf(const AVFrame& frame) const;
    void Prepare(const Shape& shape);
    void PrepareHalfway(const Shape& shape);
    // The rows of a slice start at a multiple of this.
    int RowAlignment() const;
    void ReceiveRows(int first, int count);

    std::int32_t width_;
    std::optional<Shape> shape_;
    ScalerHandle scaler_; // the frame to BGR, or to the 4:2:0 halfway
    ScalerHandle toBgr_;  // the halfway picture to BGR; none in one step
    FrameHandle halfway_;
};

// The number of rows a picture of height `height` scaled from `width` to
// `outWidth` gets, aspect kept (rounded to nearest, as the ffmpeg command's
// scale=W:-1); at least 1.
int ScaledHeight(int width, int height, int outWidth);

// Converts the frame as it is, every row: the first frame of a picture.
void FrameToBitmap(const AVFrame& frame, TBitmap& bitmap);

} // namespace glim::media
