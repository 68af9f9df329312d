#include "frames/ColourPlanes.h"

#include "frames/Fnv1a.h"
#include "frames/RangeDecoder.h"
#include "frames/RangeEncoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

namespace glim {

namespace {

using Channels = std::array<std::uint8_t, ColourPlanes::kPlanes>;

constexpr int kRedShift = 16;
constexpr int kGreenShift = 8;
constexpr std::uint32_t kByte = 0xFF;
constexpr int kLevels = 256;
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

// How busy the neighbourhood of a value is, as one of kClasses: the last
// class for the first line and column, else the summed steps between the
// upper-left, left, upper and upper-right neighbours, in ranges that grow.
constexpr int kClasses = 8;
constexpr int kEdgeClass = kClasses - 1;
constexpr std::array<int, kEdgeClass - 1> kActivityBounds = {0, 2, 5, 10, 20, 40};
// Three steps of a byte at most.
constexpr int kMostActivity = 3 * 255;

// The class of each activity, looked up once a value rather than searched.
constexpr std::array<std::uint8_t, kMostActivity + 1> ContextTable()
{
    std::array<std::uint8_t, kMostActivity + 1> table{};
    for (int activity = 0; activity <= kMostActivity; ++activity) {
        int context = 0;
        while (context < static_cast<int>(kActivityBounds.size()) && kActivityBounds[static_cast<std::size_t>(context)] < activity)
            ++context;
        table[static_cast<std::size_t>(activity)] = static_cast<std::uint8_t>(context);
    }
    return table;
}
constexpr std::array<std::uint8_t, kMostActivity + 1> kContextOfActivity = ContextTable();

// The prediction of a value and the class of its neighbourhood, from the
// values before it in the plane. The first line predicts from the left, the
// first column from above, the first value from 0.
struct Prediction {
    int value;
    int context;
};

class Predictor {
public:
    explicit Predictor(std::int64_t columns) noexcept : columns_(columns) {}

    // The value at index, in the given column (index modulo the columns,
    // which the caller's loop knows without a division).
    Prediction At(const std::uint8_t* plane, std::int64_t index, std::int64_t column) const noexcept
    {
        if (index < columns_)
            return {column == 0 ? 0 : plane[index - 1], kEdgeClass};
        const int up = plane[index - columns_];
        if (column == 0)
            return {up, kEdgeClass};
        const int left = plane[index - 1];
        const int upLeft = plane[index - columns_ - 1];
        const int upRight = column + 1 < columns_ ? plane[index - columns_ + 1] : up;
        return {Median(left, up, upLeft), Context(std::abs(left - upLeft) + std::abs(up - upLeft) + std::abs(upRight - up))};
    }

private:
    // The left or upper neighbour across an edge, else the plane through
    // the three neighbours.
    static int Median(int left, int up, int upLeft) noexcept
    {
        if (upLeft >= std::max(left, up))
            return std::min(left, up);
        if (upLeft <= std::min(left, up))
            return std::max(left, up);
        return left + up - upLeft;
    }

    static int Context(int activity) noexcept { return kContextOfActivity[static_cast<std::size_t>(activity)]; }

    std::int64_t columns_;
};

// What a prediction misses, -128 to 127, as its size class (the exponent,
// in unary) and the bits below its top bit, each bit with a probability
// of its own plane, context and place: 0, -1, 1, -2, … map to 1, 2, 3, 4, …,
// whose exponent is 0 to kMaxExponent.
constexpr int kMaxExponent = 8;
constexpr int kExponents = kMaxExponent + 1;
constexpr int kLargestMapped = kLevels - 1;

class MissModel {
public:
    MissModel()
        : exponent_(ColourPlanes::kPlanes * kClasses * kExponents, range_coding::kEvenChance),
          mantissa_(ColourPlanes::kPlanes * kClasses * kExponents * kExponents, range_coding::kEvenChance)
    {
    }

    void Encode(RangeEncoder& coder, std::size_t plane, int context, int miss)
    {
        const int mapped = (miss >= 0 ? 2 * miss : -2 * miss - 1) + 1;
        const int exponent = std::bit_width(static_cast<unsigned>(mapped)) - 1;
        BitProbability* unary = Exponent(plane, context);
        for (int i = 0; i < exponent; ++i)
            coder.Encode(unary[i], 1);
        if (exponent < kMaxExponent)
            coder.Encode(unary[exponent], 0);
        if (exponent > 0)
            coder.Encode(Mantissa(plane, context, exponent, exponent - 1), (mapped >> (exponent - 1)) & 1);
        if (exponent > 1)
            coder.EncodeDirect(static_cast<std::uint32_t>(mapped), exponent - 1);
    }

    // The miss, or nothing for a value no encoder writes.
    std::optional<int> Decode(RangeDecoder& coder, std::size_t plane, int context, ColourPlanes::Coding coding)
    {
        BitProbability* unary = Exponent(plane, context);
        int exponent = 0;
        while (exponent < kMaxExponent && coder.Decode(unary[exponent]) == 1)
            ++exponent;
        int mapped = 1;
        if (coding == ColourPlanes::Coding::EveryValue) {
            for (int bit = exponent - 1; bit >= 0; --bit)
                mapped = 2 * mapped + coder.Decode(Mantissa(plane, context, exponent, bit));
        } else if (exponent > 0) {
            mapped = 2 * mapped + coder.Decode(Mantissa(plane, context, exponent, exponent - 1));
            const int rest = exponent - 1;
            mapped = static_cast<int>((static_cast<std::uint32_t>(mapped) << rest) | coder.DecodeDirect(rest));
        }
        const int zigzag = mapped - 1;
        if (zigzag > kLargestMapped)
            return std::nullopt;
        return zigzag % 2 == 0 ? zigzag / 2 : -(zigzag + 1) / 2;
    }

private:
    BitProbability* Exponent(std::size_t plane, int context)
    {
        return &exponent_[(plane * kClasses + static_cast<std::size_t>(context)) * kExponents];
    }

    // The top bit below the leading one depends on the context; the bits
    // below it hardly do, and share their probabilities so they learn fast.
    BitProbability& Mantissa(std::size_t plane, int context, int exponent, int bit)
    {
        const std::size_t shared = bit == exponent - 1 ? static_cast<std::size_t>(context) : 0;
        return mantissa_[((plane * kClasses + shared) * kExponents + static_cast<std::size_t>(exponent)) * kExponents +
                         static_cast<std::size_t>(bit)];
    }

    std::vector<BitProbability> exponent_;
    std::vector<BitProbability> mantissa_;
};

// A plane's values as a signed miss: the byte difference taken as -128 to 127.
int Miss(int value, int predicted) noexcept
{
    return static_cast<std::int8_t>(Wrap(value - predicted));
}

// Whether each cell is predicted in all its channels, coded cell by cell
// before the planes, with a probability by whether its left and upper
// neighbours were (a cell outside the grid counts as not). In the flat
// parts of a picture one coded bit then stands for the six the planes
// would take.
class PredictedCellModel {
public:
    explicit PredictedCellModel(std::int64_t columns) : columns_(columns) { chances_.fill(range_coding::kEvenChance); }

    void Encode(RangeEncoder& coder, const std::uint8_t* predicted, std::int64_t cell)
    {
        coder.Encode(Chance(predicted, cell), predicted[cell]);
    }
    void Decode(RangeDecoder& coder, std::uint8_t* predicted, std::int64_t cell)
    {
        predicted[cell] = static_cast<std::uint8_t>(coder.Decode(Chance(predicted, cell)));
    }

private:
    static constexpr std::size_t kNeighbourhoods = 4; // left and upper, each predicted or not

    BitProbability& Chance(const std::uint8_t* predicted, std::int64_t cell)
    {
        const std::size_t left = cell % columns_ != 0 ? predicted[cell - 1] : 0;
        const std::size_t up = cell >= columns_ ? predicted[cell - columns_] : 0;
        return chances_[2 * up + left];
    }

    std::int64_t columns_;
    std::array<BitProbability, kNeighbourhoods> chances_{};
};

// Marks the cells all of whose channels are as predicted. A cell with the
// colours of its left, upper and upper-left neighbours is, in every plane
// (the median of three equal values is that value); that is most cells of
// a flat part, and is told without predicting its six channels.
std::vector<std::uint8_t> PredictedCells(const ColourGrid& grid, const std::uint8_t* planes)
{
    const std::size_t cells = grid.cells.size();
    const auto columns = static_cast<std::size_t>(grid.columns);
    const Predictor predictor(grid.columns);
    std::vector<std::uint8_t> predicted(cells, 0);
    std::int64_t column = 0;
    for (std::size_t i = 0; i < cells; ++i, column = column + 1 == grid.columns ? 0 : column + 1) {
        const CellColours& cell = grid.cells[i];
        if (i >= columns && column > 0 && cell == grid.cells[i - 1] && cell == grid.cells[i - columns] &&
            cell == grid.cells[i - columns - 1]) {
            predicted[i] = 1;
            continue;
        }
        bool all = true;
        for (std::size_t p = 0; p < ColourPlanes::kPlanes && all; ++p) {
            const std::uint8_t* plane = planes + p * cells;
            all = plane[i] == predictor.At(plane, static_cast<std::int64_t>(i), column).value;
        }
        predicted[i] = static_cast<std::uint8_t>(all);
    }
    return predicted;
}

} // namespace

ColourPlanes::Coded ColourPlanes::Encode(const ColourGrid& grid)
{
    const std::size_t cells = grid.cells.size();
    std::vector<std::uint8_t> planes(kPlanes * cells);
    for (std::size_t i = 0; i < cells; ++i) {
        const Channels channels = ToChannels(grid.cells[i]);
        for (std::size_t p = 0; p < kPlanes; ++p)
            planes[p * cells + i] = channels[p];
    }
    const std::vector<std::uint8_t> predicted = PredictedCells(grid, planes.data());
    RangeEncoder coder;
    PredictedCellModel cellModel(grid.columns);
    for (std::size_t i = 0; i < cells; ++i)
        cellModel.Encode(coder, predicted.data(), static_cast<std::int64_t>(i));
    const Predictor predictor(grid.columns);
    MissModel model;
    for (std::size_t p = 0; p < kPlanes; ++p) {
        const std::uint8_t* plane = planes.data() + p * cells;
        std::int64_t column = 0;
        for (std::size_t i = 0; i < cells; ++i, column = column + 1 == grid.columns ? 0 : column + 1) {
            if (predicted[i] != 0)
                continue;
            const Prediction prediction = predictor.At(plane, static_cast<std::int64_t>(i), column);
            model.Encode(coder, p, prediction.context, Miss(plane[i], prediction.value));
        }
    }
    const std::string_view values(reinterpret_cast<const char*>(planes.data()), planes.size());
    return {coder.Finish(), Fnv1a64(values)};
}

std::optional<std::vector<CellColours>> ColourPlanes::Decode(std::string_view bytes, std::uint64_t planesHash,
                                                              std::int64_t lines, std::int64_t columns, Coding coding)
{
    const std::size_t cells = static_cast<std::size_t>(lines * columns);
    std::vector<std::uint8_t> planes(kPlanes * cells);
    RangeDecoder coder(bytes);
    // Without the cells' marks every cell's misses are coded.
    std::vector<std::uint8_t> predicted(cells, 0);
    if (coding == Coding::PredictedCells) {
        PredictedCellModel cellModel(columns);
        for (std::size_t i = 0; i < cells; ++i)
            cellModel.Decode(coder, predicted.data(), static_cast<std::int64_t>(i));
    }
    const Predictor predictor(columns);
    MissModel model;
    for (std::size_t p = 0; p < kPlanes; ++p) {
        std::uint8_t* plane = planes.data() + p * cells;
        std::int64_t column = 0;
        for (std::size_t i = 0; i < cells; ++i, column = column + 1 == columns ? 0 : column + 1) {
            const Prediction prediction = predictor.At(plane, static_cast<std::int64_t>(i), column);
            if (predicted[i] != 0) {
                plane[i] = static_cast<std::uint8_t>(prediction.value);
                continue;
            }
            const std::optional<int> miss = model.Decode(coder, p, prediction.context, coding);
            if (!miss)
                return std::nullopt;
            plane[i] = Wrap(prediction.value + *miss);
        }
    }
    const std::string_view values(reinterpret_cast<const char*>(planes.data()), planes.size());
    if (!coder.Whole() || Fnv1a64(values) != planesHash)
        return std::nullopt;
    std::vector<CellColours> result(cells);
    for (std::size_t i = 0; i < cells; ++i) {
        Channels channels{};
        for (std::size_t p = 0; p < kPlanes; ++p)
            channels[p] = planes[p * cells + i];
        result[i] = FromChannels(channels);
    }
    return result;
}

} // namespace glim
