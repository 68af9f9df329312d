#include "glyphs/CellFeatureReader.h"

#include <algorithm>

namespace glim {

namespace {

constexpr int kTrueColourDepth = 24;
constexpr std::int64_t kTrueColourBytes = 3; // blue, green, red

// Luma of BT.709 and sRGB, whose primaries pictures and videos carry, in
// 256ths: 0.2126 red, 0.7152 green, 0.0722 blue of the coded values. The
// glyphs' ink is matched against the coded values, as the text is seen
// against the picture on a screen: matching in linear light (the sRGB
// curve undone first) scored far lower on the fidelity benchmark
// (bench/fidelity.py, 5 x 8 face: SSIM 0.716 against 0.893).
constexpr std::uint32_t kRedWeight = 54;
constexpr std::uint32_t kGreenWeight = 183;
constexpr std::uint32_t kBlueWeight = 19;
constexpr std::uint32_t kLumaScale = kRedWeight + kGreenWeight + kBlueWeight;
static_assert(kLumaScale == 256);

// A part's total times the factor stays below 2^64: totals are at most
// kMaxFeature / kFeatureScale x 256 per unit, the factor about
// kFeatureScale x 2^32 / (256 x units).
constexpr int kFactorBits = 32;
constexpr std::uint64_t kHalfFactor = std::uint64_t{1} << (kFactorBits - 1);

constexpr std::uint32_t Luma(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return kRedWeight * red + kGreenWeight * green + kBlueWeight * blue;
}

} // namespace

CellFeatureReader::CellFeatureReader(const TBitmap& bitmap, const TextLayout& layout)
    : bitmap_(bitmap), layout_(layout), across_(layout.resolution, kBinColumns), down_(layout.rowsPerLine, kBinRows),
      luma_(static_cast<std::size_t>(layout.characters * layout.resolution)),
      rowBins_(static_cast<std::size_t>(layout.characters * kBinColumns)),
      cellBins_(static_cast<std::size_t>(layout.characters * kFeatures))
{
    // Each part gathers resolution x rowsPerLine units of 256ths of a grey;
    // a multiply by the fixed-point reciprocal stands for the division,
    // which would take most of the time.
    const auto whole = static_cast<std::uint64_t>(across_.BinUnits() * down_.BinUnits()) * kLumaScale;
    featureFactor_ = ((std::uint64_t{kFeatureScale} << kFactorBits) + whole / 2) / whole;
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
    std::fill(rowBins_.begin(), rowBins_.end(), 0);
    const std::uint32_t* cell = luma_.data();
    for (std::size_t c = 0; c < rowBins_.size(); c += kBinColumns, cell += layout_.resolution)
        for (const AreaShares::Share& share : across_.Shares())
            rowBins_[c + static_cast<std::size_t>(share.part)] +=
                std::uint64_t{cell[share.pixel]} * static_cast<std::uint64_t>(share.units);
}

void CellFeatureReader::Read(std::int64_t line, std::int16_t* out)
{
    GatherLine<kBinColumns, kFeatures>(down_, line * layout_.rowsPerLine, rowBins_, cellBins_,
                                       [this](std::int64_t y) { ReadRow(y); });
    for (std::size_t i = 0; i < cellBins_.size(); ++i)
        out[i] = static_cast<std::int16_t>((cellBins_[i] * featureFactor_ + kHalfFactor) >> kFactorBits);
}

} // namespace glim
