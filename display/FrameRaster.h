// A frame text drawn into pixels with a face, one of its cells a character:
// every pixel is the ink or the paper colour, except in the fitted view,
// which mixes the two. Only the asked-for area is drawn, so a large frame or
// a high zoom costs what is on screen, not what the whole frame would be.
#pragma once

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

class FrameRaster {
public:
    // The most pixels one drawing may have; the callers draw what a screen shows.
    static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;
    // Samples per pixel, along each axis, of the fitted view.
    static constexpr int kFitSamples = 4;

    static CellExtent Measure(std::span<const std::string_view> lines) noexcept;

    // The area at (x, y), width x height, of the frame drawn with each face
    // pixel as scale x scale pixels.
    void Draw(const Cp437Face& face, std::span<const std::string_view> lines, const RasterStyle& style, int scale,
              std::int64_t x, std::int64_t y, int width, int height);
    // The whole frame shrunk to width x height: each pixel mixes ink and
    // paper by the share of ink among the face pixels sampled under it.
    void DrawFit(const Cp437Face& face, std::span<const std::string_view> lines, const RasterStyle& style, int width,
                 int height);

    // Rows of Width() pixels, top row first.
    const std::uint32_t* Pixels() const noexcept { return pixels_.data(); }
    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }

private:
    void Resize(int width, int height);
    void BuildBytePixels(const RasterStyle& style);
    void DrawRow(std::uint32_t* out, const Cp437Face& face, const RasterStyle& style, int scale, std::int64_t x, int row) const;
    void DrawWholeCell(std::uint32_t* out, Cp437Face::Row bits, int faceWidth, int scale, const RasterStyle& style) const;
    void BuildCodeRows(const Cp437Face& face, const RasterStyle& style);
    void CountFitRow(std::string_view line, int row);

    std::vector<std::uint32_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    // Scratch, kept between drawings: the cells wanted of a line, the bytes
    // found there, the sample bit of each cell, and the ink counts of a row.
    std::vector<std::int64_t> cells_;
    std::vector<std::uint16_t> codes_;
    std::vector<Cp437Face::Row> sampleBits_;
    std::vector<int> inkCounts_;
    // The fitted view's glyph rows: row by row, every byte's bits (and a
    // cell without one), with the effects.
    std::vector<Cp437Face::Row> codeRows_;
    // Every byte of a glyph row as its eight pixels, in the colours given.
    std::vector<std::uint32_t> bytePixels_;
    std::uint32_t bytePixelsInk_ = 0;
    std::uint32_t bytePixelsPaper_ = 0;
};

} // namespace glim
