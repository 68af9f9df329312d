// The frames an export takes, in order: numbers first to last of a folder's
// sequence, each read with ReadFrameFile as the player reads it. A frame
// that fails to read keeps its place and shows the frame before it, as the
// player keeps showing it; only one frame text is held at a time, with the
// colours of its colour file when that matches it.
#pragma once

#include "base/CellColours.h"
#include "display/FrameRaster.h"

#include <cstdint>
#include <optional>
#include <string>

namespace glim {

struct FrameRange {
    std::int32_t first = 1;
    std::int32_t last = 1;
};

class FrameWalk {
public:
    FrameWalk(std::string folder, FrameRange range);

    std::int32_t Count() const noexcept;
    // True while frames are left.
    bool HasNext() const noexcept { return next_ <= range_.last; }
    // The next frame's text (the previous one's when it fails to read; empty
    // when the first fails). Valid until the next call.
    const std::string& Next();
    // The colours of the frame Next returned last, when a colour file beside
    // it matches its text; nullptr otherwise. Valid until the next call.
    const ColourGrid* Colours() const noexcept { return colours_ ? &*colours_ : nullptr; }
    // The number of the frame Next returned last.
    std::int32_t Number() const noexcept { return static_cast<std::int32_t>(next_ - 1); }

    // The canvas every frame of the range fits: the largest frame's columns
    // and art lines (FrameArtLines; at least one of each). Reads the frames
    // once, one at a time.
    static CellExtent Measure(const std::string& folder, FrameRange range);

private:
    std::string folder_;
    FrameRange range_;
    std::int64_t next_; // wide, so stepping past the largest number cannot overflow
    std::string text_;
    std::optional<ColourGrid> colours_;
};

} // namespace glim
