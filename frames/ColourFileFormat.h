// The bytes of a colour file (docs/colour-file.md): a header that names the
// grid and the frame it belongs to, then the cells' colours as ColourPlanes
// codes them. Decoding takes the bytes as untrusted: every field is checked
// before anything is allocated, and the coded colours must decode to
// exactly the grid's cells, ending with the file.
#pragma once

#include "base/CellColours.h"
#include "frames/FrameGrid.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace glim {

class ColourFileFormat {
public:
    // Magic, version, lines, columns, frame hash, planes hash, coded size.
    static constexpr std::size_t kHeaderSize = 36;
    // Written in kVersion; read back to kFirstVersion, whose files code
    // every value (ColourPlanes::Coding).
    static constexpr std::uint32_t kVersion = 2;
    static constexpr std::uint32_t kFirstVersion = 1;
    // The largest grid a colour file may hold: about as many cells as a 4K
    // picture at quality 1 makes, few enough that a file of its most bytes
    // (about 75 a cell) and its colours fit in memory easily.
    static constexpr std::int64_t kMaxCells = std::int64_t{1} << 22;

    // The file's bytes for grid, the colours of the frame whose text hashes
    // to frameHash. The caller checks that the grid holds lines x columns
    // cells, at most kMaxCells.
    static std::string Encode(const ColourGrid& grid, std::uint64_t frameHash);

    // The grid the bytes hold, or nothing when they are not a whole colour
    // file of this version, for a frame of this grid and hash, whose coded
    // colours give exactly the grid's cells and end with the file.
    static std::optional<ColourGrid> Decode(std::string_view bytes, FrameGrid frame, std::uint64_t frameHash);

    // The most bytes a colour file for a grid of this size can hold; 0 for
    // a grid too large for a colour file.
    static std::size_t MaxFileSize(FrameGrid frame) noexcept;
};

} // namespace glim
