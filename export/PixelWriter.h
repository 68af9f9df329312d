// Frames as pictures: each frame's art lines drawn by FrameRaster with a
// built-in face from the top-left, ink on paper as the window's default
// display draws it (or in the cells' own colours, when a frame has them),
// pixel for pixel, each face pixel zoom x zoom pixels, on a canvas of the
// largest frame's columns and art lines. The pictures go to an encoder one
// at a time.
#pragma once

#include "display/Cp437Face.h"
#include "display/FrameRaster.h"
#include "export/IFrameSink.h"

#include <cstdint>
#include <functional>

namespace glim {

// Where the pictures go: each of one fixed size, rows of 0xAARRGGBB
// pixels, top row first; then the end.
using PictureAdd = std::function<void(const std::uint32_t* pixels)>;
struct PictureOutput {
    PictureAdd Add;
    std::function<void()> Finish;
};

struct PixelSize {
    int width = 0;
    int height = 0;
};

class PixelWriter : public IFrameSink {
public:
    static constexpr int kMinZoom = 1;
    static constexpr int kMaxZoom = 4;

    // The canvas in pixels, in the face's cells; EInvalidOperation when it
    // is larger than one drawing may be (FrameRaster::kMaxPixels).
    static PixelSize CanvasPixels(const Cp437Face& face, CellExtent canvas, int zoom);

    // Pictures of `picture` pixels: the canvas, or larger where an encoder
    // wants it (the room past the frames is paper).
    PixelWriter(const Cp437Face& face, PixelSize picture, int zoom, const RasterStyle& style, PictureOutput output);

    // The pictures of frames with colours of their own go to add instead of
    // the output's Add: a GIF wants a palette made for such a picture, while
    // the others keep their two colours exactly.
    void SetColouredOutput(PictureAdd add) { addColoured_ = std::move(add); }

    void AddFrame(std::string_view text, const ColourGrid* colours) override;
    void Finish() override;

private:
    const Cp437Face& face_;
    int zoom_;
    PixelSize size_;
    RasterStyle style_;
    PictureOutput output_;
    PictureAdd addColoured_;
    FrameRaster raster_;
};

} // namespace glim
