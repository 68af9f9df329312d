// convert --cell-aspect, run as a separate program: a white disc on black,
// converted for cells twice as tall as wide, is as wide as it is high when
// each character is drawn in a cell 1 unit wide and 2 units tall; without
// the option it keeps the window's layout, made for cells of about 5:3,
// and looks squeezed in such a cell. Colour to standard output is for a
// terminal, laid out for its cells: their shape where it tells its size in
// pixels, else 2:1.
#include "cli/ConvertOptions.h"
#include "converter/TAsciiArt.h"
#include "support/BmpWriter.h"
#include "support/FfmpegFiles.h"
#include "support/ProcessRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using glimtest::ProcessResult;
using glimtest::TempDir;

constexpr int kSide = 300;   // the picture, square
constexpr int kCentre = 150;
constexpr int kRadius = 120; // 240 pixels across: 80 characters at quality 3
constexpr unsigned kWhiteSum = 765;
// A terminal's cell: 1 unit wide, 2 tall.
constexpr double kCellWidth = 1;
constexpr double kCellHeight = 2;
// A character brighter than the middle of the ramp ('+') belongs to the
// disc.
constexpr std::string_view kRamp = glim::TAsciiArt::ShadeRamp;
constexpr std::size_t kMiddleShade = kRamp.size() / 2;

ProcessResult Convert(std::vector<std::string> args)
{
    args.insert(args.begin(), {GLIM_CLI_PATH, "convert"});
    return glimtest::RunProcess(args);
}

std::string DiscBmp()
{
    std::vector<std::vector<unsigned>> sums(kSide, std::vector<unsigned>(kSide, 0));
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if ((x - kCentre) * (x - kCentre) + (y - kCentre) * (y - kCentre) < kRadius * kRadius)
                sums[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = kWhiteSum;
    return glimtest::MakeBmp24FromSums(sums);
}

// The same disc as a video frame, in 4:2:0 YUV: the frames' own path,
// which converts only the rows the lines read.
std::string DiscClip(const TempDir& dir)
{
    const std::string side = std::to_string(kSide);
    const std::string inside = "lt(hypot(X-" + std::to_string(kCentre) + ",Y-" + std::to_string(kCentre) + ")," +
                               std::to_string(kRadius) + ")";
    glimtest::RunFfmpeg({"-f", "lavfi", "-i", "color=c=black:s=" + side + "x" + side + ":r=10", "-vf",
                         "format=yuv420p,geq=lum='if(" + inside + ",235,16)':cb=128:cr=128", "-frames:v", "2",
                         "-pix_fmt", "yuv420p", dir.File("disc.mp4")});
    return dir.File("disc.mp4");
}

// The frame's text of what was sent: without colour codes (ESC [ ... m),
// each line begun by its line break where colour ended it.
std::string FrameText(const std::string& sent)
{
    std::string text;
    for (std::size_t at = 0; at < sent.size(); ++at) {
        if (sent[at] == '\x1b')
            at = sent.find('m', at);
        else
            text += sent[at];
    }
    if (!text.starts_with("\r\n") && text.ends_with("\r\n"))
        text = "\r\n" + text.substr(0, text.size() - 2);
    return text;
}

// Width over height of the disc's bounding box, its text drawn in the cells.
double DiscRatio(const std::string& sent)
{
    const std::string text = FrameText(sent);
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        start += 2; // CR LF
        const std::size_t end = std::min(text.find("\r\n", start), text.size());
        lines.push_back(std::string_view(text).substr(start, end - start));
        start = end;
    }
    std::size_t left = std::string::npos, right = 0, top = std::string::npos, bottom = 0;
    for (std::size_t line = 0; line < lines.size(); ++line)
        for (std::size_t column = 0; column < lines[line].size(); ++column)
            if (kRamp.find(lines[line][column]) > kMiddleShade) {
                left = std::min(left, column);
                right = std::max(right, column);
                top = std::min(top, line);
                bottom = std::max(bottom, line);
            }
    if (left == std::string::npos)
        return 0;
    return (static_cast<double>(right - left + 1) * kCellWidth) / (static_cast<double>(bottom - top + 1) * kCellHeight);
}

TEST(ConvertCellAspect, ADiscForTwoToOneCellsIsRoundInThem)
{
    const TempDir dir;
    const std::string bmp = dir.Write("disc.bmp", DiscBmp());
    const std::string clip = DiscClip(dir);
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string frame; // the frame file the run writes, or "" for standard output
        double lowest;
        double highest;
    };
    const Case cases[] = {
        {"a picture to standard output", {"--stdout", "--cell-aspect", "2:1", bmp}, "", 0.95, 1.05},
        {"a picture in colour to standard output", {"--stdout", "--colour", "full", bmp}, "", 0.95, 1.05},
        {"a BMP file's run", {"--cell-aspect", "2:1", "--out", dir.File("bmp"), bmp}, "bmp/1.frm", 0.95, 1.05},
        {"a video's run", {"--cell-aspect=2:1", "--out", dir.File("video"), clip}, "video/2.frm", 0.95, 1.05},
        // The window's layout: 5 rows a line where 6 keep the shape.
        {"the window's layout", {"--stdout", bmp}, "", 0.80, 0.87},
        {"the window's layout for a video", {"--out", dir.File("plain"), clip}, "plain/2.frm", 0.80, 0.87},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProcessResult r = Convert(c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string text = c.frame.empty() ? r.out : TempDir::Read(dir.Path() / c.frame);
        const double ratio = DiscRatio(text);
        std::cout << "disc width / height in 1:2 cells, " << c.what << ": " << ratio << '\n';
        EXPECT_GE(ratio, c.lowest);
        EXPECT_LE(ratio, c.highest);
    }
}

// The rows a line of --stdout stands for, by the options and the screen it
// shows on: colour codes are for a terminal, so colour is laid out for the
// terminal's cells (their shape where it tells its size in pixels) unless
// an option lays it out, or the resolution is too wide for them.
TEST(ConvertCellAspect, StandardOutputInColourIsLaidOutForTheTerminalItShowsOn)
{
    const std::optional<glimcli::TerminalSize> pipe;
    const glimcli::TerminalSize noPixels{24, 80};
    const glimcli::TerminalSize threeToOne{24, 80, 24 * 24, 80 * 8}; // cells 8 wide, 24 tall
    const glimcli::TerminalSize fourToOne{24, 80, 24 * 32, 80 * 8};
    struct Case {
        glimcli::Args args;
        std::optional<glimcli::TerminalSize> screen;
        std::optional<std::int64_t> rows; // nothing: the layout of the distortion fix
    };
    const Case cases[] = {
        {{"--stdout", "p.bmp"}, threeToOne, std::nullopt},
        {{"--stdout", "--colour", "full", "p.bmp"}, pipe, 6},
        {{"--stdout", "--colour", "full", "p.bmp"}, noPixels, 6},
        {{"--stdout", "--colour", "full", "p.bmp"}, threeToOne, 9},
        {{"--stdout", "--colour", "ink", "--style", "detail", "p.bmp"}, threeToOne, 9},
        {{"--stdout", "--for", "terminal", "p.bmp"}, threeToOne, 9},
        {{"--stdout", "--colour", "full", "--cell-aspect", "1:1", "p.bmp"}, threeToOne, 3},
        {{"--stdout", "--colour", "full", "--no-fix-distortion", "p.bmp"}, threeToOne, std::nullopt},
        {{"--stdout", "--colour", "full", "--resolution", "20", "p.bmp"}, threeToOne, 60},
        // 80 rows a line is more than any: the usual 2:1 instead.
        {{"--stdout", "--colour", "full", "--resolution", "20", "p.bmp"}, fourToOne, 40},
        // Even 2:1 is too tall at 40: the window's layout stays.
        {{"--stdout", "--colour", "full", "--resolution", "40", "p.bmp"}, threeToOne, std::nullopt},
        // Frames are for the window and play, which lays them out itself.
        {{"--colour", "full", "clip.mp4"}, threeToOne, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const glimcli::ConvertOptions options = glimcli::ParseConvert(c.args);
        EXPECT_EQ(glimcli::CellRowsPerLineOn(options, c.screen), c.rows);
    }
    const glimcli::ConvertOptions detail = glimcli::ParseConvert({"--stdout", "--colour", "full", "--style", "detail", "p.bmp"});
    ASSERT_TRUE(detail.glyphs.has_value());
    EXPECT_EQ(detail.glyphs->face, glim::GlyphFace::Terminal);
    EXPECT_EQ(glimcli::RampFace(glimcli::ParseConvert({"--stdout", "--colour", "full", "p.bmp"})),
              glim::GlyphFace::Terminal);
}

// The picture form's own words: its block width is the resolution, and
// the layout options that choose rows too are refused beside the cell,
// the one --for terminal chooses too; and the style options' refusals.
TEST(ConvertCellAspect, StandardOutputRefusalsNameTheResolutionAndTheOtherChoice)
{
    const TempDir dir;
    const std::string bmp = dir.Write("disc.bmp", DiscBmp());
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--stdout", "--resolution", "40", "--cell-aspect", "2:1", bmp},
         "--cell-aspect 2:1 at resolution 40 makes a line stand for more than 64 rows (resolution times height / "
         "width, rounded, must be 1 to 64)"},
        {{"--stdout", "--cell-aspect", "1:7", "--resolution", "3", bmp},
         "--cell-aspect 1:7 at resolution 3 makes a line stand for fewer than 1 row (resolution times height / "
         "width, rounded, must be 1 to 64)"},
        {{"--stdout", "--no-fix-distortion", "--cell-aspect", "2:1", bmp},
         "--cell-aspect 2:1 and --no-fix-distortion both choose the rows a line stands for; give one of them"},
        {{"--stdout", "--cell-aspect", "2:1", "--fix-distortion", bmp},
         "--cell-aspect 2:1 and --fix-distortion both choose the rows a line stands for; give one of them"},
        // --for terminal chooses 2:1 cells unless --cell-aspect chose others.
        {{"--stdout", "--for", "terminal", "--resolution", "40", bmp},
         "--for terminal (--cell-aspect 2:1) at resolution 40 makes a line stand for more than 64 rows (resolution "
         "times height / width, rounded, must be 1 to 64)"},
        {{"--stdout", "--style", "detail", "--for", "terminal", "--no-fix-distortion", bmp},
         "--for terminal (--cell-aspect 2:1) and --no-fix-distortion both choose the rows a line stands for; give "
         "one of them"},
        {{"--stdout", "--for", "terminal", "--cell-aspect", "1:7", bmp},
         "--cell-aspect 1:7 at resolution 3 makes a line stand for fewer than 1 row (resolution times height / "
         "width, rounded, must be 1 to 64)"},
        // The glyph styles weigh all of a cell's pixels.
        {{"--stdout", "--style", "detail", "--no-median", bmp}, "--no-median applies to --style ramp only"},
        {{"--stdout", "--median", "--style", "ascii", bmp}, "--median applies to --style ramp only"},
        {{"--stdout", "--style", "sharp", bmp}, "--style wants ramp, detail or ascii, not 'sharp'"},
        {{"--stdout", "--for", "window", bmp}, "--for wants terminal, not 'window'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const ProcessResult r = Convert(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "glimtrace-cli: " + c.error);
    }
}

} // namespace
