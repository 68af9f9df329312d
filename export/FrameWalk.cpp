/*
 * Steps through a numbered range of frame files, reading each frame's text and the colour file
 * beside it, and measures the largest art extent over a range. Next may only be called while
 * HasNext holds. A failed read leaves text_ and colours_ from the frame before, while next_ still
 * advances.
 */
#include "export/FrameWalk.h"

#include "base/Errors.h"
#include "frames/ColourFile.h"
#include "frames/FrameFile.h"
#include "frames/FrameLines.h"
#include "playback/FrameSequence.h"

#include <algorithm>

namespace glim {

namespace {

// An empty sequence still makes a picture of one blank cell.
constexpr std::int64_t kMinCells = 1;

} // namespace

FrameWalk::FrameWalk(std::string folder, FrameRange range)
    : folder_(std::move(folder)), range_(range), next_(range.first)
{
}

std::int32_t FrameWalk::Count() const noexcept
{
    // First 3 and last 5 give 3; a reversed range gives 0, and HasNext is then false from the
    // start.
    return range_.last < range_.first ? 0 : range_.last - range_.first + 1;
}

const std::string& FrameWalk::Next()
{
    try {
        const std::string path = FrameFilePath(folder_, static_cast<std::int32_t>(next_));
        text_ = ReadFrameFile(path);
        colours_ = ColourFile::Read(ColourFile::PathBeside(path), text_);
    } catch (const Exception&) {
        // kept: the slot shows the frame before it
    }
    ++next_;
    return text_;
}

CellExtent FrameWalk::Measure(const std::string& folder, FrameRange range)
{
    // Starting at one cell each way means an empty or all-failing range still measures 1 by 1.
    CellExtent largest{kMinCells, kMinCells};
    FrameWalk walk(folder, range);
    while (walk.HasNext()) {
        const auto lines = FrameArtLines(walk.Next());
        const CellExtent extent = FrameRaster::Measure(lines);
        largest.columns = std::max(largest.columns, extent.columns);
        largest.rows = std::max(largest.rows, extent.rows);
    }
    return largest;
}

} // namespace glim
