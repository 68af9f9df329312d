// The cells' colours as bytes that deflate well: each cell's ink and paper
// become six decorrelated channels (ink green, ink red and blue against
// green, paper against ink), each channel a plane of the grid, and every
// byte of a plane is stored as its difference from the prediction of its
// left, upper and upper-left neighbours (the median edge predictor of
// LOCO-I). Smooth parts of a picture then give bytes near zero. Exact: the
// bytes give back the very colours.
#pragma once

#include "base/CellColours.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace glim {

class ColourPlanes {
public:
    static constexpr std::size_t kPlanes = 6;

    // kPlanes * cells bytes for a grid whose cells hold lines * columns
    // entries (the caller checks that).
    static std::string Encode(const ColourGrid& grid);

    // The cells of a grid of lines x columns from Encode's bytes, which
    // must be exactly kPlanes * lines * columns (the caller checks that).
    static std::vector<CellColours> Decode(std::string residuals, std::int64_t lines, std::int64_t columns);
};

} // namespace glim
