#include "terminal/ScreenImage.h"

#include "display/Cp437.h"

#include <algorithm>

namespace glim {

ScreenImage::ScreenImage(int rows, int columns)
    : rows_(rows > 0 && columns > 0 ? rows : 0), columns_(rows > 0 && columns > 0 ? columns : 0),
      cells_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_), kBlank)
{
}

void ScreenImage::Clear()
{
    cells_.assign(cells_.size(), kBlank);
}

void ScreenImage::Put(int row, int column, std::string_view characters)
{
    if (row < 0 || row >= rows_ || column >= columns_)
        return;
    if (column < 0) {
        characters.remove_prefix(std::min(characters.size(), static_cast<std::size_t>(-column)));
        column = 0;
    }
    const std::size_t count = std::min(characters.size(), static_cast<std::size_t>(columns_ - column));
    char* cell = cells_.data() + Index(row, column);
    for (std::size_t i = 0; i < count; ++i) {
        const char c = characters[i];
        cell[i] = c == '\0' || c == kTab ? kBlank : c;
    }
}

} // namespace glim
