// The glyph tones a flat cell comes back to. A cell of one grey
// throughout gets, from the glyph search, a glyph whose shape costs little
// as well as whose tone lies near: in the 5 x 8 face a grey of the left
// block's tone gets the medium shade, whose even ink matches a flat cell
// better. A glyph is a rung of the ladder when a flat cell of its own tone
// gets it back; an area between two rungs can keep its tone only by
// mixing those two, since the glyphs of the tones between them are never
// what a flat cell gets.
#pragma once

#include "glyphs/GlyphStyle.h"
#include "glyphs/GlyphTable.h"

#include <cstdint>
#include <vector>

namespace glim {

class ToneLadder {
public:
    // The ladder of a style's table, made once.
    static const ToneLadder& For(GlyphStyle style);

    explicit ToneLadder(const GlyphTable& table);

    // The rungs either side of a tone (a feature sum): darker < tone <=
    // brighter. False when no rung is darker or none is as bright.
    struct Rungs {
        std::int32_t darker;
        std::int32_t brighter;
    };
    bool Around(std::int32_t tone, Rungs& out) const noexcept;

    // The rungs' tones, rising.
    const std::vector<std::int32_t>& Tones() const noexcept { return tones_; }

private:
    std::vector<std::int32_t> tones_;
};

} // namespace glim
