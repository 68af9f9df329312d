// The features a cell and a glyph are compared by: the mean brightness of
// each part of a grid laid over the cell, in quarter steps of an 8-bit
// grey. Both sides are measured over the same parts, so a glyph's shape
// and ink meet the picture's.
#pragma once

#include <cstdint>

namespace glim {

// The grid, chosen by measuring the fidelity benchmark (bench/fidelity.py):
// three parts across tell a left from a right half and see a middle stroke,
// four down the upper half from the lower and a letter's middle bar. Two
// parts across scored lower in the 5 x 8 face (SSIM 0.889 against 0.893,
// cell correlation 0.934 against 0.958), whose strokes are one pixel of
// five.
inline constexpr int kBinColumns = 3;
inline constexpr int kBinRows = 4;
inline constexpr int kFeatures = kBinColumns * kBinRows;
static_assert(kFeatures % 2 == 0, "the wide search takes features in pairs");

inline constexpr int kFeatureScale = 4; // feature steps per grey level
inline constexpr int kWhite = 255;
inline constexpr int kMaxFeature = kWhite * kFeatureScale;

// One cell's features, part (column, row) at row * kBinColumns + column.
using CellFeatures = std::int16_t[kFeatures];

} // namespace glim
