// The planes a video encoder takes, made from drawn pixels: textbook BT.601
// studio-range values, chroma as the mean of each 2 x 2 block, odd edges
// paired with themselves, and nothing written outside the planes.
#include "media/Yuv420Planes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using glim::media::ToYuv420;
using glim::media::Yuv420Planes;

constexpr std::uint8_t kUntouched = 0xA5;

struct Planes {
    Planes(int width, int height)
        : w(width), h(height), cw((width + 1) / 2), ch((height + 1) / 2),
          // one spare byte a row and a spare row show a write outside
          y(static_cast<std::size_t>(w + 1) * (h + 1), kUntouched), u(static_cast<std::size_t>(cw + 1) * (ch + 1), kUntouched),
          v(static_cast<std::size_t>(cw + 1) * (ch + 1), kUntouched)
    {
    }
    Yuv420Planes View() { return {y.data(), w + 1, u.data(), cw + 1, v.data(), cw + 1}; }
    int Y(int col, int row) const { return y[static_cast<std::size_t>(row) * (w + 1) + col]; }
    int U(int col, int row) const { return u[static_cast<std::size_t>(row) * (cw + 1) + col]; }
    int V(int col, int row) const { return v[static_cast<std::size_t>(row) * (cw + 1) + col]; }
    int w, h, cw, ch;
    std::vector<std::uint8_t> y, u, v;
};

struct Colour {
    const char* name;
    std::uint32_t pixel;
    int y, u, v; // BT.601, studio range, as tables of it give them
};

TEST(Yuv420Planes, FlatColoursTakeTheirTextbookValues)
{
    const std::array<Colour, 8> colours{{{"black", 0xFF000000, 16, 128, 128},
                                         {"white", 0xFFFFFFFF, 235, 128, 128},
                                         {"red", 0xFFFF0000, 81, 90, 240},
                                         {"green", 0xFF00FF00, 145, 54, 34},
                                         {"blue", 0xFF0000FF, 41, 240, 110},
                                         {"yellow", 0xFFFFFF00, 210, 16, 146},
                                         {"mid grey", 0xFF808080, 126, 128, 128},
                                         {"no alpha", 0x00FFFFFF, 235, 128, 128}}};
    for (const Colour& colour : colours) {
        SCOPED_TRACE(colour.name);
        const std::vector<std::uint32_t> pixels(4 * 2, colour.pixel);
        Planes planes(4, 2);
        ToYuv420(pixels.data(), 4, 2, planes.View());
        for (int x = 0; x < 4; ++x)
            EXPECT_NEAR(planes.Y(x, 1), colour.y, 1);
        EXPECT_NEAR(planes.U(1, 0), colour.u, 1);
        EXPECT_NEAR(planes.V(1, 0), colour.v, 1);
    }
}

// Text is sharp: each luma sample is its own pixel's, and a 2 x 2 block of
// red and blue pixels gives the chroma of their mean, not of one of them.
TEST(Yuv420Planes, LumaIsPerPixelAndChromaTheMeanOfItsBlock)
{
    const std::vector<std::uint32_t> pixels{0xFFFF0000, 0xFF0000FF, 0xFF000000, 0xFFFFFFFF,
                                            0xFF0000FF, 0xFFFF0000, 0xFF000000, 0xFFFFFFFF};
    Planes planes(4, 2);
    ToYuv420(pixels.data(), 4, 2, planes.View());
    EXPECT_EQ(planes.Y(0, 0), 81);
    EXPECT_EQ(planes.Y(1, 0), 41);
    EXPECT_EQ(planes.Y(2, 1), 16);
    EXPECT_EQ(planes.Y(3, 1), 235);
    // purple (127.5, 0, 127.5): U and V halfway between red's and blue's
    EXPECT_NEAR(planes.U(0, 0), (90 + 240) / 2, 1);
    EXPECT_NEAR(planes.V(0, 0), (240 + 110) / 2, 1);
    // black beside white: grey, no colour
    EXPECT_EQ(planes.U(1, 0), 128);
    EXPECT_EQ(planes.V(1, 0), 128);
}

TEST(Yuv420Planes, OddSidesPairTheLastColumnAndRowWithThemselves)
{
    constexpr int kWidth = 3;
    constexpr int kHeight = 3;
    std::vector<std::uint32_t> pixels(kWidth * kHeight, 0xFF000000);
    pixels[2] = pixels[5] = 0xFFFF0000; // the last column red above
    pixels[8] = 0xFF0000FF;             // the last pixel blue
    Planes planes(kWidth, kHeight);
    ToYuv420(pixels.data(), kWidth, kHeight, planes.View());
    EXPECT_EQ(planes.Y(2, 2), 41);
    EXPECT_NEAR(planes.V(1, 0), 240, 1); // red alone, not mixed with what lies past the edge
    EXPECT_NEAR(planes.U(1, 1), 240, 1); // blue alone
    EXPECT_EQ(planes.U(0, 1), 128);
    for (int row = 0; row <= kHeight; ++row)
        EXPECT_EQ(planes.Y(kWidth, row), kUntouched) << "row " << row;
    for (int col = 0; col <= kWidth; ++col)
        EXPECT_EQ(planes.Y(col, kHeight), kUntouched) << "column " << col;
    for (int i = 0; i <= planes.cw; ++i) {
        EXPECT_EQ(planes.U(i, planes.ch), kUntouched);
        EXPECT_EQ(planes.V(planes.cw, i), kUntouched);
    }
}

// Wide enough for the vector steps, with a tail they leave to the plain
// code: every sample within one level of BT.601 worked out in doubles.
TEST(Yuv420Planes, EverySampleOfARandomPictureIsWithinALevelOfTheFormula)
{
    constexpr int kWidth = 67;
    constexpr int kHeight = 9;
    std::mt19937 random(7);
    std::vector<std::uint32_t> pixels(kWidth * kHeight);
    for (std::uint32_t& pixel : pixels)
        pixel = static_cast<std::uint32_t>(random());
    Planes planes(kWidth, kHeight);
    ToYuv420(pixels.data(), kWidth, kHeight, planes.View());
    const auto channel = [&](int x, int y, int shift) {
        return static_cast<double>((pixels[static_cast<std::size_t>(y) * kWidth + x] >> shift) & 0xFF);
    };
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double r = channel(x, y, 16), g = channel(x, y, 8), b = channel(x, y, 0);
            EXPECT_NEAR(planes.Y(x, y), 16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255, 1.0) << x << "," << y;
        }
    for (int cy = 0; cy < planes.ch; ++cy)
        for (int cx = 0; cx < planes.cw; ++cx) {
            double r = 0, g = 0, b = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const int x = std::min(2 * cx + dx, kWidth - 1), y = std::min(2 * cy + dy, kHeight - 1);
                    r += channel(x, y, 16) / 4, g += channel(x, y, 8) / 4, b += channel(x, y, 0) / 4;
                }
            EXPECT_NEAR(planes.U(cx, cy), 128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255, 1.0) << cx << "," << cy;
            EXPECT_NEAR(planes.V(cx, cy), 128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255, 1.0) << cx << "," << cy;
        }
}

// Pictures drawn in the pen's two colours take the quick way, grey or not,
// with the same bytes; a third colour anywhere sends them the general way.
TEST(Yuv420Planes, TwoColourPicturesGiveTheSameBytesAndAThirdColourIsRefused)
{
    struct Case {
        const char* name;
        std::array<std::uint32_t, 2> colours;
        bool third;
    };
    const Case cases[] = {{"black on white", {0xFFFFFFFF, 0xFF000000}, false},
                          {"greys", {0xFF404040, 0xFFC0C0C0}, false},
                          {"red on yellow", {0xFFFFFF00, 0xFFFF0000}, false},
                          {"a third colour in the last row", {0xFFFFFFFF, 0xFF000000}, true}};
    constexpr int kWidth = 37;
    constexpr int kHeight = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(3);
        std::vector<std::uint32_t> pixels(kWidth * kHeight);
        for (std::uint32_t& pixel : pixels)
            pixel = c.colours[random() % 2];
        if (c.third)
            pixels.back() = 0xFF123456;
        Planes quick(kWidth, kHeight);
        Planes general(kWidth, kHeight);
        const bool took = glim::media::TwoColoursToYuv420(pixels.data(), kWidth, kHeight, c.colours, quick.View());
        ToYuv420(pixels.data(), kWidth, kHeight, general.View());
        EXPECT_EQ(took, !c.third);
        if (took) {
            EXPECT_EQ(quick.y, general.y);
            EXPECT_EQ(quick.u, general.u);
            EXPECT_EQ(quick.v, general.v);
        }
    }
}

} // namespace
