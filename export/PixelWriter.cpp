/*
 * Draws each frame's art lines into a picture of fixed pixel size and hands the pixels on.
 * Coloured frames go to addColoured_ when it is set, and all others to output_, which Finish also
 * finishes. CanvasPixels gives the size to construct with.
 */
#include "export/PixelWriter.h"

#include "base/Errors.h"
#include "frames/FrameLines.h"

namespace glim {

PixelSize PixelWriter::CanvasPixels(const Cp437Face& face, CellExtent canvas, int zoom)
{
    const std::int64_t cellWidth = std::int64_t{face.CellWidth()} * zoom;
    const std::int64_t cellHeight = std::int64_t{face.CellHeight()} * zoom;
    // Checked one side at a time first, so the product cannot overflow.
    if (zoom < kMinZoom || zoom > kMaxZoom || canvas.columns < 1 || canvas.rows < 1 ||
        canvas.columns > FrameRaster::kMaxPixels / cellWidth || canvas.rows > FrameRaster::kMaxPixels / cellHeight ||
        canvas.columns * cellWidth * canvas.rows * cellHeight > FrameRaster::kMaxPixels)
        throw EInvalidOperation("the frames are too large to draw: " + std::to_string(canvas.columns) + " x " +
                                std::to_string(canvas.rows) + " characters at zoom " + std::to_string(zoom));
    return {static_cast<int>(canvas.columns * cellWidth), static_cast<int>(canvas.rows * cellHeight)};
}

PixelWriter::PixelWriter(const Cp437Face& face, PixelSize picture, int zoom, const RasterStyle& style,
                         PictureOutput output)
    : face_(face), zoom_(zoom), size_(picture), style_(style), output_(std::move(output))
{
}

void PixelWriter::AddFrame(std::string_view text, const ColourGrid* colours)
{
    const auto lines = FrameArtLines(text);
    raster_.Draw(face_, lines, style_, zoom_, 0, 0, size_.width, size_.height, CellColouring{colours, 0});
    if (colours != nullptr && addColoured_)
        addColoured_(raster_.Pixels());
    else
        output_.Add(raster_.Pixels());
}

void PixelWriter::Finish()
{
    output_.Finish();
}

} // namespace glim
