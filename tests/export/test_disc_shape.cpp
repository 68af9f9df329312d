// The shape a picture keeps through text art: a white disc on black,
// converted at every quality as the window converts, then drawn as the
// window's default display draws it (actual size and fitted) and as the
// export draws it (the pictures, and GIF, MP4 and WebM decoded back). The
// disc's width over height is measured on the drawn pixels and must be what
// the cell and the text's layout make of a circle; at the default quality
// it must stay round. The figures are printed.
#include "base/UniqueFd.h"
#include "converter/TAsciiArt.h"
#include "display/Cp437Face.h"
#include "display/FrameRaster.h"
#include "display/InstalledFaces.h"
#include "export/PixelWriter.h"
#include "frames/FrameLines.h"
#include "media/VideoEncoder.h"
#include "support/BmpWriter.h"
#include "support/FfmpegFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>

namespace {

using glim::media::VideoCodec;

// A multiple of every quality's rows per line, so that the text's lines
// cover the picture exactly and the layout can be read off the text.
constexpr int kPictureSide = 630;
constexpr double kDiscShare = 0.8; // of the picture's side
constexpr unsigned kWhiteSum = 765;
constexpr int kDefaultQuality = 3;
constexpr double kRoundLow = 0.94;
constexpr double kRoundHigh = 1.06;
// How far a measured ratio may be from the expected one: the disc's edge
// falls inside a cell, so each side is known to about one cell of ~50.
constexpr double kTolerance = 0.03;
// Fitted into an area smaller than every quality's text, so it shrinks.
constexpr int kFitWidth = 400;
constexpr int kFitHeight = 300;
constexpr int kMinContrast = 40;
constexpr int kBlurShare = 50;

struct Grey {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // 0 ink .. 255 paper
    int At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

Grey FromRaster(const std::uint32_t* pixels, int width, int height)
{
    Grey g{width, height, {}};
    g.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < g.pixels.size(); ++i) {
        const std::uint32_t p = pixels[i];
        g.pixels[i] = static_cast<std::uint8_t>((((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3);
    }
    return g;
}

// The mean of every box of boxW x boxH pixels (cut at the borders), from a
// summed-area table.
std::vector<double> Blurred(const Grey& g, int boxW, int boxH)
{
    const auto w = static_cast<std::size_t>(g.width), h = static_cast<std::size_t>(g.height);
    std::vector<std::int64_t> sum((w + 1) * (h + 1), 0);
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x)
            sum[(y + 1) * (w + 1) + x + 1] = g.pixels[y * w + x] + sum[y * (w + 1) + x + 1] + sum[(y + 1) * (w + 1) + x] -
                                             sum[y * (w + 1) + x];
    std::vector<double> out(w * h);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const auto x0 = static_cast<std::size_t>(std::max(0, x - boxW / 2));
            const auto x1 = static_cast<std::size_t>(std::min(g.width, x - boxW / 2 + boxW));
            const auto y0 = static_cast<std::size_t>(std::max(0, y - boxH / 2));
            const auto y1 = static_cast<std::size_t>(std::min(g.height, y - boxH / 2 + boxH));
            const std::int64_t s = sum[y1 * (w + 1) + x1] - sum[y0 * (w + 1) + x1] - sum[y1 * (w + 1) + x0] + sum[y0 * (w + 1) + x0];
            out[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)] = double(s) / double((x1 - x0) * (y1 - y0));
        }
    return out;
}

// The disc's width over height: the light region around the centre of the
// picture blurred over two cells each way (so characters become tones), and
// over a fiftieth of the picture at least (so a shrunken view's moire does
// too), cut halfway between the disc's tone and the ground's.
double DiscAspect(const Grey& g, double cellW, double cellH)
{
    const int least = std::min(g.width, g.height) / kBlurShare;
    const std::vector<double> tone = Blurred(g, std::max(least, static_cast<int>(std::lround(2 * cellW))),
                                             std::max(least, static_cast<int>(std::lround(2 * cellH))));
    const auto at = [&](int x, int y) { return tone[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width) + static_cast<std::size_t>(x)]; };
    const double disc = at(g.width / 2, g.height / 2);
    const double ground = at(g.width / 25, g.height / 2); // left of the disc
    EXPECT_GT(disc - ground, kMinContrast) << "the disc must be lighter than the ground";
    const double cut = (disc + ground) / 2;
    std::vector<std::uint8_t> seen(tone.size(), 0);
    std::deque<std::pair<int, int>> todo{{g.width / 2, g.height / 2}};
    int left = g.width, right = -1, top = g.height, bottom = -1;
    while (!todo.empty()) {
        const auto [x, y] = todo.front();
        todo.pop_front();
        if (x < 0 || y < 0 || x >= g.width || y >= g.height)
            continue;
        const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width) + static_cast<std::size_t>(x);
        if (seen[i] != 0 || tone[i] <= cut)
            continue;
        seen[i] = 1;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    EXPECT_TRUE(left > 0 && top > 0 && right < g.width - 1 && bottom < g.height - 1)
        << "the disc reached the border: " << left << ".." << right << " x " << top << ".." << bottom << " of "
        << g.width << " x " << g.height << ", tones " << disc << " and " << ground;
    return double(right - left + 1) / double(bottom - top + 1);
}

std::string DiscText(int quality)
{
    const double centre = kPictureSide / 2.0, radius = kDiscShare * kPictureSide / 2;
    std::vector<std::vector<unsigned>> sums(kPictureSide, std::vector<unsigned>(kPictureSide, 0));
    for (int y = 0; y < kPictureSide; ++y)
        for (int x = 0; x < kPictureSide; ++x)
            if (std::hypot(x + 0.5 - centre, y + 0.5 - centre) <= radius)
                sums[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = kWhiteSum;
    const std::string bmp = glimtest::MakeBmp24FromSums(sums);
    glim::TAsciiArt art;
    art.Bitmap().LoadFromMemory(reinterpret_cast<const std::uint8_t*>(bmp.data()), bmp.size());
    art.SetResolution(static_cast<std::uint8_t>(quality)); // as the window converts
    art.SetFixDistortion(true);
    art.SetCalcMedian(true);
    art.Convert();
    return art.Text();
}

const glim::Cp437Face& DefaultFace()
{
    static const glim::Cp437Face face = glim::Cp437Face::Load(glim::kInstalledFaces.front().path);
    return face;
}

// The picture encoded alone and decoded back by the ffmpeg command.
Grey ThroughVideo(const glimtest::TempDir& dir, VideoCodec codec, const char* name, const std::vector<std::uint32_t>& picture,
                  glim::PixelSize size)
{
    const std::string file = dir.File(name);
    {
        const glim::UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        const glim::RasterStyle style;
        glim::media::VideoEncoder encoder(fd.Get(), {.codec = codec, .width = size.width, .height = size.height,
                                                     .intervalMs = 50, .twoColours = {style.paper, style.ink}});
        encoder.AddPicture(picture.data());
        encoder.Finish();
    }
    const std::string grey = dir.File(std::string(name) + ".gray");
    glimtest::RunFfmpeg({"-i", file, "-f", "rawvideo", "-pix_fmt", "gray", grey});
    const std::string bytes = glimtest::TempDir::Read(grey);
    EXPECT_EQ(bytes.size(), static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height)) << name;
    return {size.width, size.height, {bytes.begin(), bytes.end()}};
}

class DiscShape : public testing::TestWithParam<int> {};

TEST_P(DiscShape, StaysWhatTheCellAndTheLayoutMakeOfACircle)
{
    const int quality = GetParam();
    const glim::Cp437Face& face = DefaultFace();
    const std::string text = DiscText(quality);
    const auto lines = glim::SplitFrameLines(text);
    const glim::CellExtent cells = glim::FrameRaster::Measure(lines);
    // A character covers `quality` pixels across and the picture's rows
    // shared among the text's lines (the first line of a frame is empty).
    const double rowsPerLine = double(kPictureSide) / double(cells.rows - 1);
    const double expected = (face.CellWidth() / double(quality)) / (face.CellHeight() / rowsPerLine);

    struct Measured {
        const char* output;
        double aspect;
    };
    std::vector<Measured> measured;
    const glim::RasterStyle style; // the window's default: black on white
    glim::FrameRaster raster;
    const glim::PixelSize actual = glim::PixelWriter::CanvasPixels(face, cells, 1);
    raster.Draw(face, lines, style, 1, 0, 0, actual.width, actual.height);
    measured.push_back({"window", DiscAspect(FromRaster(raster.Pixels(), actual.width, actual.height),
                                             face.CellWidth(), face.CellHeight())});

    const double scale = std::min({1.0, double(kFitWidth) / actual.width, double(kFitHeight) / actual.height});
    raster.DrawFit(face, lines, style, static_cast<int>(actual.width * scale), static_cast<int>(actual.height * scale));
    measured.push_back({"fitted", DiscAspect(FromRaster(raster.Pixels(), raster.Width(), raster.Height()),
                                             face.CellWidth() * scale, face.CellHeight() * scale)});

    const glimtest::TempDir dir;
    for (const auto& [codec, name] : {std::pair{VideoCodec::Gif, "gif"}, {VideoCodec::H264, "mp4"}, {VideoCodec::Vp9, "webm"}}) {
        const glim::PixelSize size = {glim::media::CodedSide(codec, actual.width), glim::media::CodedSide(codec, actual.height)};
        std::vector<std::uint32_t> picture;
        glim::PixelWriter writer(face, size, 1, style,
                                 {.Add = [&](const std::uint32_t* p) { picture.assign(p, p + std::size_t(size.width) * std::size_t(size.height)); },
                                  .Finish = [] {}});
        writer.AddFrame(text, nullptr);
        writer.Finish();
        if (codec == VideoCodec::Gif)
            measured.push_back({"pictures", DiscAspect(FromRaster(picture.data(), size.width, size.height),
                                                       face.CellWidth(), face.CellHeight())});
        measured.push_back({name, DiscAspect(ThroughVideo(dir, codec, name, picture, size), face.CellWidth(),
                                             face.CellHeight())});
    }

    std::ostringstream row;
    row << std::fixed << std::setprecision(3) << "quality " << quality << " (" << cells.columns << " x " << cells.rows - 1
        << " characters): expected " << expected;
    for (const Measured& m : measured)
        row << ", " << m.output << " " << m.aspect;
    std::cout << row.str() << "\n";
    for (const Measured& m : measured) {
        EXPECT_NEAR(m.aspect / expected, 1.0, kTolerance) << m.output;
        if (quality == kDefaultQuality) {
            EXPECT_GE(m.aspect, kRoundLow) << m.output;
            EXPECT_LE(m.aspect, kRoundHigh) << m.output;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Export, DiscShape, testing::Range(1, 7), [](const auto& tc) {
    return "Quality" + std::to_string(tc.param);
});

} // namespace
