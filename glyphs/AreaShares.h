// How `pixels` pixels in a row (or column) split into `parts` equal parts of
// it, in whole numbers: a pixel is `parts` units long and a part `pixels`
// units, so each pixel gives each part it overlaps the units they share, and
// every part gets `pixels` units in all. Cells and glyph pictures are split
// the same way.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace glim {

class AreaShares {
public:
    struct Share {
        std::int64_t pixel;
        int part;
        std::int64_t units;
    };

    AreaShares(std::int64_t pixels, int parts);

    // Every pixel's overlap with every part, pixel by pixel.
    const std::vector<Share>& Shares() const noexcept { return shares_; }
    // Units of one part: the pixels' count.
    std::int64_t BinUnits() const noexcept { return pixels_; }

private:
    std::int64_t pixels_;
    std::vector<Share> shares_;
};

// Gathers a line of cells from its rows: for each row `down` shares out,
// readRow(y) fills rowBins (kPerRow bins a cell, cell after cell), and each
// bin is added, times the units the row shares with a part, to that part's
// bins in cellBins (kPerCell bins a cell; a row part's kPerRow bins after
// the part above's). `top` is the line's first row.
template <std::size_t kPerRow, std::size_t kPerCell, typename ReadRow>
void GatherLine(const AreaShares& down, std::int64_t top, const std::vector<std::uint64_t>& rowBins,
                std::vector<std::uint64_t>& cellBins, ReadRow&& readRow)
{
    std::fill(cellBins.begin(), cellBins.end(), 0);
    std::int64_t readPixel = -1;
    for (const AreaShares::Share& share : down.Shares()) {
        if (share.pixel != readPixel) {
            readPixel = share.pixel;
            readRow(top + readPixel);
        }
        const auto units = static_cast<std::uint64_t>(share.units);
        const std::size_t firstBin = static_cast<std::size_t>(share.part) * kPerRow;
        for (std::size_t c = 0, f = firstBin; c < rowBins.size(); c += kPerRow, f += kPerCell)
            for (std::size_t k = 0; k < kPerRow; ++k)
                cellBins[f + k] += rowBins[c + k] * units;
    }
}

} // namespace glim
