// One run of a sequence of pictures into frame files: picture n becomes
// n.frm in the frame folder. The run knows nothing of dialogs, timers or
// windows; its caller steps in through the hooks, between two pictures.
#pragma once

#include "base/CellColours.h"
#include "batch/FrameWriteBehind.h"
#include "pictures/IPictureSequence.h"
#include "converter/TAsciiArt.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace glim {

// The picture about to be loaded: number (from 1) of count (when the
// sequence knows it), and its name.
struct PictureProgress {
    int32_t Number;
    std::optional<int32_t> Count;
    const std::string& Name;
};

// Each hook may be empty. For picture n, once the sequence has it, in this
// order: Announce(n), Pump(),
// KeepGoing() (false ends the run), Starting(progress), then the picture is
// loaded, converted at Quality() with lines of RowsPerLine(quality) rows,
// and written.
// What a conversion of the caller's own gives: the frame's text and, when
// it has them, its cells' colours, written beside the frame as n.colours.
struct OwnConversion {
    const std::string& text;
    const ColourGrid* colours = nullptr;
};

struct PictureRunHooks {
    std::function<void(int32_t n)> Announce;
    std::function<void()> Pump;
    std::function<bool()> KeepGoing;
    std::function<void(const PictureProgress&)> Starting;
    // Read afresh for every picture, so a change during the run applies
    // from the next picture on; 1 to 6.
    std::function<int32_t()> Quality;
    // The rows a line stands for at the picture's quality, for cells of a
    // chosen shape. Empty, as in the window: FixDistortion's rows.
    std::function<std::int64_t(int32_t quality)> RowsPerLine;
    // The text of the loaded picture in the converter's layout, when the
    // caller converts in a style of its own; such a conversion reads every
    // row of its lines. Empty, as in the window: the converter's ramp.
    std::function<OwnConversion(const TBitmap& bitmap, const TextLayout& layout)> Convert;
    // Each frame is written on a thread of its own while the next picture
    // is loaded and converted (FrameWriteBehind). A write error then ends
    // the run when the next picture is converted, or at the end, before any
    // later error; the frames before it stay, as always.
    bool WriteBehind = false;
};

enum class PictureRunEnd { Complete, Cancelled };

class PictureRun {
public:
    // converter outlives the run.
    PictureRun(TAsciiArt& converter, PictureRunHooks hooks);

    // Converts every picture of `pictures` into the frame folder, calling
    // the hooks. Any error ends the run where it stands and propagates; the
    // frames written before stay.
    PictureRunEnd Run(IPictureSequence& pictures, const std::string& frameFolder);
    // The frames the last run wrote, 1.frm to Written().frm.
    int32_t Written() const noexcept { return written_; }

    // The same run's steps, for a caller that loops over the pictures
    // itself and converts them in its own style (the command line), so
    // that no hook calls back into it: Begin, then for each picture Load,
    // its conversion (the converter's text or the caller's own) and
    // Store, then End, which the caller also calls when an error ends the
    // run (an earlier frame's write error then wins, as it came first).
    void Begin(bool writeBehind);
    // Sets the converter up for `quality` (1 to 6) with lines of
    // `rowsPerLine` rows (none: the window's layout) and loads picture n
    // into it, every row when everyRow (a style that reads them all).
    void Load(IPictureSequence& pictures, int32_t n, int32_t quality, std::optional<std::int64_t> rowsPerLine,
              bool everyRow);
    void Store(const std::string& frameFolder, int32_t n, const std::string& text, const ColourGrid* colours);
    // Waits for the frame being written behind, if any; throws its error.
    void End();

private:
    PictureRunEnd RunPictures(IPictureSequence& pictures, const std::string& frameFolder);
    void ConvertPicture(IPictureSequence& pictures, int32_t n, const std::string& frameFolder);

    TAsciiArt& converter_;
    PictureRunHooks hooks_;
    int32_t written_ = 0;
    std::optional<FrameWriteBehind> behind_; // during a run that writes behind
};

} // namespace glim
