// The features a cell and a glyph are compared by: the mean brightness of
// each part of a grid laid over the cell, in quarter steps of an 8-bit
// grey. Both sides are measured over the same parts, so a glyph's shape
// and ink meet the picture's.
#pragma once

#include <cstdint>

namespace glim {

// The grid, chosen by measuring the fidelity benchmark (bench/fidelity.sh):
// two parts across tell a left from a right half, four down the upper from
// the lower, and the middle strokes of letters from both.
inline constexpr int kBinColumns = 2;
inline constexpr int kBinRows = 4;
inline constexpr int kFeatures = kBinColumns * kBinRows;
static_assert(kFeatures % 2 == 0, "the wide search takes features in pairs");

inline constexpr int kFeatureScale = 4; // feature steps per grey level
inline constexpr int kWhite = 255;
inline constexpr int kMaxFeature = kWhite * kFeatureScale;

// One cell's features, part (column, row) at row * kBinColumns + column.
using CellFeatures = std::int16_t[kFeatures];

} // namespace glim
