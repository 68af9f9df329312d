// Text art in glyphs chosen by shape and tone: each cell of a layout (the
// same cells TAsciiArt lays out) becomes the glyph of a GlyphStyle whose
// ink in the style's face best matches the cell's pixels, with the tone it
// misses kept by mixing glyphs: in a checkerboard over flat areas, handed
// on to the cells not chosen yet elsewhere. The text has the ramp's
// form: CR LF before every line, one byte a cell, never a byte 0 to 31 or
// 127.
#pragma once

#include "converter/LineKernels.h"
#include "converter/ShadeLines.h"
#include "converter/TBitmap.h"
#include "glyphs/CellMemo.h"
#include "glyphs/FeatureGrid.h"
#include "glyphs/GlyphStyle.h"

#include <string>

namespace glim {

class GlyphArt {
public:
    explicit GlyphArt(GlyphStyle style = {}, LineKernels kernels = LineKernels::Fastest);

    // Replaces Text with the text art of the picture in the layout
    // (TextLayout::For the picture). Throws EInvalidGraphicOperation for a
    // picture of fewer than two rows, as TAsciiArt does; EInvalidOperation
    // for a layout of no pixels a character or rows a line, or one that
    // reaches past the picture; EInvalidGraphic when the text and the work
    // memory, with the heap the picture took to load, would exceed
    // PictureHeapBudget of its file. Text is empty after a failure.
    void Convert(const TBitmap& bitmap, const TextLayout& layout);

    const std::string& Text() const noexcept { return text_; }

private:
    void WriteLines(const TBitmap& bitmap, const TextLayout& layout);

    // The tones a cell's glyph was searched for, dither and diffusion in.
    struct SearchedTones {
        CellFeatures tones;
    };
    using Memo = CellMemo<SearchedTones, int>;

    GlyphStyle style_;
    LineKernels kernels_;
    std::string text_;
    // Kept from picture to picture: the frames of a video. The diffused
    // residuals settle, so most cells of a frame like the last are asked
    // about the very tones they were last time.
    Memo memo_;
    bool memoFits_ = false; // within the picture's heap budget
};

} // namespace glim
