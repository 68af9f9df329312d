// A frame text drawn into pixels with a face, one of its cells a character:
// every pixel is the ink or the paper colour (the style's, or the cell's own
// when the frame has colours), except in the fitted view, which mixes them. Only the asked-for area is drawn, so a large frame or
// a high zoom costs what is on screen, not what the whole frame would be.
#pragma once

#include "base/CellColours.h"
#include "display/Cp437Face.h"
#include "display/FrameColours.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace glim {

// Colours are 0xAARRGGBB.
struct RasterStyle {
    std::uint32_t ink = kDefaultInk;
    std::uint32_t paper = kDefaultPaper;
    bool underline = false;
    bool strikeOut = false;
};

// A frame's size in character cells: its widest line (tabs expanded) and its
// number of lines.
struct CellExtent {
    std::int64_t columns = 0;
    std::int64_t rows = 0;
};

// A frame's own cell colours, when it has them: line 0 of the grid is the
// drawn line firstLine (the window draws the empty lines before the art,
// which the grid leaves out). A cell the grid does not cover, or past its
// line's end, takes the style's colours.
struct CellColouring {
    const ColourGrid* grid = nullptr;
    std::int64_t firstLine = 0;
};

class FrameRaster {
public:
    // The most pixels one drawing may have; the callers draw what a screen shows.
    static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;
    // The most samples per pixel, along each axis, of the fitted view (as
    // many as frame pixels fall on one).
    static constexpr int kFitSamples = 4;

    static CellExtent Measure(std::span<const std::string_view> lines) noexcept;

    // The area at (x, y), width x height, of the frame drawn with each face
    // pixel as scale x scale pixels.
    void Draw(const Cp437Face& face, std::span<const std::string_view> lines, const RasterStyle& style, int scale,
              std::int64_t x, std::int64_t y, int width, int height, CellColouring colouring = {});
    // The whole frame shrunk to width x height: each pixel is the mean colour
    // of the face pixels sampled under it, each its cell's ink or paper.
    void DrawFit(const Cp437Face& face, std::span<const std::string_view> lines, const RasterStyle& style, int width,
                 int height, CellColouring colouring = {});

    // Rows of Width() pixels, top row first.
    const std::uint32_t* Pixels() const noexcept { return pixels_.data(); }
    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }

private:
    void Resize(int width, int height);
    void BuildBytePixels(const RasterStyle& style);
    // The bytes in the wanted cells of a line, and with colours, their pens.
    void ReadCells(std::span<const std::string_view> lines, std::int64_t line, const RasterStyle& style,
                   CellColouring colouring);
    CellColours PenOf(std::size_t cell, const RasterStyle& style) const noexcept;
    void DrawRow(std::uint32_t* out, const Cp437Face& face, const RasterStyle& style, int scale, std::int64_t x,
                 int row) const;
    void DrawWholeCell(std::uint32_t* out, Cp437Face::Row bits, int faceWidth, int scale, CellColours pen) const;
    void BuildCodeRows(const Cp437Face& face, const RasterStyle& style);
    void CountFitRow(std::string_view line, int row);
    void SumFitRow(std::span<const std::string_view> lines, std::int64_t line, int row, const RasterStyle& style,
                   CellColouring colouring);
    void WriteFitRow(std::uint32_t* out, const RasterStyle& style, bool coloured) const;

    std::vector<std::uint32_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    // Scratch, kept between drawings: the cells wanted of a line, the bytes
    // found there, the sample bit of each cell, and the ink counts of a row.
    std::vector<std::int64_t> cells_;
    std::vector<std::uint16_t> codes_;
    std::vector<Cp437Face::Row> sampleBits_;
    std::vector<int> inkCounts_;
    int samplesAcross_ = kFitSamples; // of the fitted frame drawn last
    int samplesDown_ = kFitSamples;
    // With colours: the byte each wanted cell shows (or the line's length
    // past its end), each cell's ink and paper as 0xAARRGGBB, and the fitted
    // view's sums of red, green and blue under each pixel of a row.
    bool coloured_ = false;
    std::vector<std::int64_t> bytes_;
    std::vector<CellColours> pens_;
    std::vector<std::uint32_t> channelSums_;
    // The fitted view's glyph rows: row by row, every byte's bits (and a
    // cell without one), with the effects.
    std::vector<Cp437Face::Row> codeRows_;
    // Every byte of a glyph row as its eight pixels, in the colours given.
    std::vector<std::uint32_t> bytePixels_;
    std::uint32_t bytePixelsInk_ = 0;
    std::uint32_t bytePixelsPaper_ = 0;
};

} // namespace glim
