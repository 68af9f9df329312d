// Reads the features of the cells of a line: every pixel of each cell's
// block, every row the line stands for, as luma of the coded values (the
// grey the text is seen against), shared out to the parts of the grid by
// the area each pixel covers of each part.
#pragma once

#include "converter/ShadeLines.h"
#include "converter/TBitmap.h"
#include "glyphs/AreaShares.h"
#include "glyphs/FeatureGrid.h"

#include <cstdint>
#include <vector>

namespace glim {

class CellFeatureReader {
public:
    // The layout must fit the picture (GlyphArt checks it).
    CellFeatureReader(const TBitmap& bitmap, const TextLayout& layout);

    // Features of the layout's characters of `line`, cell after cell. A
    // line past the picture's last row repeats that row, as a picture
    // whose height is no multiple of the line's rows ends part way down.
    void Read(std::int64_t line, std::int16_t* out);

    // Bytes of work memory a line takes per character beside the
    // features, for a resolution.
    static std::int64_t WorkBytesPerCharacter(std::int64_t resolution) noexcept;

private:
    void ReadRow(std::int64_t y);

    const TBitmap& bitmap_;
    TextLayout layout_;
    AreaShares across_;
    AreaShares down_;
    std::vector<std::uint32_t> luma_;      // one row, pixel by pixel
    std::vector<std::uint64_t> rowBins_;  // one row, cell by cell, column part by part
    std::vector<std::uint64_t> cellBins_; // the line, cell by cell, feature by feature
    std::uint64_t featureFactor_ = 0;      // 2^32 x feature steps per unit of a part's total
};

} // namespace glim
