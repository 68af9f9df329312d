// The cells' colours coded small and exactly: each cell's ink and paper
// become six decorrelated channels (ink green, ink red and blue against
// green, paper against ink), each channel a plane of the grid; every value
// of a plane is predicted from its left, upper and upper-left neighbours
// (the median edge predictor of LOCO-I), and what the prediction misses is
// range coded with probabilities that adapt per plane and per how busy the
// neighbourhood is. Smooth parts of a picture then cost a bit or two a value,
// and a cell all of whose channels are as predicted a fraction of one bit.
#pragma once

#include "base/CellColours.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glim {

class ColourPlanes {
public:
    static constexpr std::size_t kPlanes = 6;

    // How the misses are coded. First every cell's value of each plane;
    // since the files of version 2, a mark for each cell first whether all
    // its channels are as predicted, then the misses of the others only.
    enum class Coding { EveryValue, PredictedCells };

    struct Coded {
        std::string bytes;
        // FNV-1a 64 of the planes' values, plane after plane, so damage
        // that still decodes is found.
        std::uint64_t planesHash = 0;
    };

    // The coded colours of a grid whose cells hold lines x columns entries
    // (the caller checks that), in the PredictedCells coding.
    static Coded Encode(const ColourGrid& grid);

    // The lines x columns cells coded in bytes in `coding` (the file's
    // version tells which), or nothing when the bytes
    // are not exactly one such coding whose planes hash to planesHash.
    // Reads no byte past the end and allocates only for the cells.
    static std::optional<std::vector<CellColours>> Decode(std::string_view bytes, std::uint64_t planesHash,
                                                           std::int64_t lines, std::int64_t columns,
                                                           Coding coding);
};

} // namespace glim
