// The arithmetic of a coloured cell: two colours found in the cell's parts,
// the parts mapped onto the line between them as the tones a glyph search
// takes, and the ink and paper that best draw the parts with the glyph it
// chose. Whole numbers only, each rounding spelled out, so every machine
// and every search gives the same colours.
#pragma once

#include "base/CellColours.h"
#include "glyphs/CellColourReader.h"
#include "glyphs/FeatureGrid.h"

#include <cstdint>

namespace glim {

// The two colours a cell is drawn between: the ink is the colour of the
// fewer parts (of equal counts, the darker), the paper the other. A flat
// cell has one colour, both.
struct ToneLine {
    PartColour ink{};
    PartColour paper{};
    bool flat = false;
};

// Splits the parts in two along the line through their mean and the part
// farthest from it, then moves each part to the nearer of the two means.
ToneLine SplitColours(const PartColours& parts);

// Each part's place between the line's ink (0) and paper (kMaxFeature):
// the features of a cell drawn in those two colours, for the search.
void MapOntoLine(const PartColours& parts, const ToneLine& line, CellFeatures& out);

// Each part's light as a share of `light` on black paper: kMaxFeature
// where a part is black, 0 where it is `light` or brighter, for the search
// whose glyphs' ink is the light.
void MapOntoLight(const PartColours& parts, const PartColour& light, CellFeatures& out);

// The ink and paper that draw the parts best with a glyph of these
// features (its paper's share of each part): least squares, held a little
// towards the guide's colours so that a glyph whose parts all have the same
// share (a blank, a shade) still gets two definite colours; a glyph that
// tells the two apart gets the plain least squares.
CellColours FitInkAndPaper(const PartColours& parts, const CellFeatures& glyph, const ToneLine& guide);

// The same fit for a glyph chosen already (the ramp's own text): a flat
// cell takes its one colour as both; otherwise the colours are split for a
// guide only when the glyph needs one (a blank, a shade), which most cells'
// glyphs do not.
CellColours FitToGlyph(const PartColours& parts, const CellFeatures& glyph);

// The ink that draws the parts best on black paper with a glyph of these
// features, held a little towards `guide` as above.
std::uint32_t FitInkOnBlack(const PartColours& parts, const CellFeatures& glyph, const PartColour& guide);

// The brighter of the line's two colours by weighted length.
const PartColour& BrighterOf(const ToneLine& line);

// A colour in feature steps as 0xRRGGBB, each channel rounded to the
// nearest grey level.
std::uint32_t PackedColour(const PartColour& colour);

} // namespace glim
