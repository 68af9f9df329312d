// The frame walk of an export (unreadable frames keep their place), the
// canvas it measures, the run's stop between frames, and the pictures.
#include "display/Cp437Face.h"
#include "export/ExportRun.h"
#include "export/FrameWalk.h"
#include "export/PixelWriter.h"

#include "base/Errors.h"
#include "frames/FrameFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using glimtest::TempDir;

std::vector<std::string> Walk(const TempDir& dir, glim::FrameRange range)
{
    glim::FrameWalk walk(dir.Path().string(), range);
    std::vector<std::string> texts;
    while (walk.HasNext())
        texts.push_back(walk.Next());
    return texts;
}

TEST(FrameWalk, UnreadableFrameKeepsItsPlaceShowingTheOneBefore)
{
    const TempDir dir;
    dir.Write("1.frm", "A");
    std::filesystem::create_directory(dir.Path() / "2.frm"); // listed, but no frame file
    dir.Write("3.frm", "C");
    EXPECT_EQ(Walk(dir, {1, 4}), (std::vector<std::string>{"\r\nA", "\r\nA", "\r\nC", "\r\nC"}));
    EXPECT_EQ(Walk(dir, {2, 3}), (std::vector<std::string>{"", "\r\nC"})) << "nothing before the first";
}

// Each frame comes with the colours of its own colour file, or none: a file
// made for other text is passed over, and a frame that fails to read keeps
// the colours of the one it repeats.
TEST(FrameWalk, ColoursFollowTheirFrame)
{
    const TempDir dir;
    const std::string folder = dir.Path().string();
    const glim::ColourGrid red{1, 2, {{0xFF0000, 0x000000}, {0xFF0000, 0x000000}}};
    glim::WriteFrameFile(folder, 1, "ab");
    glim::WriteFrameFile(folder, 2, "cd", red);
    std::filesystem::create_directory(dir.Path() / "3.frm");
    glim::WriteFrameFile(folder, 4, "ef", red);
    dir.Write("4.frm", "eg"); // rewritten later: the colours no longer belong to it
    glim::FrameWalk walk(folder, {1, 4});
    std::vector<std::optional<glim::ColourGrid>> seen;
    while (walk.HasNext()) {
        walk.Next();
        seen.push_back(walk.Colours() ? std::optional(*walk.Colours()) : std::nullopt);
    }
    const std::vector<std::optional<glim::ColourGrid>> expected{std::nullopt, red, red, std::nullopt};
    EXPECT_EQ(seen, expected);
}

TEST(FrameWalk, RangeTakesFirstToLast)
{
    const TempDir dir;
    for (int i = 1; i <= 5; ++i)
        dir.Write(std::to_string(i) + ".frm", std::to_string(i));
    EXPECT_EQ(Walk(dir, {2, 4}), (std::vector<std::string>{"\r\n2", "\r\n3", "\r\n4"}));
}

// Lines of art only: the empty lines the reader and the file put before
// the first line with anything take no row.
TEST(FrameWalk, CanvasIsTheLargestColumnsAndArtLinesOfTheRange)
{
    const TempDir dir;
    dir.Write("1.frm", "\r\n\r\nabcdef\r\nx");      // art lines "abcdef", "x"
    dir.Write("2.frm", "a\tb\r\n\r\n\r\n\r\n");     // the tab reaches column 8; 4 art lines
    dir.Write("3.frm", std::string(40, 'w'));        // outside the range
    const glim::CellExtent canvas = glim::FrameWalk::Measure(dir.Path().string(), {1, 2});
    EXPECT_EQ(canvas.columns, 9);
    EXPECT_EQ(canvas.rows, 4);
}

TEST(FrameWalk, EmptyFramesStillMakeOneCell)
{
    const TempDir dir;
    dir.Write("1.frm", "");
    dir.Write("2.frm", "\r\n\r\n");
    const glim::CellExtent canvas = glim::FrameWalk::Measure(dir.Path().string(), {1, 2});
    EXPECT_EQ(canvas.columns, 1);
    EXPECT_EQ(canvas.rows, 1);
}

class CountingSink : public glim::IFrameSink {
public:
    void AddFrame(std::string_view text, const glim::ColourGrid* /*colours*/) override { frames.emplace_back(text); }
    void Finish() override { finished = true; }
    std::vector<std::string> frames;
    bool finished = false;
};

TEST(ExportRun, StopsBetweenFramesWithoutFinishing)
{
    const TempDir dir;
    for (int i = 1; i <= 5; ++i)
        dir.Write(std::to_string(i) + ".frm", std::to_string(i));
    glim::FrameWalk walk(dir.Path().string(), {1, 5});
    CountingSink sink;
    std::vector<std::int32_t> places;
    const glim::ExportEnd end = glim::RunExport(
        walk, sink,
        {.KeepGoing = [&] { return places.size() < 2; },
         .Starting = [&](std::int32_t place, std::int32_t count) {
             EXPECT_EQ(count, 5);
             places.push_back(place);
         }});
    EXPECT_EQ(end, glim::ExportEnd::Stopped);
    EXPECT_EQ(places, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(sink.frames.size(), 2U);
    EXPECT_FALSE(sink.finished);
}

TEST(ExportRun, CompleteRunFinishesTheSink)
{
    const TempDir dir;
    dir.Write("1.frm", "x");
    glim::FrameWalk walk(dir.Path().string(), {1, 1});
    CountingSink sink;
    EXPECT_EQ(glim::RunExport(walk, sink, {}), glim::ExportEnd::Complete);
    EXPECT_TRUE(sink.finished);
}

// A full block, after the file's empty line and the reader's: ink from the
// picture's first row, no band of paper above it.
TEST(PixelWriter, DrawsTheArtFromThePicturesTopRow)
{
    const glim::Cp437Face face = glim::Cp437Face::Load(glim::kConsoleFacePath);
    const glim::CellExtent canvas{1, 1};
    const glim::PixelSize size = glim::PixelWriter::CanvasPixels(face, canvas, 1);
    std::vector<std::uint32_t> picture;
    glim::PixelWriter writer(face, size, 1, glim::RasterStyle{},
                             {.Add = [&](const std::uint32_t* pixels) {
                                  picture.assign(pixels, pixels + size.width * size.height);
                              },
                              .Finish = [] {}});
    writer.AddFrame("\r\n\r\n\xDB", nullptr);
    ASSERT_EQ(picture.size(), static_cast<std::size_t>(size.width * size.height));
    EXPECT_EQ(picture.front(), glim::kDefaultInk);
    EXPECT_EQ(picture.back(), glim::kDefaultInk);
}

TEST(PixelWriter, CanvasIsTheFacesCellsAtTheZoomAndBounded)
{
    struct Case {
        const char* path;
        glim::PixelSize twoHundredByEightyAtZoom2;
        glim::CellExtent largest; // 2^26 pixels at most; one column more does not pass
    };
    for (const Case& c : {Case{glim::kConsoleFacePath, {3200, 1280}, {1024, 1024}},
                          Case{glim::kFixedFacePath, {2000, 1280}, {1638, 1024}}}) {
        SCOPED_TRACE(c.path);
        const glim::Cp437Face face = glim::Cp437Face::Load(c.path);
        const glim::PixelSize size = glim::PixelWriter::CanvasPixels(face, {200, 80}, 2);
        EXPECT_EQ(size.width, c.twoHundredByEightyAtZoom2.width);
        EXPECT_EQ(size.height, c.twoHundredByEightyAtZoom2.height);
        EXPECT_NO_THROW(glim::PixelWriter::CanvasPixels(face, c.largest, 1));
        EXPECT_THROW(glim::PixelWriter::CanvasPixels(face, {c.largest.columns + 1, c.largest.rows}, 1),
                     glim::EInvalidOperation);
        EXPECT_THROW(glim::PixelWriter::CanvasPixels(face, {std::int64_t{1} << 40, std::int64_t{1} << 40}, 4),
                     glim::EInvalidOperation);
    }
}

} // namespace
