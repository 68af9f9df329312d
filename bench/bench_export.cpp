// Exporting frames as pictures: drawing them with the face alone (read,
// split, FrameRaster at zoom 1, the pictures thrown away) against drawing
// and encoding them to GIF, MP4 (H.264) and WebM (VP9), side by side in one
// run, with the export's default face (the 5 x 8 fixed one); drawing alone
// also with the 8 x 8 VGA face. Each iteration exports the whole folder;
// "per_frame" is the time one frame takes, "per_megapixel" the time a
// million of its pixels take.
//
// DrawFrame measures FrameRaster alone on one made-up frame of 200 x 60
// characters with the 5 x 8 face, at zoom 1 and 2, in the style's two
// colours and in every cell's own (it needs no folder).
//
// usage: GLIM_EXPORT_FRAMES=FOLDER bench_export [benchmark options]
//   FOLDER holds 1.frm ... N.frm (bench/make_frames.py; bench/export_forms.sh
//   makes 1,000 of 200 x 80 characters and runs this).
#include "display/Cp437Face.h"
#include "display/InstalledFaces.h"
#include "frames/FrameLines.h"
#include "export/ExportRun.h"
#include "export/FrameWalk.h"
#include "export/PixelWriter.h"
#include "frames/FrameFile.h"
#include "frames/TFileList.h"
#include "media/EncodingPipeline.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <memory>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr double kPixelsPerMegapixel = 1e6;

struct Sequence {
    std::string folder;
    glim::FrameRange range;
    glim::CellExtent canvas;
};

const Sequence& Frames()
{
    static const Sequence sequence = [] {
        const char* folder = std::getenv("GLIM_EXPORT_FRAMES");
        if (folder == nullptr)
            throw std::runtime_error("set GLIM_EXPORT_FRAMES to a folder of frames (bench/make_frames.py)");
        glim::TFileList list{std::string(glim::kFrameMask)};
        list.ListFolder(folder);
        const glim::FrameRange range{1, list.Count()};
        return Sequence{list.Folder(), range, glim::FrameWalk::Measure(list.Folder(), range)};
    }();
    return sequence;
}

// The installed face of that short name, read once.
const glim::Cp437Face& Face(const char* name)
{
    static std::map<std::string, glim::Cp437Face> faces;
    auto found = faces.find(name);
    if (found == faces.end())
        found = faces.emplace(name, glim::Cp437Face::Load(glim::InstalledFaceNamed(name)->path)).first;
    return found->second;
}

void ExportOnce(const glim::Cp437Face& face, glim::PixelSize size, glim::PictureOutput output)
{
    const Sequence& frames = Frames();
    glim::FrameWalk walk(frames.folder, frames.range);
    glim::PixelWriter writer(face, size, 1, glim::RasterStyle{}, std::move(output));
    glim::RunExport(walk, writer, {});
}

void CountFrames(benchmark::State& state, glim::PixelSize size)
{
    const double frames = static_cast<double>(Frames().range.last) * static_cast<double>(state.iterations());
    state.counters["per_frame"] = benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["per_megapixel"] =
        benchmark::Counter(frames * size.width * size.height / kPixelsPerMegapixel,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["pixels"] = static_cast<double>(size.width) * size.height;
}

void BM_DrawOnly(benchmark::State& state, const char* faceName)
{
    const glim::Cp437Face& face = Face(faceName);
    const glim::PixelSize size = glim::PixelWriter::CanvasPixels(face, Frames().canvas, 1);
    for (auto _ : state)
        ExportOnce(face, size,
                   {.Add = [](const std::uint32_t* pixels) { benchmark::DoNotOptimize(pixels[0]); }, .Finish = [] {}});
    CountFrames(state, size);
}

void BM_DrawAndEncode(benchmark::State& state, glim::media::VideoCodec codec)
{
    const glim::Cp437Face& face = Face(glim::kInstalledFaces.front().name);
    const glim::PixelSize canvas = glim::PixelWriter::CanvasPixels(face, Frames().canvas, 1);
    const glim::PixelSize size{glim::media::CodedSide(codec, canvas.width), glim::media::CodedSide(codec, canvas.height)};
    const glim::RasterStyle style;
    const std::string file = (std::filesystem::temp_directory_path() / "glim-bench-export.out").string();
    for (auto _ : state) {
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        {
            glim::media::EncodingPipeline encoder(fd, {.codec = codec, .width = size.width, .height = size.height,
                                                       .intervalMs = 50, .twoColours = {style.paper, style.ink}});
            ExportOnce(face, size,
                       {.Add = [&](const std::uint32_t* pixels) { encoder.AddPicture(pixels); },
                        .Finish = [&] { encoder.Finish(); }});
        }
        ::close(fd);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    std::filesystem::remove(file);
    CountFrames(state, size);
}

constexpr int kDrawColumns = 200;
constexpr int kDrawLines = 60;

// Blanks, ASCII and the shades in a diagonal wave, with a colour pair per
// cell from a fixed seed.
struct MadeFrame {
    std::string text;
    glim::ColourGrid colours;
};

const MadeFrame& DrawnFrame()
{
    static const MadeFrame frame = [] {
        static const std::string ramp = " .:-=+*#%@\xB0\xB1\xB2\xDB";
        MadeFrame made{{}, {kDrawLines, kDrawColumns, {}}};
        std::mt19937 random(1);
        for (int line = 0; line < kDrawLines; ++line) {
            made.text += "\r\n";
            for (int column = 0; column < kDrawColumns; ++column) {
                made.text += ramp[static_cast<std::size_t>(line + column) % ramp.size()];
                made.colours.cells.push_back({static_cast<std::uint32_t>(random()) & 0xFFFFFFU,
                                              static_cast<std::uint32_t>(random()) & 0xFFFFFFU});
            }
        }
        return made;
    }();
    return frame;
}

void BM_DrawFrame(benchmark::State& state, int zoom, bool coloured)
{
    const glim::Cp437Face& face = Face(glim::kInstalledFaces.front().name);
    const MadeFrame& frame = DrawnFrame();
    const auto lines = glim::FrameArtLines(frame.text);
    const glim::PixelSize size = glim::PixelWriter::CanvasPixels(face, {kDrawColumns, kDrawLines}, zoom);
    const glim::CellColouring colouring{coloured ? &frame.colours : nullptr, 0};
    glim::FrameRaster raster;
    for (auto _ : state) {
        raster.Draw(face, lines, glim::RasterStyle{}, zoom, 0, 0, size.width, size.height, colouring);
        benchmark::DoNotOptimize(raster.Pixels()[0]);
    }
    state.counters["pixels"] = static_cast<double>(size.width) * size.height;
}

BENCHMARK_CAPTURE(BM_DrawFrame, zoom1_two_colours, 1, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DrawFrame, zoom1_cell_colours, 1, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DrawFrame, zoom2_two_colours, 2, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DrawFrame, zoom2_cell_colours, 2, true)->Unit(benchmark::kMicrosecond);

// Wall time: the encoders run threads of their own.
BENCHMARK_CAPTURE(BM_DrawOnly, fixed, "fixed")->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_DrawOnly, vga, "vga")->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_DrawAndEncode, gif, glim::media::VideoCodec::Gif)
    ->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_DrawAndEncode, mp4_h264, glim::media::VideoCodec::H264)
    ->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_DrawAndEncode, webm_vp9, glim::media::VideoCodec::Vp9)
    ->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
