// What a terminal screen shows, cell by cell: rows x columns of code page
// 437 characters, each one byte here and one column wide on the screen,
// where the writer shows it as its glyph in UTF-8. Every byte has a
// printable glyph (the control bytes show as the small pictures the font
// had), so no content of an image can steer the terminal.
#pragma once

#include <string>
#include <string_view>

namespace glim {

inline constexpr char kBlank = ' ';

class ScreenImage {
public:
    ScreenImage() = default;
    // All blank.
    ScreenImage(int rows, int columns);

    int Rows() const noexcept { return rows_; }
    int Columns() const noexcept { return columns_; }
    bool SameSize(const ScreenImage& other) const noexcept
    {
        return rows_ == other.rows_ && columns_ == other.columns_;
    }

    void Clear();
    // Characters from column on, cut at the right edge; nothing outside
    // the screen. NUL and the tab show as blanks.
    void Put(int row, int column, std::string_view characters);

    char At(int row, int column) const { return cells_[Index(row, column)]; }
    std::string_view Row(int row) const
    {
        return std::string_view(cells_).substr(Index(row, 0), static_cast<std::size_t>(columns_));
    }

    bool operator==(const ScreenImage& other) const = default;

private:
    std::size_t Index(int row, int column) const
    {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column);
    }

    int rows_ = 0;
    int columns_ = 0;
    std::string cells_;
};

} // namespace glim
