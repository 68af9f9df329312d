#include "glyphs/CellColourReader.h"

#include <algorithm>

namespace glim {

namespace {

constexpr int kTrueColourDepth = 24;
constexpr std::size_t kBgrBytes = 3;
constexpr std::size_t kRed = 0;
constexpr std::size_t kGreen = 1;
constexpr std::size_t kBlue = 2;
constexpr std::size_t kBgrRed = 2; // where red lies in a BGR pixel
constexpr std::size_t kBgrBlue = 0;

// A part's total (at most 255 x its units) times the factor (about
// kFeatureScale x 2^32 / units) stays far below 2^64.
constexpr int kFactorBits = 32;
constexpr std::uint64_t kHalfFactor = std::uint64_t{1} << (kFactorBits - 1);

constexpr std::size_t kRowBinsPerCell = std::size_t{kBinColumns} * kChannels;
constexpr std::size_t kCellBinsPerCell = std::size_t{kFeatures} * kChannels;

} // namespace

CellColourReader::CellColourReader(const TBitmap& bitmap, const TextLayout& layout)
    : bitmap_(bitmap), layout_(layout), across_(layout.resolution, kBinColumns), down_(layout.rowsPerLine, kBinRows),
      pixels_(static_cast<std::size_t>(layout.characters * layout.resolution) * kChannels),
      rowBins_(static_cast<std::size_t>(layout.characters) * kRowBinsPerCell),
      cellBins_(static_cast<std::size_t>(layout.characters) * kCellBinsPerCell)
{
    const auto whole = static_cast<std::uint64_t>(across_.BinUnits() * down_.BinUnits());
    featureFactor_ = ((std::uint64_t{kFeatureScale} << kFactorBits) + whole / 2) / whole;
}

std::int64_t CellColourReader::WorkBytesPerCharacter(std::int64_t resolution) noexcept
{
    return resolution * kChannels +
           static_cast<std::int64_t>((kRowBinsPerCell + kCellBinsPerCell) * sizeof(std::uint64_t) +
                                     sizeof(PartColours));
}

void CellColourReader::ReadRow(std::int64_t y)
{
    const std::uint8_t* row = bitmap_.ScanLine(static_cast<std::int32_t>(std::min<std::int64_t>(y, bitmap_.Height() - 1)));
    const std::size_t count = pixels_.size() / kChannels;
    std::uint8_t* out = pixels_.data();
    if (bitmap_.PixelDepth() == kTrueColourDepth) {
        for (std::size_t x = 0; x < count; ++x, row += kBgrBytes, out += kChannels) {
            out[kRed] = row[kBgrRed];
            out[kGreen] = row[kGreen];
            out[kBlue] = row[kBgrBlue];
        }
    } else {
        const PixelFormat& format = bitmap_.Format();
        for (std::size_t x = 0; x < count; ++x, out += kChannels) {
            const PixelColour c = format.Colour(row, static_cast<std::int32_t>(x));
            out[kRed] = c.red;
            out[kGreen] = c.green;
            out[kBlue] = c.blue;
        }
    }
    std::fill(rowBins_.begin(), rowBins_.end(), 0);
    const std::uint8_t* cell = pixels_.data();
    const auto cellStep = static_cast<std::size_t>(layout_.resolution) * kChannels;
    for (std::size_t c = 0; c < rowBins_.size(); c += kRowBinsPerCell, cell += cellStep)
        for (const AreaShares::Share& share : across_.Shares()) {
            const std::uint8_t* pixel = cell + static_cast<std::size_t>(share.pixel) * kChannels;
            std::uint64_t* bin = &rowBins_[c + static_cast<std::size_t>(share.part) * kChannels];
            const auto units = static_cast<std::uint64_t>(share.units);
            for (std::size_t k = 0; k < kChannels; ++k)
                bin[k] += pixel[k] * units;
        }
}

void CellColourReader::Read(std::int64_t line, PartColours* out)
{
    GatherLine<kRowBinsPerCell, kCellBinsPerCell>(down_, line * layout_.rowsPerLine, rowBins_, cellBins_,
                                                  [this](std::int64_t y) { ReadRow(y); });
    const std::uint64_t* bin = cellBins_.data();
    for (std::int64_t c = 0; c < layout_.characters; ++c)
        for (PartColour& part : out[c])
            for (std::int32_t& channel : part)
                channel = static_cast<std::int32_t>((*bin++ * featureFactor_ + kHalfFactor) >> kFactorBits);
}

} // namespace glim
