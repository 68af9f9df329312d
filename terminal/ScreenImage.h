// What a terminal screen shows, cell by cell: rows x columns of code page
// 437 characters, each one byte here and one column wide on the screen,
// where the writer shows it as its glyph in UTF-8. Every byte has a
// printable glyph (the control bytes show as the small pictures the font
// had), so no content of an image can steer the terminal.
//
// Cells may carry colours of their own, an ink and a paper (a colour
// frame's); the others show in the pen's. The colour layer exists only
// once a cell was coloured, so an image without colours costs what it did
// before colours came.
#pragma once

#include "base/CellColours.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace glim {

inline constexpr char kBlank = ' ';
// A cell in the pen's colours: no 24-bit colour has a bit above its 24th.
inline constexpr std::uint32_t kPenColour = 0xFFFFFFFF;
inline constexpr CellColours kPenColours{kPenColour, kPenColour};

class ScreenImage {
public:
    ScreenImage() = default;
    // All blank, in the pen's colours.
    ScreenImage(int rows, int columns);

    int Rows() const noexcept { return rows_; }
    int Columns() const noexcept { return columns_; }
    bool SameSize(const ScreenImage& other) const noexcept
    {
        return rows_ == other.rows_ && columns_ == other.columns_;
    }

    // All blank in the pen's colours.
    void Clear();
    // Characters from column on, cut at the right edge; nothing outside
    // the screen. NUL and the tab show as blanks. The cells take the pen's
    // colours.
    void Put(int row, int column, std::string_view characters);
    // Colours the cells from column on, cut as Put cuts, after their
    // characters were put: a blank shows no ink, so a blank cell keeps its
    // paper only (its ink is taken as its paper), and cells that differ in
    // an ink no one sees stay equal. A glyph whose ink is its paper shows
    // only the paper, so it becomes a blank. Colours are 24-bit: bits above are
    // dropped; kPenColours leaves a cell in the pen's.
    void PutColours(int row, int column, std::span<const CellColours> colours);

    char At(int row, int column) const { return cells_[Index(row, column)]; }
    std::string_view Row(int row) const
    {
        return std::string_view(cells_).substr(Index(row, 0), static_cast<std::size_t>(columns_));
    }

    // True when some cell may have colours of its own.
    bool HasColours() const noexcept { return !colours_.empty(); }
    // A row's colours (kPenColours for a cell in the pen's); only while
    // HasColours.
    const CellColours* ColourRow(int row) const { return colours_.data() + Index(row, 0); }
    CellColours ColoursAt(int row, int column) const
    {
        return HasColours() ? colours_[Index(row, column)] : kPenColours;
    }

    bool SameCharacters(const ScreenImage& other) const noexcept
    {
        return SameSize(other) && cells_ == other.cells_;
    }
    // Equal characters and colours; a cell in the pen's colours is the same
    // whether the image has a colour layer or not.
    bool operator==(const ScreenImage& other) const;

private:
    std::size_t Index(int row, int column) const
    {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column);
    }
    // Where the cells of Put or PutColours go: the first cell and how many;
    // count 0 when none.
    struct Span {
        std::size_t first = 0;
        std::size_t skipped = 0; // of the given cells, left of the screen
        std::size_t count = 0;
    };
    Span Place(int row, int column, std::size_t length) const;
    bool AllPen() const;

    int rows_ = 0;
    int columns_ = 0;
    std::string cells_;
    std::vector<CellColours> colours_; // empty, or one a cell
};

} // namespace glim
