/*
 * Turns one art line into the cells it shows, each paired with the colours the grid holds for its
 * source byte, and gives the default colours without their alpha bits.
 */
#include "export/ShownCells.h"

#include "display/Cp437.h"
#include "display/FrameColours.h"

namespace glim {

namespace {

constexpr std::uint32_t kRgbBits = 0xFFFFFF; // a grid's colours hold no alpha
constexpr char kBlank = ' ';

} // namespace

CellColours DefaultCellColours() noexcept
{
    return {kDefaultInk & kRgbBits, kDefaultPaper & kRgbBits};
}

ShownCells ShownCells::OfLine(std::string_view line, std::int64_t row, const ColourGrid& grid, int maxCells)
{
    ShownCells shown;
    shown.bytes.reserve(line.size());
    shown.colours.reserve(line.size());
    // The limit is also checked inside a tab's fill, so maxCells can cut a tab short; a negative
    // maxCells never fills.
    const auto full = [&] { return maxCells >= 0 && static_cast<int>(shown.bytes.size()) >= maxCells; };
    for (std::size_t at = 0; at < line.size() && !full(); ++at) {
        const CellColours* cell = grid.At(row, static_cast<std::int64_t>(at));
        const CellColours colours = cell != nullptr ? *cell : DefaultCellColours();
        const bool tab = line[at] == kTab;
        // A tab fills blanks from the current shown column up to NextTabStop of it; any other byte
        // takes one cell.
        const int end = tab ? NextTabStop(static_cast<int>(shown.bytes.size())) : static_cast<int>(shown.bytes.size()) + 1;
        while (static_cast<int>(shown.bytes.size()) < end && !full()) {
            shown.bytes += tab ? kBlank : line[at];
            shown.colours.push_back(colours);
        }
    }
    return shown;
}

} // namespace glim
