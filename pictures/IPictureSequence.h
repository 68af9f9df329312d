// The pictures a run converts, one after the other: the pictures of a
// folder, or the frames of a video. A run reads each one once, in order,
// and may not know beforehand how many there are.
#pragma once

#include "converter/TBitmap.h"

#include <cstdint>
#include <optional>
#include <string>

namespace glim {

// How the run converts the picture it loads: a sequence may fill in only
// what that conversion reads (see TextLayout), rows 0, rowsPerLine,
// 2 × rowsPerLine, ... (FixDistortion's rows in the window, the rows for a
// chosen cell shape from the command line). A conversion that reads every
// row of a line's cells (the glyph styles) sets everyRow: then the sequence
// fills in the whole picture.
struct PictureUse {
    std::uint8_t resolution;
    std::int64_t rowsPerLine;
    bool everyRow;
};

class IPictureSequence {
public:
    virtual ~IPictureSequence() = default;

    // How many pictures the sequence holds, when it is known before the
    // run (a folder's listing, a video whose container counts its frames).
    virtual std::optional<int32_t> Count() const = 0;
    // Whether there is a picture n; asked for n = 1, 2, ... in turn, each
    // before picture n is loaded. May read ahead; throws when the source
    // fails (a video that ends early: EEndedEarly).
    virtual bool Has(int32_t n) = 0;
    // The name of picture n (from 1), for progress and error lines.
    virtual const std::string& Name(int32_t n) const = 0;
    // Loads picture n into bitmap for the conversion `use`; throws the
    // loader's error when it cannot.
    virtual void Load(int32_t n, TBitmap& bitmap, const PictureUse& use) = 0;
    // The seconds between two frames that play the pictures loaded so far
    // at their source's speed, when the source tells it (a video's frames);
    // a folder's pictures and a single picture have no speed.
    virtual std::optional<double> FrameSeconds() const { return std::nullopt; }
};

} // namespace glim
