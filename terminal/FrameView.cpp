/*
 * Draws a frame's text into a ScreenImage viewport. ExpandLines widens tabs to tab stops, and the
 * colours with them. Place centres a frame smaller than the view, or keeps a scroll offset for a
 * larger one. Pan and PanBy move that offset for the next Draw. lines_ and lineColours_ are reused
 * and only grow; lineCount_ says how many are current.
 */
#include "terminal/FrameView.h"

#include "display/Cp437.h"
#include "frames/FrameLines.h"

#include <algorithm>

namespace glim {

// A line's colours cell by cell, as its characters expand: none from the
// grid (an untrusted file's) past its lines or columns.
void FrameView::ExpandColours(std::size_t line, std::string_view bytes, const ColourGrid& colours)
{
    std::vector<CellColours>& cells = lineColours_[line];
    cells.clear();
    const auto row = static_cast<std::int64_t>(line);
    for (std::size_t b = 0; b < bytes.size(); ++b) {
        const CellColours* own = colours.At(row, static_cast<std::int64_t>(b));
        // A tab fills the cells up to the next tab stop, and every one of them gets the tab byte's
        // colours.
        const std::size_t count = bytes[b] == kTab ? NextTabStop(cells.size()) - cells.size() : 1;
        cells.insert(cells.end(), count, own != nullptr ? *own : kPenColours);
    }
}

void FrameView::ExpandLines(std::string_view text, const ColourGrid* colours)
{
    const auto lines = FrameArtLines(text);
    // Only grows, so later frames reuse the strings' storage; entries past lineCount_ are stale.
    if (lines_.size() < lines.size())
        lines_.resize(lines.size());
    lineCount_ = lines.size();
    coloured_ = colours != nullptr;
    if (coloured_ && lineColours_.size() < lines.size())
        lineColours_.resize(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (coloured_)
            ExpandColours(i, lines[i], *colours);
        std::string& cells = lines_[i];
        // Lines without tabs are copied whole, skipping the per-character loop.
        if (lines[i].find(kTab) == std::string_view::npos) {
            cells.assign(lines[i]);
            continue;
        }
        cells.clear();
        for (const char c : lines[i]) {
            if (c == kTab)
                cells.append(NextTabStop(cells.size()) - cells.size(), kBlank);
            else
                cells += c;
        }
    }
}

int FrameView::Place(Axis& axis, int frameSize, int viewSize)
{
    if (frameSize <= viewSize)
        return -((viewSize - frameSize) / 2);
    // The first time a frame is larger than the view it opens centred: 100 columns in a 40-column
    // view give offset 30.
    if (!axis.offset)
        axis.offset = (frameSize - viewSize) / 2;
    // The offset is clamped on use but not stored, so the offset kept from a larger frame applies
    // again if a later frame is that large.
    return std::clamp(*axis.offset, 0, frameSize - viewSize);
}

void FrameView::Move(Axis& axis, int cells, int frameSize, int viewSize)
{
    if (cells == 0 || frameSize <= viewSize)
        return;
    // From where the window stands now, also when moved since the last draw.
    const int from = std::clamp(axis.offset.value_or(axis.shown), 0, frameSize - viewSize);
    axis.offset = std::clamp(from + cells, 0, frameSize - viewSize);
}

void FrameView::Draw(std::string_view text, ScreenImage& image, int viewRows, const ColourGrid* colours)
{
    ExpandLines(text, colours);
    viewColumns_ = image.Columns();
    viewRows_ = std::clamp(viewRows, 0, image.Rows());
    int frameColumns = 0;
    for (std::size_t i = 0; i < lineCount_; ++i)
        frameColumns = std::max(frameColumns, static_cast<int>(lines_[i].size()));
    const int frameRows = static_cast<int>(lineCount_);
    across_.shown = Place(across_, frameColumns, viewColumns_);
    down_.shown = Place(down_, frameRows, viewRows_);
    // Coloured frames paint the whole view with kAroundColourFrame first, so cells the frame does
    // not cover show that colour.
    if (coloured_)
        BlackenView(image);
    // Starts below the top margin when a short frame is centred, and stops at the view's last row
    // or the frame's, whichever comes first.
    for (int row = std::max(0, -down_.shown); row < viewRows_ && row + down_.shown < frameRows; ++row) {
        const auto line = static_cast<std::size_t>(row + down_.shown);
        image.Put(row, -across_.shown, lines_[line]);
        if (coloured_)
            image.PutColours(row, -across_.shown, lineColours_[line]);
    }
    // Kept for Pan, which clamps against these frame sizes from the last Draw.
    visible_ = {std::max(0, across_.shown), std::min(frameColumns, viewColumns_), frameColumns,
                std::max(0, down_.shown),   std::min(frameRows, viewRows_),       frameRows};
}

void FrameView::BlackenView(ScreenImage& image) const
{
    const std::vector<CellColours> black(static_cast<std::size_t>(viewColumns_), kAroundColourFrame);
    for (int row = 0; row < viewRows_; ++row)
        image.PutColours(row, 0, black);
}

void FrameView::Pan(int columns, int rows)
{
    Move(across_, columns, visible_.frameColumns, viewColumns_);
    Move(down_, rows, visible_.frameRows, viewRows_);
}

bool FrameView::PanBy(Command command)
{
    constexpr int kPanFraction = 4;
    // A small pan moves a quarter of the view, at least one cell; a page moves a whole view
    // height.
    const int across = std::max(1, viewColumns_ / kPanFraction);
    const int down = std::max(1, viewRows_ / kPanFraction);
    switch (command) {
    case Command::PanLeft: Pan(-across, 0); break;
    case Command::PanRight: Pan(across, 0); break;
    case Command::PanUp: Pan(0, -down); break;
    case Command::PanDown: Pan(0, down); break;
    case Command::PageUp: Pan(0, -viewRows_); break;
    case Command::PageDown: Pan(0, viewRows_); break;
    default: return false;
    }
    return true;
}

} // namespace glim
