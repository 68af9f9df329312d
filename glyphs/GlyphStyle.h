// Which glyphs a detail conversion chooses from, and the face it matches
// them in: the face the text will be seen in.
#pragma once

namespace glim {

enum class GlyphSet {
    Detail, // code page 437: printable ASCII and bytes 128 to 255
    Ascii,  // printable ASCII alone, 32 to 126
    // The detail set without letters and digits: blocks, shades (but the
    // medium shade), box drawing, punctuation and symbols. With an ink and
    // a paper of its own a cell needs no letter's shape, and a letter in a
    // coloured picture reads as a stray word.
    Shapes,
};

enum class GlyphFace {
    Small,    // X11 misc-fixed 5 x 8, the window's face
    Terminal, // a terminal's fixed-pitch font (DejaVu Sans Mono as the model)
};

struct GlyphStyle {
    GlyphSet set = GlyphSet::Detail;
    GlyphFace face = GlyphFace::Small;
};

} // namespace glim
