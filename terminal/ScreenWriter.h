// The bytes that bring a terminal's screen from what it shows to the next
// image. Changed runs: each row is compared with what is on the screen and
// only the runs of cells that differ are written, with cursor moves between
// them. A whole redraw is written instead when it takes fewer bytes, and
// when fewer than one cell in 16 stays the same beside another (noise):
// then the runs could save only a few bytes, and finding them would take
// longer than the redraw. Either way the screen ends up cell for cell as
// the image. Every whole redraw begins with the pen (ink and paper), so
// each cell it writes or erases takes the pen's colours unless it has its
// own. Cells with colours of their own (a colour frame's) get them set
// before them where the terminal's colours at that point differ; the
// writer keeps track of the colours the terminal is left in, across cursor
// moves and from update to update, and erases only with the paper the
// erased cells are to show (an erase fills with the paper set). With the
// terminal's own colours no colour code is sent and the image's colours
// are not drawn.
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

    // A whole redraw of image, in its colours, whatever the screen
    // showed before and in whichever colours.
    std::string FullRedraw(const ScreenImage& image) const;

private:
    // The screen shows image as it is drawn.
    bool Shows(const ScreenImage& image) const;
    // The changes into out_, true; or false with out_ empty when they are
    // not worth it.
    bool WriteChangesWhenWorth(const ScreenImage& image);

    Mode mode_;
    ScreenPen pen_;
    bool known_ = false;
    ScreenImage shown_;
    CellColours terminal_; // the colours the terminal is left in, while known_
    EqualCells equal_;
    std::string out_;
};

} // namespace glim
