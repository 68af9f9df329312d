#include "frames/ColourPlanes.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace glim {

namespace {

using Channels = std::array<std::uint8_t, ColourPlanes::kPlanes>;

constexpr int kRedShift = 16;
constexpr int kGreenShift = 8;
constexpr std::uint32_t kByte = 0xFF;
// Differences of channels centre on this value, so the neighbours of a
// plane seldom wrap around 0 and the predictor sees a continuous surface.
constexpr int kDifferenceCentre = 128;

struct Rgb {
    int r;
    int g;
    int b;
};

Rgb Split(std::uint32_t colour) noexcept
{
    return {static_cast<int>((colour >> kRedShift) & kByte), static_cast<int>((colour >> kGreenShift) & kByte),
            static_cast<int>(colour & kByte)};
}

std::uint32_t Join(int r, int g, int b) noexcept
{
    const auto byte = [](int v) { return static_cast<std::uint32_t>(v) & kByte; };
    return (byte(r) << kRedShift) | (byte(g) << kGreenShift) | byte(b);
}

std::uint8_t Wrap(int v) noexcept
{
    return static_cast<std::uint8_t>(static_cast<unsigned>(v) & kByte);
}

// Ink green; ink red and blue against it; paper green against ink green;
// paper red and blue against paper green, less the same of the ink (paper
// and ink of one cell mostly share their hue).
Channels ToChannels(const CellColours& cell) noexcept
{
    const Rgb ink = Split(cell.ink);
    const Rgb paper = Split(cell.paper);
    const int inkRed = ink.r - ink.g;
    const int inkBlue = ink.b - ink.g;
    return {Wrap(ink.g),
            Wrap(inkRed + kDifferenceCentre),
            Wrap(inkBlue + kDifferenceCentre),
            Wrap(paper.g - ink.g + kDifferenceCentre),
            Wrap(paper.r - paper.g - inkRed + kDifferenceCentre),
            Wrap(paper.b - paper.g - inkBlue + kDifferenceCentre)};
}

CellColours FromChannels(const Channels& c) noexcept
{
    const int inkGreen = c[0];
    const int inkRed = c[1] - kDifferenceCentre;
    const int inkBlue = c[2] - kDifferenceCentre;
    const int paperGreen = inkGreen + c[3] - kDifferenceCentre;
    const int paperRed = paperGreen + inkRed + c[4] - kDifferenceCentre;
    const int paperBlue = paperGreen + inkBlue + c[5] - kDifferenceCentre;
    return {Join(inkGreen + inkRed, inkGreen, inkGreen + inkBlue), Join(paperRed, paperGreen, paperBlue)};
}

// The median edge predictor: the left or upper neighbour across an edge,
// else the plane through the three neighbours. The first line predicts from
// the left, the first column from above, the first cell from 0.
class Predictor {
public:
    explicit Predictor(std::int64_t columns) noexcept : columns_(columns) {}

    std::uint8_t At(const std::uint8_t* plane, std::int64_t index) const noexcept
    {
        const std::int64_t column = index % columns_;
        if (index < columns_)
            return column == 0 ? 0 : plane[index - 1];
        const int up = plane[index - columns_];
        if (column == 0)
            return static_cast<std::uint8_t>(up);
        const int left = plane[index - 1];
        const int upLeft = plane[index - columns_ - 1];
        if (upLeft >= std::max(left, up))
            return static_cast<std::uint8_t>(std::min(left, up));
        if (upLeft <= std::min(left, up))
            return static_cast<std::uint8_t>(std::max(left, up));
        return static_cast<std::uint8_t>(left + up - upLeft);
    }

private:
    std::int64_t columns_;
};

std::uint8_t* PlaneAt(std::string& bytes, std::size_t plane, std::size_t cells) noexcept
{
    return reinterpret_cast<std::uint8_t*>(bytes.data()) + plane * cells;
}

} // namespace

std::string ColourPlanes::Encode(const ColourGrid& grid)
{
    const std::size_t cells = grid.cells.size();
    std::string bytes(kPlanes * cells, '\0');
    for (std::size_t i = 0; i < cells; ++i) {
        const Channels channels = ToChannels(grid.cells[i]);
        for (std::size_t p = 0; p < kPlanes; ++p)
            PlaneAt(bytes, p, cells)[i] = channels[p];
    }
    const Predictor predictor(grid.columns);
    // From the last cell back, so every neighbour a prediction reads still
    // holds its value, not its residual.
    for (std::size_t p = 0; p < kPlanes; ++p) {
        std::uint8_t* plane = PlaneAt(bytes, p, cells);
        for (std::size_t i = cells; i-- > 0;)
            plane[i] = Wrap(plane[i] - predictor.At(plane, static_cast<std::int64_t>(i)));
    }
    return bytes;
}

std::vector<CellColours> ColourPlanes::Decode(std::string residuals, std::int64_t lines, std::int64_t columns)
{
    const std::size_t cells = static_cast<std::size_t>(lines * columns);
    const Predictor predictor(columns);
    for (std::size_t p = 0; p < kPlanes; ++p) {
        std::uint8_t* plane = PlaneAt(residuals, p, cells);
        for (std::size_t i = 0; i < cells; ++i)
            plane[i] = Wrap(plane[i] + predictor.At(plane, static_cast<std::int64_t>(i)));
    }
    std::vector<CellColours> result(cells);
    for (std::size_t i = 0; i < cells; ++i) {
        Channels channels{};
        for (std::size_t p = 0; p < kPlanes; ++p)
            channels[p] = PlaneAt(residuals, p, cells)[i];
        result[i] = FromChannels(channels);
    }
    return result;
}

} // namespace glim
