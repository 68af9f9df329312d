// The part of a frame the screen shows, of its art's lines (FrameArtLines):
// the empty lines the file format puts before them take no room. A frame
// smaller than the screen is centred; over a larger one the screen is a
// window that starts at the frame's centre and can be moved. The window's
// place is kept from frame to frame and clamped to each frame's size. A
// frame's colours (its colour file's grid, over the same art lines, a cell
// a byte) go with its cells: a tab's cells all take the tab's colours, and
// a cell of a line the grid has no colours for is in the pen's. Around a
// colour frame (margins, past a short line) the screen is black, as around
// a film: the pen's paper, white where it sets one, would frame the
// picture in a light it does not have.
#pragma once

#include "terminal/PlayerCommand.h"
#include "terminal/ScreenImage.h"

#include "base/CellColours.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glim {

// Cells of the frame shown, counted from 0, and the frame's whole size.
struct VisiblePart {
    int firstColumn = 0;
    int columns = 0;
    int frameColumns = 0;
    int firstRow = 0;
    int rows = 0;
    int frameRows = 0;

    bool Cut() const noexcept { return columns < frameColumns || rows < frameRows; }
};

inline constexpr CellColours kAroundColourFrame{0x000000, 0x000000};

class FrameView {
public:
    // Draws frame text's art, tabs expanded, into the top viewRows rows of image,
    // which the caller has cleared; in colours, its cells in theirs.
    void Draw(std::string_view text, ScreenImage& image, int viewRows, const ColourGrid* colours = nullptr);

    // Moves the window over the frame drawn last by the given cells, as far
    // as that frame reaches.
    void Pan(int columns, int rows);
    // The commands that move the window: a pan a quarter of the screen, a
    // page a whole screen's height. False for any other command.
    bool PanBy(Command command);

    const VisiblePart& Visible() const noexcept { return visible_; }
    int ViewColumns() const noexcept { return viewColumns_; }
    int ViewRows() const noexcept { return viewRows_; }

private:
    // One direction: where the window stands over a larger frame, once a
    // frame larger than the screen was seen.
    struct Axis {
        std::optional<int> offset;
        int shown = 0; // frame cell at the screen's first cell (negative: a margin)
    };

    static int Place(Axis& axis, int frameSize, int viewSize);
    static void Move(Axis& axis, int cells, int frameSize, int viewSize);
    void ExpandLines(std::string_view text, const ColourGrid* colours);
    void ExpandColours(std::size_t line, std::string_view bytes, const ColourGrid& colours);
    void BlackenView(ScreenImage& image) const;

    Axis across_;
    Axis down_;
    std::vector<std::string> lines_; // code page 437 characters, tabs expanded
    std::vector<std::vector<CellColours>> lineColours_; // of lines_, while colours are drawn
    bool coloured_ = false;
    std::size_t lineCount_ = 0;
    int viewColumns_ = 0;
    int viewRows_ = 0;
    VisiblePart visible_;
};

} // namespace glim
