/*
 * Keeps a screen as one string of cells, row after row, and an optional colour vector of the same
 * length that PutColours creates and Clear empties. Put and PutColours both go through Place,
 * which clips a run to the screen. Equality treats a missing colour layer as one all in the pen's
 * colours.
 */
#include "terminal/ScreenImage.h"

#include "display/Cp437.h"

#include <algorithm>

namespace glim {
namespace {

constexpr std::uint32_t kRgbMask = 0xFFFFFF;

} // namespace

// A zero or negative side makes both sides 0, so an image is empty or whole; rows_ and columns_
// are declared, and so set, before cells_ reads them.
ScreenImage::ScreenImage(int rows, int columns)
    : rows_(rows > 0 && columns > 0 ? rows : 0), columns_(rows > 0 && columns > 0 ? columns : 0),
      cells_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_), kBlank)
{
}

void ScreenImage::Clear()
{
    cells_.assign(cells_.size(), kBlank);
    colours_.clear(); // keeps its room for the next colour frame
}

ScreenImage::Span ScreenImage::Place(int row, int column, std::size_t length) const
{
    if (row < 0 || row >= rows_ || column >= columns_)
        return {};
    std::size_t skipped = 0;
    if (column < 0) {
        // A run that starts left of the screen drops its first cells: column -3 with length 5
        // skips 3 and keeps 2; skipped never exceeds length, so length - skipped cannot wrap.
        skipped = std::min(length, static_cast<std::size_t>(-static_cast<std::int64_t>(column)));
        column = 0;
    }
    const std::size_t count = std::min(length - skipped, static_cast<std::size_t>(columns_ - column));
    return {Index(row, column), skipped, count};
}

void ScreenImage::Put(int row, int column, std::string_view characters)
{
    const Span span = Place(row, column, characters.size());
    char* cell = cells_.data() + span.first;
    for (std::size_t i = 0; i < span.count; ++i) {
        const char c = characters[span.skipped + i];
        cell[i] = c == '\0' || c == kTab ? kBlank : c;
    }
    // Put sets its cells back to the pen's colours, so a frame's colours must be put after its
    // characters.
    if (HasColours())
        std::fill_n(colours_.begin() + static_cast<std::ptrdiff_t>(span.first), span.count, kPenColours);
}

void ScreenImage::PutColours(int row, int column, std::span<const CellColours> colours)
{
    const Span span = Place(row, column, colours.size());
    if (span.count == 0)
        return;
    if (!HasColours())
        colours_.assign(cells_.size(), kPenColours);
    for (std::size_t i = 0; i < span.count; ++i) {
        const CellColours& given = colours[span.skipped + i];
        if (given == kPenColours) {
            colours_[span.first + i] = kPenColours;
            continue;
        }
        const std::uint32_t paper = given.paper & kRgbMask;
        char& cell = cells_[span.first + i];
        // A glyph in its paper's colour shows nothing but the paper: it is
        // a blank, whatever the ink the terminal has at hand.
        if ((given.ink & kRgbMask) == paper)
            cell = kBlank;
        const std::uint32_t ink = cell == kBlank ? paper : given.ink & kRgbMask;
        colours_[span.first + i] = {ink, paper};
    }
}

bool ScreenImage::AllPen() const
{
    return std::all_of(colours_.begin(), colours_.end(), [](const CellColours& c) { return c == kPenColours; });
}

bool ScreenImage::operator==(const ScreenImage& other) const
{
    if (!SameCharacters(other))
        return false;
    if (HasColours() && other.HasColours())
        return colours_ == other.colours_;
    // Only one image has a layer here: they are equal only if that layer is all in the pen's
    // colours.
    return HasColours() ? AllPen() : other.AllPen();
}

} // namespace glim
