// What each cell of the last picture was given, by the part colours it was
// given them for. Frames of a video are mostly the same picture: a cell
// whose parts are the same as last time gets the same glyph and colours
// again, found by comparing its parts rather than by the search and fit,
// which take many times longer. The choice of a cell depends on its parts
// alone, so what comes back is exactly what the search would find.
#pragma once

#include "base/CellColours.h"
#include "glyphs/CellColourReader.h"

#include <cstdint>
#include <vector>

namespace glim {

// What a cell's choice depends on besides its parts: the layout's grid and
// how the choice is made (which set, face, mode, or the ramp's text).
struct CellMemoKey {
    std::int64_t lines = 0;
    std::int64_t characters = 0;
    int choice = 0;
    const void* table = nullptr;

    friend bool operator==(const CellMemoKey&, const CellMemoKey&) = default;
};

class CellMemo {
public:
    // More cells than this are not remembered: the memo takes about 160
    // bytes a cell, 40 MiB at most, and a picture this large is no video
    // frame played or converted in a row.
    static constexpr std::int64_t kMostCells = std::int64_t{1} << 18;

    // The bytes the memo takes for a grid of this many cells: 0 when it
    // keeps nothing for it.
    static std::uint64_t BytesFor(std::int64_t cells) noexcept;

    // Starts a picture: what was kept counts only for the same key, and
    // nothing is kept for a grid of more than kMostCells, nor when not
    // `allowed` (its bytes would pass the picture's heap budget).
    void Start(const CellMemoKey& key, bool allowed);

    // The cell's glyph and colours when its parts (and, for a given text,
    // its byte) are the ones they were last kept for.
    bool Recall(std::int64_t cell, const PartColours& parts, unsigned char& glyph, CellColours& colours) const;
    void Keep(std::int64_t cell, const PartColours& parts, unsigned char glyph, const CellColours& colours);

private:
    struct Entry {
        PartColours parts;
        CellColours colours;
        unsigned char glyph = 0;
        bool kept = false;
    };

    CellMemoKey key_;
    bool on_ = false;
    std::vector<Entry> entries_;
};

} // namespace glim
