// Text art in colour: each cell of a layout (the same cells TAsciiArt and
// GlyphArt lay out, so the text lines up with theirs) gets a glyph and an
// ink and a paper colour, chosen together to draw the cell's pixels. The
// text has the grey styles' form (CR LF before every line, one byte a
// cell); the colours are a ColourGrid beside it, one per cell.
#pragma once

#include "base/CellColours.h"
#include "converter/LineKernels.h"
#include "converter/ShadeLines.h"
#include "converter/TBitmap.h"
#include "glyphs/CellColourReader.h"
#include "glyphs/CellMemo.h"
#include "glyphs/GlyphStyle.h"

#include <array>
#include <string>
#include <string_view>

namespace glim {

enum class ColourMode {
    Full, // ink and paper both chosen per cell
    Ink,  // the ink chosen per cell on black paper: the glyph's ink is the light
};

class ColourArt {
public:
    explicit ColourArt(LineKernels kernels = LineKernels::Fastest);

    // Chooses every cell's glyph of `style` with its colours: in Full, the
    // cell's two colours found first, the glyph that draws its parts
    // between them, then the ink and paper fitted to that glyph; in Ink,
    // the glyph whose ink best gives the cell's light on black, then its
    // ink fitted. A flat cell is a blank on paper of its colour in Full.
    // Throws as GlyphArt::Convert does; Text and Colours are empty after a
    // failure.
    void Convert(const TBitmap& bitmap, const TextLayout& layout, GlyphStyle style, ColourMode mode);

    // Colours the ramp's text (TAsciiArt's, of the same picture and layout)
    // as it is: each cell's ink and paper fitted to its character's glyph
    // in `face`. The text is kept byte for byte. Throws as Convert does,
    // and EInvalidOperation when the text is not the layout's.
    void ColourText(const TBitmap& bitmap, const TextLayout& layout, std::string_view text, GlyphFace face);

    const std::string& Text() const noexcept { return text_; }
    const ColourGrid& Colours() const noexcept { return colours_; }

private:
    void Prepare(const TBitmap& bitmap, const TextLayout& layout);
    // Fills the text and the colours cell by cell with what `choose` gives
    // for each cell's parts; a cell whose parts are the ones the memo holds
    // for it under `key` takes what the memo holds.
    template <typename Choice>
    void WriteLines(const TBitmap& bitmap, const TextLayout& layout, const CellMemoKey& key, const Choice& choose);

    LineKernels kernels_;
    std::string text_;
    ColourGrid colours_;
    // What a cell was given.
    struct Chosen {
        unsigned char glyph = 0;
        CellColours colours;
    };
    using Memo = CellMemo<PartColours, Chosen>;
    // Kept from picture to picture: the frames of a video.
    Memo memo_;
    bool memoFits_ = false; // within the picture's heap budget
};

} // namespace glim
