// What a terminal screen shows, cell by cell: rows x columns of glyphs,
// each one column wide. Only printable glyphs get in, so drawing an image
// can never steer the terminal.
#pragma once

#include <string>
#include <string_view>

namespace glim {

inline constexpr char16_t kBlank = u' ';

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
    // A cell outside the screen is left alone; a control character shows as '?'.
    void Put(int row, int column, char16_t glyph);
    // Text of printable ASCII from column on, cut at the right edge.
    void PutText(int row, int column, std::string_view text);

    char16_t At(int row, int column) const { return cells_[Index(row, column)]; }
    std::u16string_view Row(int row) const
    {
        return std::u16string_view(cells_).substr(Index(row, 0), static_cast<std::size_t>(columns_));
    }

    bool operator==(const ScreenImage& other) const = default;

private:
    std::size_t Index(int row, int column) const
    {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column);
    }

    int rows_ = 0;
    int columns_ = 0;
    std::u16string cells_;
};

} // namespace glim
