/*
 * Scales a picture's height to a text width, counts the text lines this gives, and searches for
 * the most columns that fit a screen's lines. Also derives a cell's pixel shape from what a
 * terminal reports.
 */
#include "converter/ScreenFit.h"

#include <algorithm>

namespace glim {

// For example, width 100, height 50 and outWidth 33 give (3300 + 100) / 200 = 17, so 16.5 rounds
// up.
std::int64_t ScaledPictureHeight(std::int64_t width, std::int64_t height, std::int64_t outWidth) noexcept
{
    // outWidth × height / width, rounded half up, in whole numbers.
    const std::int64_t rounded = (2 * outWidth * height + width) / (2 * width);
    // A very wide, flat picture can round to 0 rows.
    return std::max<std::int64_t>(1, rounded);
}

std::int64_t TextLinesFor(std::int64_t width, std::int64_t height, std::int64_t columns, std::int64_t resolution,
                          std::int64_t rowsPerLine) noexcept
{
    // For example, 80 columns at resolution 2 scale the picture to 161 pixels across.
    const std::int64_t rows = ScaledPictureHeight(width, height, columns * resolution + 1);
    // Rounds up: 17 rows at 4 rows a line make 5 lines.
    return (rows + rowsPerLine - 1) / rowsPerLine;
}

std::int64_t FitColumns(std::int64_t width, std::int64_t height, std::int64_t resolution, std::int64_t rowsPerLine,
                        const ScreenCells& screen) noexcept
{
    // Lines grow with the columns: the most that fit is found by halving.
    std::int64_t fits = 1;
    // fits always holds a count that is allowed, and tooMany one past the largest allowed; a
    // non-positive screen width searches only 1.
    std::int64_t tooMany = std::max<std::int64_t>(1, screen.columns) + 1;
    while (tooMany - fits > 1) {
        const std::int64_t middle = fits + (tooMany - fits) / 2;
        // The search relies on the line count never falling as the columns grow.
        if (TextLinesFor(width, height, middle, resolution, rowsPerLine) <= screen.lines)
            fits = middle;
        else
            tooMany = middle;
    }
    return fits;
}

CellAspect CellOfScreen(const ScreenCells& cells, std::int64_t pixelHeight, std::int64_t pixelWidth) noexcept
{
    // Keeps the default when the size is unknown or a cell would be less than one pixel.
    if (cells.lines <= 0 || cells.columns <= 0 || pixelHeight < cells.lines || pixelWidth < cells.columns)
        return kUsualTerminalCell;
    // For example, 1080 pixels over 54 lines and 1920 over 192 columns give a cell 20 tall and 10
    // wide.
    return CellAspect{static_cast<double>(pixelHeight) / static_cast<double>(cells.lines),
                      static_cast<double>(pixelWidth) / static_cast<double>(cells.columns)};
}

} // namespace glim
