// An asciicast v2 recording (asciinema's newline-delimited JSON): a header
// with the canvas's size, the title and the theme (paper, ink, a palette),
// then one output event per frame at its time, drawing the frame's art from
// the top-left over what the frame before left, in ink on paper as
// glimtrace-cli play draws it (a frame with colours in its own cells'), and last an event one interval on that gives
// the terminal its own colours back. The frame's bytes go through the same
// code page 437 table as the player's terminal output, so none reaches a
// terminal as a control byte; the only control sequences are our own.
#pragma once

#include "display/FrameRaster.h"
#include "export/IFrameSink.h"

#include <cstdint>
#include <string>

namespace glim {

class CastWriter : public IFrameSink {
public:
    // Writes the header at once.
    CastWriter(ByteWriter write, CellExtent canvas, std::string_view title, int intervalMs);

    void AddFrame(std::string_view text, const ColourGrid* colours) override;
    void Finish() override;

    // What a terminal of the canvas's size is sent to show the frame: with
    // colours, each cell in its ink and paper in 24-bit colour, the pen
    // changed only where a line's colours change; the canvas around the art
    // in the default paper either way.
    static std::string TerminalFrame(std::string_view text, CellExtent canvas, const ColourGrid* colours = nullptr);

private:
    void WriteEvent(std::string_view output);

    ByteWriter write_;
    CellExtent canvas_;
    int intervalMs_;
    std::int64_t frames_ = 0;
};

} // namespace glim
