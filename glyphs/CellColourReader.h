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
    // The row's pixels as blue, green, red bytes, the layout's width of them.
    const std::uint8_t* BgrRow(std::int64_t y);
    void AddRow(const std::uint8_t* bgr, std::uint32_t* rowPart, std::uint32_t units) noexcept;
    void ShareAcross(PartColours* out) const noexcept;
    void OnePixelParts(PartColours* out) const noexcept;

    const TBitmap& bitmap_;
    TextLayout layout_;
    AreaShares across_;
    AreaShares down_;
    std::size_t rowBytes_;                  // the layout's width in BGR bytes
    std::vector<std::uint8_t> converted_;   // a row of another pixel format, as BGR
    // The line's rows summed, weighed by what each shares with a row part:
    // byte by byte of the BGR row, one run of them a row part. Summing down
    // first leaves only the line's few row parts to share out across.
    std::vector<std::uint32_t> rowParts_;
    struct ColumnShare {
        std::size_t byteOffset; // of the pixel in its cell's BGR bytes
        std::size_t part;
        std::uint64_t units;
        bool firstOfPart; // shares come pixel by pixel, so part by part
    };
    std::vector<ColumnShare> acrossShares_;
    std::uint64_t featureFactor_ = 0;       // 2^32 x feature steps per unit of a part's total
};

} // namespace glim
