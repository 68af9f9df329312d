// A frame as a player shows it: its text and, when a colour file made for
// that very text lies beside it, its cells' colours.
#pragma once

#include "base/CellColours.h"

#include <optional>
#include <string>

namespace glim {

struct ShownFrame {
    std::string text;
    std::optional<ColourGrid> colours;
};

// Reads the frame file at path (ReadFrameFile: throws as it does) and, when
// colours are wanted, its colour file (ColourFile::Read: bounded by the
// frame's grid, and only a file made for this text counts).
ShownFrame ReadShownFrame(const std::string& path, bool colours);

} // namespace glim
