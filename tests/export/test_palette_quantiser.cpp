// A colour picture as 256 colours at most: few colours stay exact, a large
// area keeps its colour among many, every pixel takes its nearest entry,
// and the error on a smooth picture of many colours stays small.
#include "export/PaletteQuantiser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

using glim::PaletteQuantiser;

constexpr std::uint32_t kOpaque = 0xFF000000;

int Channel(std::uint32_t rgb, int c)
{
    return static_cast<int>((rgb >> (8 * c)) & 0xFF);
}

int SquaredDistance(std::uint32_t a, std::uint32_t b)
{
    int sum = 0;
    for (int c = 0; c < 3; ++c)
        sum += (Channel(a, c) - Channel(b, c)) * (Channel(a, c) - Channel(b, c));
    return sum;
}

// Pixels of the given colours, each repeated `run` times in turn: cells of
// ink and paper come as runs.
std::vector<std::uint32_t> Runs(const std::vector<std::uint32_t>& colours, int run)
{
    std::vector<std::uint32_t> pixels;
    for (const std::uint32_t colour : colours)
        pixels.insert(pixels.end(), static_cast<std::size_t>(run), kOpaque | colour);
    return pixels;
}

// n colours spread over the whole cube.
std::vector<std::uint32_t> Spread(int n)
{
    std::vector<std::uint32_t> colours;
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::uint32_t>(i);
        colours.push_back(((k * 37) % 256) << 16 | ((k * 101) % 256) << 8 | (k * 211) % 256);
    }
    return colours;
}

struct QuantiseCase {
    const char* name;
    std::vector<std::uint32_t> pixels;
    bool exact;          // every pixel comes back as it was
    double meanDistance; // else: mean RGB distance a pixel may be off
};

void PrintTo(const QuantiseCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<std::uint32_t> Gradient()
{
    std::vector<std::uint32_t> pixels;
    for (std::uint32_t y = 0; y < 64; ++y)
        for (std::uint32_t x = 0; x < 256; ++x)
            pixels.push_back(kOpaque | x << 16 | (y * 4) << 8 | ((x + y) / 2));
    return pixels;
}

// A large area of one colour among thousands of single pixels: the area's
// colour must be an entry of its own.
std::vector<std::uint32_t> AreaAmongMany()
{
    std::vector<std::uint32_t> pixels = Runs(Spread(4000), 1);
    pixels.insert(pixels.end(), 40000, kOpaque | 0x5A7F33);
    return pixels;
}

const QuantiseCase kCases[] = {
    {"OneColour", Runs({0x123456}, 10), true, 0},
    {"TwoColoursAsACellsInkAndPaper", Runs({0xFFFFFF, 0x000000, 0xFFFFFF}, 5), true, 0},
    {"ExactlyAPaletteFull", Runs(Spread(256), 3), true, 0},
    {"OneMoreThanAPaletteFull", Runs(Spread(257), 3), false, 8},
    // 256 entries over a plane of 256 x 252 levels leave squares of about
    // 16 levels a side: the mean distance to a square's middle is about 6.1.
    {"SmoothGradient", Gradient(), false, 7},
    {"AreaAmongMany", AreaAmongMany(), false, 6},
};

class Quantise : public testing::TestWithParam<QuantiseCase> {};

TEST_P(Quantise, EachPixelTakesItsNearestEntryWithinTheError)
{
    const std::vector<std::uint32_t>& pixels = GetParam().pixels;
    PaletteQuantiser quantiser;
    const PaletteQuantiser::Picture& picture = quantiser.Quantise(pixels.data(), pixels.size());
    ASSERT_EQ(picture.indices.size(), pixels.size());
    ASSERT_GE(picture.used, 1u);
    ASSERT_LE(picture.used, PaletteQuantiser::kEntries);
    for (const std::uint32_t entry : picture.palette)
        ASSERT_EQ(entry & kOpaque, kOpaque) << "an entry with alpha would read as transparent";
    double distance = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint8_t index = picture.indices[i];
        ASSERT_LT(index, picture.used) << "pixel " << i;
        const int own = SquaredDistance(pixels[i], picture.palette[index]);
        for (std::size_t e = 0; e < picture.used; ++e)
            ASSERT_LE(own, SquaredDistance(pixels[i], picture.palette[e])) << "pixel " << i << ", entry " << e;
        if (GetParam().exact) {
            ASSERT_EQ(picture.palette[index], pixels[i]) << "pixel " << i;
        }
        distance += std::sqrt(static_cast<double>(own));
    }
    EXPECT_LE(distance / static_cast<double>(pixels.size()), GetParam().meanDistance);
}

INSTANTIATE_TEST_SUITE_P(Export, Quantise, testing::ValuesIn(kCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(Quantise, ALargeAreaKeepsItsColourExactly)
{
    const std::vector<std::uint32_t> pixels = AreaAmongMany();
    PaletteQuantiser quantiser;
    const PaletteQuantiser::Picture& picture = quantiser.Quantise(pixels.data(), pixels.size());
    EXPECT_EQ(picture.palette[picture.indices.back()], kOpaque | 0x5A7F33);
}

TEST(Quantise, EachPictureHasAPaletteOfItsOwn)
{
    PaletteQuantiser quantiser;
    const std::vector<std::uint32_t> first = Runs({0x102030, 0xF0E0D0}, 4);
    const std::vector<std::uint32_t> second = Runs({0x0000FF, 0x00FF00, 0xFF0000}, 4);
    const std::set<std::uint32_t> firstColours(first.begin(), first.end());
    quantiser.Quantise(first.data(), first.size());
    const PaletteQuantiser::Picture& picture = quantiser.Quantise(second.data(), second.size());
    ASSERT_EQ(picture.used, 3u);
    for (std::size_t i = 0; i < second.size(); ++i)
        EXPECT_EQ(picture.palette[picture.indices[i]], second[i]);
    for (std::size_t e = 0; e < picture.used; ++e)
        EXPECT_EQ(firstColours.count(picture.palette[e]), 0u) << "entry " << e << " left from the picture before";
}

} // namespace
