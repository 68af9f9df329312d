// Error diffusion over cells (Floyd and Steinberg's weights): the tone a
// cell's glyph misses is handed on to the cells right of it and below it
// that are not chosen yet, so areas keep their tone although each glyph
// has only a few. Whole numbers only, in a fixed order, so every machine
// hands on the same.
#pragma once

#include <cstdint>
#include <vector>

namespace glim {

class ToneDiffusion {
public:
    explicit ToneDiffusion(std::int64_t cells);

    // The tone cell `cell` of the current line takes from its neighbours,
    // in feature steps added to each of its features (bounded).
    std::int32_t Offset(std::int64_t cell) const noexcept;
    // Hands on a cell's residual: its features' sum, offset included,
    // less its glyph's.
    void Spread(std::int64_t cell, std::int32_t residual) noexcept;
    // Moves on to the next line.
    void NextLine() noexcept;

    // Bytes of work memory per cell.
    static constexpr std::int64_t kBytesPerCell = 2 * sizeof(std::int32_t);

private:
    // Residuals times sixteenths, one slot each side of the line for
    // the neighbours past its ends.
    std::vector<std::int32_t> current_;
    std::vector<std::int32_t> next_;
};

} // namespace glim
