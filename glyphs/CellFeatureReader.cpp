#include "glyphs/CellFeatureReader.h"

#include <algorithm>

namespace glim {

namespace {

constexpr int kTrueColourDepth = 24;
constexpr std::int64_t kTrueColourBytes = 3; // blue, green, red

// Luma of BT.709 and sRGB, whose primaries pictures and videos carry, in
// 256ths: 0.2126 red, 0.7152 green, 0.0722 blue of the coded values. The
// coded values are what a reader's eye compares with text drawn on a
// screen at that scale; measured against matching in linear light
// (bench/fidelity.py), they keep the cells' tone closer.
constexpr std::uint32_t kRedWeight = 54;
constexpr std::uint32_t kGreenWeight = 183;
constexpr std::uint32_t kBlueWeight = 19;
constexpr std::uint32_t kLumaScale = kRedWeight + kGreenWeight + kBlueWeight;
static_assert(kLumaScale == 256);

constexpr std::uint32_t Luma(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return kRedWeight * red + kGreenWeight * green + kBlueWeight * blue;
}

} // namespace

CellFeatureReader::CellFeatureReader(const TBitmap& bitmap, const TextLayout& layout)
    : bitmap_(bitmap), layout_(layout), across_(layout.resolution, kBinColumns), down_(layout.rowsPerLine, kBinRows),
      luma_(static_cast<std::size_t>(layout.characters * layout.resolution)),
      rowParts_(static_cast<std::size_t>(layout.characters * kBinColumns)),
      cellParts_(static_cast<std::size_t>(layout.characters * kFeatures))
{
}

std::int64_t CellFeatureReader::WorkBytesPerCharacter(std::int64_t resolution) noexcept
{
    return resolution * static_cast<std::int64_t>(sizeof(std::uint32_t)) +
           (kBinColumns + kFeatures) * static_cast<std::int64_t>(sizeof(std::uint64_t));
}

void CellFeatureReader::ReadRow(std::int64_t y)
{
    const std::uint8_t* row = bitmap_.ScanLine(static_cast<std::int32_t>(std::min<std::int64_t>(y, bitmap_.Height() - 1)));
    const std::size_t pixels = luma_.size();
    if (bitmap_.PixelDepth() == kTrueColourDepth) {
        for (std::size_t x = 0; x < pixels; ++x, row += kTrueColourBytes)
            luma_[x] = Luma(row[2], row[1], row[0]);
    } else {
        const PixelFormat& format = bitmap_.Format();
        for (std::size_t x = 0; x < pixels; ++x) {
            const PixelColour c = format.Colour(row, static_cast<std::int32_t>(x));
            luma_[x] = Luma(c.red, c.green, c.blue);
        }
    }
    std::fill(rowParts_.begin(), rowParts_.end(), 0);
    const std::uint32_t* cell = luma_.data();
    for (std::size_t c = 0; c < rowParts_.size(); c += kBinColumns, cell += layout_.resolution)
        for (const AreaShares::Share& share : across_.Shares())
            rowParts_[c + static_cast<std::size_t>(share.part)] +=
                std::uint64_t{cell[share.pixel]} * static_cast<std::uint64_t>(share.units);
}

void CellFeatureReader::Read(std::int64_t line, std::int16_t* out)
{
    std::fill(cellParts_.begin(), cellParts_.end(), 0);
    const std::int64_t top = line * layout_.rowsPerLine;
    std::int64_t readRow = -1;
    for (const AreaShares::Share& share : down_.Shares()) {
        if (share.pixel != readRow) {
            readRow = share.pixel;
            ReadRow(top + readRow);
        }
        const auto units = static_cast<std::uint64_t>(share.units);
        const std::size_t firstPart = static_cast<std::size_t>(share.part) * kBinColumns;
        for (std::size_t c = 0, f = firstPart; c < rowParts_.size(); c += kBinColumns, f += kFeatures)
            for (std::size_t column = 0; column < kBinColumns; ++column)
                cellParts_[f + column] += rowParts_[c + column] * units;
    }
    // Each part gathers resolution x rowsPerLine units of 256ths of a grey.
    const auto whole = static_cast<std::uint64_t>(across_.PartUnits() * down_.PartUnits()) * kLumaScale;
    for (std::size_t i = 0; i < cellParts_.size(); ++i)
        out[i] = static_cast<std::int16_t>((cellParts_[i] * kFeatureScale + whole / 2) / whole);
}

} // namespace glim
