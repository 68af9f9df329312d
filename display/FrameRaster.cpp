#include "display/FrameRaster.h"

#include "base/Errors.h"
#include "display/Cp437.h"

#include <algorithm>
#include <cstring>

namespace glim {
namespace {

using Row = Cp437Face::Row;
// A cell that holds no byte: past the line's end, or the room a tab skips.
constexpr std::uint16_t kNoCell = 256;
constexpr std::size_t kCodes = kNoCell + 1; // the bytes and kNoCell
constexpr Row kFullRow = static_cast<Row>(~Row{0});
constexpr Row kLeftPixel = Cp437Face::kLeftPixel;
constexpr int kRowBits = Cp437Face::kRowBits;
// A glyph row is drawn a byte (eight face pixels) at a time from a table of
// every byte's pixels, whole bytes even where the cell is narrower: the next
// cell, the next row or this slack past the last row takes the excess.
constexpr int kBitsPerByte = 8;
constexpr int kByteValues = 256;
constexpr std::size_t kSlackPixels = 2 * kBitsPerByte;
constexpr int kChannelBits = 8;
constexpr std::uint32_t kChannelMask = 0xFF;
constexpr std::uint32_t kOpaque = 0xFF000000;
constexpr int kColorChannels = 3;

// The byte in each of the wanted cells (which must not decrease), in one
// walk along the line, and when asked, the byte's place in the line (the
// line's length past its end): a colour grid counts cells in bytes.
void CodesAt(std::string_view line, std::span<const std::int64_t> cells, std::vector<std::uint16_t>& codes,
             std::vector<std::int64_t>* bytes = nullptr)
{
    codes.resize(cells.size());
    if (bytes != nullptr)
        bytes->resize(cells.size());
    std::size_t i = 0;
    std::int64_t start = 0; // the cell where byte i begins
    for (std::size_t k = 0; k < cells.size(); ++k) {
        while (i < line.size()) {
            const std::int64_t end = line[i] == kTab ? NextTabStop(start) : start + 1;
            if (cells[k] < end)
                break;
            start = end;
            ++i;
        }
        codes[k] = i < line.size() && line[i] != kTab ? static_cast<unsigned char>(line[i]) : kNoCell;
        if (bytes != nullptr)
            (*bytes)[k] = static_cast<std::int64_t>(i);
    }
}

// The underline takes a cell's bottom row, the strike-out its middle one.
Row RowBits(const Cp437Face& face, std::uint16_t code, int row, const RasterStyle& style) noexcept
{
    if (code == kNoCell)
        return 0;
    if ((style.underline && row == face.CellHeight() - 1) || (style.strikeOut && row == face.CellHeight() / 2))
        return kFullRow;
    return face.RowOf(static_cast<unsigned char>(code), row);
}

// Ink or paper without a branch: the pixel's bit, spread to a mask, picks
// the bits in which the two colours differ.
std::uint32_t PixelColour(Row bits, int facePixel, CellColours pen) noexcept
{
    const std::uint32_t inked = 0U - ((static_cast<unsigned>(bits) >> (kRowBits - 1 - facePixel)) & 1U);
    return pen.paper ^ ((pen.ink ^ pen.paper) & inked);
}

CellColours StylePen(const RasterStyle& style) noexcept
{
    return {style.ink, style.paper};
}

// The pen of byte `byte` of frame line `line`: the grid's colours made
// opaque, or the style's where the grid has none or the line has ended.
CellColours GridPen(CellColouring colouring, std::int64_t line, std::int64_t byte, std::size_t lineBytes,
                    const RasterStyle& style) noexcept
{
    const CellColours* cell = byte < static_cast<std::int64_t>(lineBytes)
                                  ? colouring.grid->At(line - colouring.firstLine, byte)
                                  : nullptr;
    return cell == nullptr ? StylePen(style) : CellColours{cell->ink | kOpaque, cell->paper | kOpaque};
}

std::uint32_t Mix(std::uint32_t paper, std::uint32_t ink, int inkShare, int of) noexcept
{
    std::uint32_t out = kOpaque;
    for (int c = 0; c < kColorChannels; ++c) {
        const int shift = c * kChannelBits;
        const auto p = static_cast<int>((paper >> shift) & kChannelMask);
        const auto i = static_cast<int>((ink >> shift) & kChannelMask);
        out |= static_cast<std::uint32_t>((p * (of - inkShare) + i * inkShare) / of) << shift;
    }
    return out;
}

// The sample of `index` out of `count` evenly spread over `extent`, each at
// the centre of its share.
std::int64_t SampleAt(std::int64_t index, std::int64_t count, std::int64_t extent) noexcept
{
    return (2 * index + 1) * extent / (2 * count);
}

} // namespace

CellExtent FrameRaster::Measure(std::span<const std::string_view> lines) noexcept
{
    CellExtent extent{0, static_cast<std::int64_t>(lines.size())};
    for (const std::string_view line : lines) {
        // A byte is a cell and a tab reaches its stop. The tabs are found by
        // find (memchr), not byte by byte: a tight byte loop's speed hung on
        // where the linker happened to place it (a tick of the window took a
        // fifth longer when a change elsewhere moved it).
        std::int64_t cells = 0;
        std::size_t from = 0;
        for (std::size_t tab = line.find(kTab); tab != std::string_view::npos; tab = line.find(kTab, from)) {
            cells = NextTabStop(cells + static_cast<std::int64_t>(tab - from));
            from = tab + 1;
        }
        cells += static_cast<std::int64_t>(line.size() - from);
        extent.columns = std::max(extent.columns, cells);
    }
    return extent;
}

void FrameRaster::Resize(int width, int height)
{
    if (width < 0 || height < 0 || std::int64_t{width} * height > kMaxPixels)
        throw EInvalidOperation("drawing area out of range");
    width_ = width;
    height_ = height;
    pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) + kSlackPixels);
}

void FrameRaster::BuildBytePixels(const RasterStyle& style)
{
    if (!bytePixels_.empty() && bytePixelsInk_ == style.ink && bytePixelsPaper_ == style.paper)
        return;
    bytePixels_.resize(static_cast<std::size_t>(kByteValues) * kBitsPerByte);
    for (int byte = 0; byte < kByteValues; ++byte)
        for (int bit = 0; bit < kBitsPerByte; ++bit)
            bytePixels_[static_cast<std::size_t>(byte * kBitsPerByte + bit)] =
                (byte << bit & (1 << (kBitsPerByte - 1))) != 0 ? style.ink : style.paper;
    bytePixelsInk_ = style.ink;
    bytePixelsPaper_ = style.paper;
}

void FrameRaster::ReadCells(std::span<const std::string_view> lines, std::int64_t line, const RasterStyle& style,
                            CellColouring colouring)
{
    const bool inFrame = line < static_cast<std::int64_t>(lines.size());
    const std::string_view text = inFrame ? lines[static_cast<std::size_t>(line)] : std::string_view();
    coloured_ = colouring.grid != nullptr;
    CodesAt(text, cells_, codes_, coloured_ ? &bytes_ : nullptr);
    if (!coloured_)
        return;
    pens_.resize(cells_.size());
    for (std::size_t k = 0; k < cells_.size(); ++k)
        pens_[k] = GridPen(colouring, line, bytes_[k], text.size(), style);
}

CellColours FrameRaster::PenOf(std::size_t cell, const RasterStyle& style) const noexcept
{
    return coloured_ ? pens_[cell] : StylePen(style);
}

void FrameRaster::Draw(const Cp437Face& face, std::span<const std::string_view> lines, const RasterStyle& style,
                       int scale, std::int64_t x, std::int64_t y, int width, int height, CellColouring colouring)
{
    if (scale < 1 || x < 0 || y < 0)
        throw EInvalidOperation("drawing area out of range");
    Resize(width, height);
    if (width == 0)
        return;
    BuildBytePixels(style);
    const std::int64_t cellWidth = std::int64_t{face.CellWidth()} * scale;
    const std::int64_t cellHeight = std::int64_t{face.CellHeight()} * scale;
    cells_.clear();
    for (std::int64_t c = x / cellWidth; c <= (x + width - 1) / cellWidth; ++c)
        cells_.push_back(c);
    std::int64_t shownLine = -1;
    for (int oy = 0; oy < height; ++oy) {
        const std::int64_t py = y + oy;
        const std::int64_t line = py / cellHeight;
        std::uint32_t* out = pixels_.data() + static_cast<std::size_t>(oy) * static_cast<std::size_t>(width);
        // A face row spans scale pixel rows: the rows after its first are copies.
        if (oy > 0 && py % scale != 0) {
            std::memcpy(out, out - width, static_cast<std::size_t>(width) * sizeof(std::uint32_t));
            continue;
        }
        if (line != shownLine) {
            ReadCells(lines, line, style, colouring);
            shownLine = line;
        }
        DrawRow(out, face, style, scale, x, static_cast<int>((py % cellHeight) / scale));
    }
}

void FrameRaster::DrawRow(std::uint32_t* out, const Cp437Face& face, const RasterStyle& style, int scale,
                          std::int64_t x, int row) const
{
    const int cellPixels = face.CellWidth() * scale;
    std::size_t c = 0;
    int ox = 0;
    // A cell cut by the area's left or right edge goes pixel by pixel.
    const auto partCell = [&](int from) {
        const CellColours pen = PenOf(c, style);
        const Row bits = RowBits(face, codes_[c++], row, style);
        for (int within = from; within < cellPixels && ox < width_; ++within)
            out[ox++] = PixelColour(bits, within / scale, pen);
    };
    if (const int cut = static_cast<int>(x % cellPixels); cut != 0)
        partCell(cut);
    for (; width_ - ox >= cellPixels; ox += cellPixels, ++c)
        DrawWholeCell(out + ox, RowBits(face, codes_[c], row, style), face.CellWidth(), scale, PenOf(c, style));
    if (ox < width_)
        partCell(0);
}

void FrameRaster::DrawWholeCell(std::uint32_t* out, Row bits, int faceWidth, int scale, CellColours pen) const
{
    // The table holds the style's two colours only: a cell's own goes pixel by pixel.
    if (scale > 1 || pen.ink != bytePixelsInk_ || pen.paper != bytePixelsPaper_) {
        for (int p = 0; p < faceWidth; ++p)
            std::fill_n(out + p * scale, scale, PixelColour(bits, p, pen));
        return;
    }
    constexpr std::size_t byteBytes = kBitsPerByte * sizeof(std::uint32_t);
    std::memcpy(out, &bytePixels_[static_cast<std::size_t>(bits >> kBitsPerByte) * kBitsPerByte], byteBytes);
    if (faceWidth > kBitsPerByte)
        std::memcpy(out + kBitsPerByte, &bytePixels_[static_cast<std::size_t>(bits & (kByteValues - 1)) * kBitsPerByte],
                    byteBytes);
}

void FrameRaster::DrawFit(const Cp437Face& face, std::span<const std::string_view> lines, const RasterStyle& style,
                          int width, int height, CellColouring colouring)
{
    Resize(width, height);
    const CellExtent extent = Measure(lines);
    const int cellWidth = face.CellWidth();
    const int cellHeight = face.CellHeight();
    const std::int64_t frameWidth = extent.columns * cellWidth;
    const std::int64_t frameHeight = extent.rows * cellHeight;
    if (frameWidth == 0 || frameHeight == 0) {
        std::fill(pixels_.begin(), pixels_.end(), style.paper);
        return;
    }
    BuildCodeRows(face, style);
    // As many samples a pixel as frame pixels fall on it, up to kFitSamples:
    // a frame shown at its size or larger needs one, and costs a sixteenth.
    samplesAcross_ = static_cast<int>(std::clamp<std::int64_t>((frameWidth + width - 1) / width, 1, kFitSamples));
    samplesDown_ = static_cast<int>(std::clamp<std::int64_t>((frameHeight + height - 1) / height, 1, kFitSamples));
    const std::int64_t across = std::int64_t{width} * samplesAcross_;
    cells_.resize(static_cast<std::size_t>(across));
    sampleBits_.resize(static_cast<std::size_t>(across));
    for (std::int64_t s = 0; s < across; ++s) {
        const std::int64_t sx = SampleAt(s, across, frameWidth);
        cells_[static_cast<std::size_t>(s)] = sx / cellWidth;
        sampleBits_[static_cast<std::size_t>(s)] = static_cast<Row>(kLeftPixel >> (sx % cellWidth));
    }
    const std::int64_t down = std::int64_t{height} * samplesDown_;
    const bool coloured = colouring.grid != nullptr;
    for (int ty = 0; ty < height; ++ty) {
        inkCounts_.assign(static_cast<std::size_t>(width), 0);
        channelSums_.assign(coloured ? static_cast<std::size_t>(width) * kColorChannels : 0, 0);
        for (int j = 0; j < samplesDown_; ++j) {
            const std::int64_t sy = SampleAt(std::int64_t{ty} * samplesDown_ + j, down, frameHeight);
            const std::int64_t line = sy / cellHeight;
            const auto row = static_cast<int>(sy % cellHeight);
            if (coloured)
                SumFitRow(lines, line, row, style, colouring);
            else
                CountFitRow(lines[static_cast<std::size_t>(line)], row);
        }
        WriteFitRow(pixels_.data() + static_cast<std::size_t>(ty) * static_cast<std::size_t>(width), style, coloured);
    }
}

void FrameRaster::WriteFitRow(std::uint32_t* out, const RasterStyle& style, bool coloured) const
{
    const int samplesPerPixel = samplesAcross_ * samplesDown_;
    for (int tx = 0; tx < width_; ++tx) {
        if (!coloured) {
            out[tx] = Mix(style.paper, style.ink, inkCounts_[static_cast<std::size_t>(tx)], samplesPerPixel);
            continue;
        }
        std::uint32_t pixel = kOpaque;
        for (int c = 0; c < kColorChannels; ++c) {
            const std::uint32_t sum = channelSums_[static_cast<std::size_t>(tx) * kColorChannels + c];
            pixel |= sum / samplesPerPixel << (c * kChannelBits);
        }
        out[tx] = pixel;
    }
}

void FrameRaster::BuildCodeRows(const Cp437Face& face, const RasterStyle& style)
{
    codeRows_.resize(kCodes * static_cast<std::size_t>(face.CellHeight()));
    for (int row = 0; row < face.CellHeight(); ++row)
        for (std::size_t code = 0; code < kCodes; ++code)
            codeRows_[static_cast<std::size_t>(row) * kCodes + code] =
                RowBits(face, static_cast<std::uint16_t>(code), row, style);
}

void FrameRaster::CountFitRow(std::string_view line, int row)
{
    CodesAt(line, cells_, codes_);
    const Row* bits = codeRows_.data() + static_cast<std::size_t>(row) * kCodes;
    for (std::size_t s = 0; s < codes_.size(); ++s) {
        if ((bits[codes_[s]] & sampleBits_[s]) != 0)
            ++inkCounts_[s / static_cast<std::size_t>(samplesAcross_)];
    }
}

void FrameRaster::SumFitRow(std::span<const std::string_view> lines, std::int64_t line, int row,
                            const RasterStyle& style, CellColouring colouring)
{
    ReadCells(lines, line, style, colouring);
    const Row* bits = codeRows_.data() + static_cast<std::size_t>(row) * kCodes;
    for (std::size_t s = 0; s < codes_.size(); ++s) {
        const CellColours pen = pens_[s];
        const std::uint32_t colour = (bits[codes_[s]] & sampleBits_[s]) != 0 ? pen.ink : pen.paper;
        std::uint32_t* sums = &channelSums_[s / static_cast<std::size_t>(samplesAcross_) * kColorChannels];
        for (int c = 0; c < kColorChannels; ++c)
            sums[c] += (colour >> (c * kChannelBits)) & kChannelMask;
    }
}

} // namespace glim
