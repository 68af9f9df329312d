// How far a GIF export of a colour sequence is from the pictures it was
// made of (gif_colour_error.sh runs it):
//   gif_colour_error FOLDER DECODED.rgb
// FOLDER holds the frames and their colour files; DECODED.rgb is the GIF
// `glimtrace-cli export FOLDER x.gif` (zoom 1, the fixed face) made of them,
// decoded by ffmpeg to raw 24-bit RGB. Each frame is drawn again as the
// export draws it, in its cells' colours, and compared pixel by pixel;
// prints the mean absolute difference a channel, the share of pixels that
// differ at all, and the worst channel difference.
#include "display/Cp437Face.h"
#include "display/InstalledFaces.h"
#include "export/ExportRun.h"
#include "export/FrameWalk.h"
#include "export/PixelWriter.h"
#include "frames/FrameFile.h"
#include "frames/TFileList.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

constexpr int kChannels = 3;
constexpr int kChannelBits = 8;
constexpr std::uint32_t kChannelMask = 0xFF;
constexpr int kArguments = 3;

} // namespace

int main(int argc, char** argv)
{
    if (argc != kArguments) {
        std::cerr << "usage: gif_colour_error FOLDER DECODED.rgb\n";
        return EXIT_FAILURE;
    }
    // Read first: the listing enters the folder, and the name may be relative.
    std::ifstream decodedFile(argv[2], std::ios::binary);
    const std::string decoded{std::istreambuf_iterator<char>(decodedFile), std::istreambuf_iterator<char>()};
    glim::TFileList list{std::string(glim::kFrameMask)};
    list.ListFolder(argv[1]);
    const glim::FrameRange range{1, list.Count()};
    const glim::CellExtent canvas = glim::FrameWalk::Measure(list.Folder(), range);
    const glim::Cp437Face face = glim::Cp437Face::Load(glim::kInstalledFaces.front().path);
    const glim::PixelSize size = glim::PixelWriter::CanvasPixels(face, canvas, 1);
    const std::size_t pixels = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
    std::size_t frame = 0;
    std::uint64_t difference = 0, differing = 0, compared = 0;
    int worst = 0;
    const auto compare = [&](const std::uint32_t* drawn) {
        const std::size_t start = frame++ * pixels * kChannels;
        for (std::size_t i = 0; i < pixels && start + (i + 1) * kChannels <= decoded.size(); ++i) {
            bool differs = false;
            for (int c = 0; c < kChannels; ++c) {
                const auto want = static_cast<int>((drawn[i] >> ((kChannels - 1 - c) * kChannelBits)) & kChannelMask);
                const int got = static_cast<unsigned char>(decoded[start + i * kChannels + static_cast<std::size_t>(c)]);
                difference += static_cast<std::uint64_t>(std::abs(got - want));
                worst = std::max(worst, std::abs(got - want));
                differs = differs || got != want;
            }
            differing += differs ? 1 : 0;
            ++compared;
        }
    };
    glim::FrameWalk walk(list.Folder(), range);
    glim::PixelWriter writer(face, size, 1, glim::RasterStyle{}, {.Add = compare, .Finish = [] {}});
    glim::RunExport(walk, writer, {});
    if (compared == 0) {
        std::cerr << "gif_colour_error: no decoded pixels to compare\n";
        return EXIT_FAILURE;
    }
    std::cout << "frames " << frame << ", pixels compared " << compared << "\n"
              << "mean absolute difference a channel: "
              << static_cast<double>(difference) / static_cast<double>(compared * kChannels) << "\n"
              << "pixels that differ: " << 100.0 * static_cast<double>(differing) / static_cast<double>(compared)
              << " %\n"
              << "worst channel difference: " << worst << "\n";
    return EXIT_SUCCESS;
}
