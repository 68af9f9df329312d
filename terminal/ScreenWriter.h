// The bytes that bring a terminal's screen from what it shows to the next
// image. Changed runs: each row is compared with what is on the screen and
// only the runs of cells that differ are written, with cursor moves between
// them. A whole redraw is written instead when it takes fewer bytes, and
// when fewer than one cell in 16 stays the same beside another (noise):
// then the runs could save only a few bytes, and finding them would take
// longer than the redraw. Either way the screen ends up cell for cell as
// the image. Every whole redraw begins with the pen (ink and paper), so
// each cell it writes or erases takes the pen's colours; changed runs follow
// an update that set it, and the pen stays set on the terminal between them.
#pragma once

#include "terminal/EqualCells.h"
#include "terminal/ScreenImage.h"
#include "terminal/ScreenPen.h"

#include <string>
#include <utility>

namespace glim {

class ScreenWriter {
public:
    enum class Mode { ChangedRuns, FullRedraw };

    explicit ScreenWriter(Mode mode = Mode::ChangedRuns, ScreenPen pen = ScreenPen())
        : mode_(mode), pen_(std::move(pen))
    {
    }

    // The bytes to write; empty when the screen already shows image. The
    // writer takes it that they reach the screen.
    const std::string& Update(const ScreenImage& image);

    // The screen's content and colours are unknown (another program drew on
    // it, or it was resized): the next update redraws all of it.
    void Forget() noexcept { known_ = false; }

    // A whole redraw of image, in the pen's colours, whatever the screen
    // showed before and in whichever colours.
    std::string FullRedraw(const ScreenImage& image) const;

private:
    // The changes into out_, true; or false with out_ empty when they are
    // not worth it.
    bool WriteChangesWhenWorth(const ScreenImage& image);

    Mode mode_;
    ScreenPen pen_;
    bool known_ = false;
    ScreenImage shown_;
    EqualCells equal_;
    std::string out_;
};

} // namespace glim
