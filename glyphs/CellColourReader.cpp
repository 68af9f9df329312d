#include "glyphs/CellColourReader.h"

#include <algorithm>

namespace glim {

namespace {

constexpr int kTrueColourDepth = 24;
constexpr std::size_t kBgrBytes = 3;
// Where each channel lies in a BGR pixel.
constexpr std::size_t kBgrRed = 2;
constexpr std::size_t kGreen = 1;
constexpr std::size_t kBgrBlue = 0;

// A part's total (at most 255 x its units) times the factor (about
// kFeatureScale x 2^32 / units) stays far below 2^64.
constexpr int kFactorBits = 32;
constexpr std::uint64_t kHalfFactor = std::uint64_t{1} << (kFactorBits - 1);

} // namespace

CellColourReader::CellColourReader(const TBitmap& bitmap, const TextLayout& layout)
    : bitmap_(bitmap), layout_(layout), across_(layout.resolution, kBinColumns), down_(layout.rowsPerLine, kBinRows),
      rowBytes_(static_cast<std::size_t>(layout.characters * layout.resolution) * kBgrBytes),
      rowParts_(rowBytes_ * kBinRows)
{
    if (bitmap_.PixelDepth() != kTrueColourDepth)
        converted_.resize(rowBytes_);
    int lastPart = -1;
    for (const AreaShares::Share& share : across_.Shares()) {
        acrossShares_.push_back({static_cast<std::size_t>(share.pixel) * kBgrBytes, static_cast<std::size_t>(share.part),
                                 static_cast<std::uint64_t>(share.units), share.part != lastPart});
        lastPart = share.part;
    }
    const auto whole = static_cast<std::uint64_t>(across_.BinUnits() * down_.BinUnits());
    featureFactor_ = ((std::uint64_t{kFeatureScale} << kFactorBits) + whole / 2) / whole;
}

std::int64_t CellColourReader::WorkBytesPerCharacter(std::int64_t resolution) noexcept
{
    // The row converted from another pixel format and the row parts' sums,
    // a resolution's width of pixels each, and the character's part colours.
    return resolution * static_cast<std::int64_t>(kBgrBytes * (1 + kBinRows * sizeof(std::uint32_t))) +
           static_cast<std::int64_t>(sizeof(PartColours));
}

const std::uint8_t* CellColourReader::BgrRow(std::int64_t y)
{
    const std::uint8_t* row = bitmap_.ScanLine(static_cast<std::int32_t>(std::min<std::int64_t>(y, bitmap_.Height() - 1)));
    if (converted_.empty())
        return row;
    const PixelFormat& format = bitmap_.Format();
    std::uint8_t* out = converted_.data();
    for (std::size_t x = 0; x < rowBytes_ / kBgrBytes; ++x, out += kBgrBytes) {
        const PixelColour c = format.Colour(row, static_cast<std::int32_t>(x));
        out[kBgrRed] = c.red;
        out[kGreen] = c.green;
        out[kBgrBlue] = c.blue;
    }
    return converted_.data();
}

// A plain loop over bytes, which the compiler vectorises.
void CellColourReader::AddRow(const std::uint8_t* bgr, std::uint32_t* rowPart, std::uint32_t units) noexcept
{
    for (std::size_t i = 0; i < rowBytes_; ++i)
        rowPart[i] += bgr[i] * units;
}

// The default quality's cells are as many pixels across as there are
// column parts: each part is one pixel, and its units go into the factor
// (the same products, so the same features).
void CellColourReader::OnePixelParts(PartColours* out) const noexcept
{
    const auto cellBytes = static_cast<std::size_t>(layout_.resolution) * kBgrBytes;
    const std::uint64_t factor = acrossShares_.front().units * featureFactor_;
    const auto scaled = [factor](std::uint32_t sum) {
        return static_cast<std::int32_t>((sum * factor + kHalfFactor) >> kFactorBits);
    };
    for (std::int64_t c = 0; c < layout_.characters; ++c) {
        const std::uint32_t* cell = rowParts_.data() + static_cast<std::size_t>(c) * cellBytes;
        PartColour* part = out[c].data();
        for (std::size_t rowPart = 0; rowPart < kBinRows; ++rowPart) {
            const std::uint32_t* pixel = cell + rowPart * rowBytes_;
            for (std::size_t column = 0; column < kBinColumns; ++column, ++part, pixel += kBgrBytes)
                *part = {scaled(pixel[kBgrRed]), scaled(pixel[kGreen]), scaled(pixel[kBgrBlue])};
        }
    }
}

void CellColourReader::ShareAcross(PartColours* out) const noexcept
{
    if (layout_.resolution == kBinColumns) {
        OnePixelParts(out);
        return;
    }
    const auto cellBytes = static_cast<std::size_t>(layout_.resolution) * kBgrBytes;
    const std::size_t rowPartStep = rowBytes_;
    for (std::int64_t c = 0; c < layout_.characters; ++c) {
        // bins[row part][column part][channel, BGR]; each part's first share
        // sets them, so they need no clearing (a cleared array of this size
        // cost a third of the whole).
        std::uint64_t bins[kBinRows][kBinColumns][kBgrBytes];
        const std::uint32_t* cell = rowParts_.data() + static_cast<std::size_t>(c) * cellBytes;
        for (const ColumnShare& share : acrossShares_) {
            const std::uint32_t* pixel = cell + share.byteOffset;
            for (std::size_t rowPart = 0; rowPart < kBinRows; ++rowPart)
                for (std::size_t k = 0; k < kBgrBytes; ++k) {
                    const std::uint64_t value = std::uint64_t{pixel[rowPart * rowPartStep + k]} * share.units;
                    std::uint64_t& bin = bins[rowPart][share.part][k];
                    bin = share.firstOfPart ? value : bin + value;
                }
        }
        PartColour* part = out[c].data();
        for (std::size_t rowPart = 0; rowPart < kBinRows; ++rowPart)
            for (std::size_t column = 0; column < kBinColumns; ++column, ++part) {
                const std::uint64_t* bin = bins[rowPart][column];
                const auto scaled = [&](std::size_t k) {
                    return static_cast<std::int32_t>((bin[k] * featureFactor_ + kHalfFactor) >> kFactorBits);
                };
                *part = {scaled(kBgrRed), scaled(kGreen), scaled(kBgrBlue)};
            }
    }
}

void CellColourReader::Read(std::int64_t line, PartColours* out)
{
    std::fill(rowParts_.begin(), rowParts_.end(), 0);
    const std::int64_t top = line * layout_.rowsPerLine;
    std::int64_t readPixel = -1;
    const std::uint8_t* bgr = nullptr;
    for (const AreaShares::Share& share : down_.Shares()) {
        if (share.pixel != readPixel) {
            readPixel = share.pixel;
            bgr = BgrRow(top + readPixel);
        }
        AddRow(bgr, rowParts_.data() + static_cast<std::size_t>(share.part) * rowBytes_,
               static_cast<std::uint32_t>(share.units));
    }
    ShareAcross(out);
}

} // namespace glim
