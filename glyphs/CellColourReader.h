// Reads the colours of the cells of a line, as CellFeatureReader reads
// their luma: every pixel of each cell's block, every row the line stands
// for, shared out to the same parts of the grid by the area each pixel
// covers, each channel on its own.
#pragma once

#include "converter/ShadeLines.h"
#include "converter/TBitmap.h"
#include "glyphs/AreaShares.h"
#include "glyphs/FeatureGrid.h"

#include <array>
#include <cstdint>
#include <vector>

namespace glim {

inline constexpr int kChannels = 3; // red, green, blue

// A colour in feature steps, 0..kMaxFeature a channel: red, green, blue.
using PartColour = std::array<std::int32_t, kChannels>;
// The mean colour of each part of one cell, part (column, row) at
// row * kBinColumns + column.
using PartColours = std::array<PartColour, kFeatures>;

class CellColourReader {
public:
    // The layout must fit the picture (CheckLayoutInPicture).
    CellColourReader(const TBitmap& bitmap, const TextLayout& layout);

    // The part colours of the layout's characters of `line`, cell after
    // cell, into `out` (layout.characters of them). A line past the
    // picture's last row repeats that row, as CellFeatureReader does.
    void Read(std::int64_t line, PartColours* out);

    // Bytes of work memory a line takes per character, the part colours
    // included, for a resolution.
    static std::int64_t WorkBytesPerCharacter(std::int64_t resolution) noexcept;

private:
    void ReadRow(std::int64_t y);

    const TBitmap& bitmap_;
    TextLayout layout_;
    AreaShares across_;
    AreaShares down_;
    std::vector<std::uint8_t> pixels_;    // one row, red green blue a pixel
    std::vector<std::uint64_t> rowBins_;  // one row: cell, column part, channel
    std::vector<std::uint64_t> cellBins_; // the line: cell, part, channel
    std::uint64_t featureFactor_ = 0;     // 2^32 x feature steps per unit of a part's total
};

} // namespace glim
