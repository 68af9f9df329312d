/*
 * Turns a TAsciiArt picture into a StyledFrame by one of four paths chosen by the options at
 * construction: coloured glyphs, coloured ramp text, glyphs alone, or the plain ramp.
 */
#include "cli/FrameStyler.h"

namespace glimcli {

// glyphArt_ exists only for glyphs without colour, the one path that uses it.
FrameStyler::FrameStyler(std::optional<glim::GlyphStyle> glyphs, std::optional<glim::ColourMode> colour,
                         glim::GlyphFace rampFace)
    : glyphs_(glyphs), colour_(colour), rampFace_(rampFace),
      glyphArt_(glyphs && !colour ? std::optional<glim::GlyphArt>(std::in_place, *glyphs) : std::nullopt)
{
}

StyledFrame FrameStyler::Convert(glim::TAsciiArt& art)
{
    if (colour_) {
        if (glyphs_) {
            colourArt_.Convert(art.Bitmap(), art.Layout(), *glyphs_, *colour_);
        } else {
            // The ramp text is made first because ColourText colours it.
            art.Convert();
            colourArt_.ColourText(art.Bitmap(), art.Layout(), art.Text(), rampFace_);
        }
        return StyledFrame{colourArt_.Text(), colourArt_.Colours()};
    }
    if (glyphArt_) {
        glyphArt_->Convert(art.Bitmap(), art.Layout());
        return StyledFrame{glyphArt_->Text(), std::nullopt};
    }
    art.Convert();
    return StyledFrame{art.Text(), std::nullopt};
}

} // namespace glimcli
