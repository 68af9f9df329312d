// Which glyphs a detail conversion chooses from, and the face it matches
// them in: the face the text will be seen in.
#pragma once

namespace glim {

enum class GlyphSet {
    Detail, // code page 437: printable ASCII and bytes 128 to 255
    Ascii,  // printable ASCII alone, 32 to 126
    // What a cell in its own ink and paper draws with: the blank, the full
    // block and the lower, left, right and upper halves. Two colours make
    // a block's halves as fine a shape as a terminal shows cleanly; a
    // letter in a coloured picture reads as a stray word, and thin marks
    // and shades draw edges and surfaces as specks.
    Blocks,
    // The same with the light and dark shades, for ink on black, where a
    // glyph's share of ink is its light.
    ShadedBlocks,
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
