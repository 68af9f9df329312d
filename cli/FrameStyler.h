// One picture's text in the style the options chose, with its cell
// colours when colour was asked for: the ramp's text, or the glyph style's
// over the same cells; in colour, the glyph style's glyphs chosen with
// their colours, or the ramp's own characters coloured for the face they
// are seen in. The same for convert --stdout and for play SOURCE.
#pragma once

#include "base/CellColours.h"
#include "converter/TAsciiArt.h"
#include "glyphs/ColourArt.h"
#include "glyphs/GlyphArt.h"
#include "glyphs/GlyphStyle.h"
#include "playback/ShownFrame.h"

#include <optional>
#include <string>

namespace glimcli {

// A converted picture is a frame as the players show it: text, and its
// cells' colours when the style gives them.
using StyledFrame = glim::ShownFrame;

class FrameStyler {
public:
    FrameStyler(std::optional<glim::GlyphStyle> glyphs, std::optional<glim::ColourMode> colour,
                glim::GlyphFace rampFace);

    // The text of the picture art holds, laid out by its settings. Throws
    // the converters' errors.
    StyledFrame Convert(glim::TAsciiArt& art);

private:
    std::optional<glim::GlyphStyle> glyphs_;
    std::optional<glim::ColourMode> colour_;
    glim::GlyphFace rampFace_;
    std::optional<glim::GlyphArt> glyphArt_;
    glim::ColourArt colourArt_;
};

} // namespace glimcli
