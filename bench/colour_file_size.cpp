// How small the colour files of a photographic clip come out
// (colour_file_size.sh makes the clip):
//   colour_file_size CLIP.rgb WIDTH HEIGHT OUT_FOLDER [COLUMNS CELL_WIDTH CELL_HEIGHT]
// CLIP.rgb holds the clip's frames as raw 24-bit RGB, WIDTH x HEIGHT each.
// Every frame's cells (CELL_WIDTH x CELL_HEIGHT pixels, COLUMNS a line)
// get a stand-in of what the colour converter will make: the ink the mean
// colour of the cell's darker half of pixels, the paper that of its
// lighter half. Each frame is written with its colours (WriteFrameFile),
// then read back and compared; prints the mean bytes a cell of the colour
// files, against 6 for the raw colours.
#include "base/CellColours.h"
#include "frames/ColourFile.h"
#include "frames/FrameFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kChannels = 3;
constexpr std::size_t kRawBytesPerCell = 6;
constexpr int kDefaultColumns = 200;
constexpr int kDefaultCellWidth = 3;
constexpr int kDefaultCellHeight = 5;
// Luma weights (BT.601, in thousandths), to sort a cell's pixels dark to light.
constexpr int kRedWeight = 299;
constexpr int kGreenWeight = 587;
constexpr int kBlueWeight = 114;
constexpr int kWeightSum = 1000;
constexpr int kRedShift = 16;
constexpr int kGreenShift = 8;
constexpr int kLevels = 256;
// A frame text for the grid: one ramp character a cell by its mean luma.
const std::string kRamp = "W@#%*+=-:. ";

struct Pixel {
    int r;
    int g;
    int b;
    int Luma() const { return (kRedWeight * r + kGreenWeight * g + kBlueWeight * b) / kWeightSum; }
};

struct Settings {
    std::string clip;
    int width = 0;
    int height = 0;
    std::string out;
    int columns = kDefaultColumns;
    int cellWidth = kDefaultCellWidth;
    int cellHeight = kDefaultCellHeight;
};

std::uint32_t MeanColour(std::vector<Pixel>::const_iterator begin, std::vector<Pixel>::const_iterator end)
{
    const auto count = static_cast<int>(end - begin);
    int r = 0;
    int g = 0;
    int b = 0;
    for (auto p = begin; p != end; ++p) {
        r += p->r;
        g += p->g;
        b += p->b;
    }
    // Rounded to the nearest level.
    const auto mean = [count](int sum) { return static_cast<std::uint32_t>((sum + count / 2) / count); };
    return (mean(r) << kRedShift) | (mean(g) << kGreenShift) | mean(b);
}

struct Frame {
    std::string text;
    glim::ColourGrid grid;
};

Frame CellsOf(const std::vector<std::uint8_t>& rgb, const Settings& s)
{
    const int lines = s.height / s.cellHeight;
    Frame frame{{}, {lines, s.columns, {}}};
    std::vector<Pixel> cell;
    for (int line = 0; line < lines; ++line) {
        frame.text += "\r\n";
        for (int column = 0; column < s.columns; ++column) {
            cell.clear();
            for (int y = line * s.cellHeight; y < (line + 1) * s.cellHeight; ++y) {
                for (int x = column * s.cellWidth; x < (column + 1) * s.cellWidth; ++x) {
                    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * s.width + x) * kChannels];
                    cell.push_back({p[0], p[1], p[2]});
                }
            }
            std::sort(cell.begin(), cell.end(), [](const Pixel& a, const Pixel& b) { return a.Luma() < b.Luma(); });
            const auto half = cell.begin() + static_cast<std::ptrdiff_t>(cell.size() / 2);
            frame.grid.cells.push_back({MeanColour(cell.begin(), half), MeanColour(half, cell.end())});
            int luma = 0;
            for (const Pixel& p : cell)
                luma += p.Luma();
            const auto mean = static_cast<std::size_t>(luma / static_cast<int>(cell.size()));
            frame.text += kRamp[mean * kRamp.size() / kLevels];
        }
    }
    return frame;
}

bool Parse(int argc, char** argv, Settings& s)
{
    constexpr int kRequired = 5;
    constexpr int kWithCells = 8;
    if (argc != kRequired && argc != kWithCells)
        return false;
    s.clip = argv[1];
    s.width = std::stoi(argv[2]);
    s.height = std::stoi(argv[3]);
    s.out = argv[4];
    if (argc == kWithCells) {
        s.columns = std::stoi(argv[5]);
        s.cellWidth = std::stoi(argv[6]);
        s.cellHeight = std::stoi(argv[7]);
    }
    return s.width > 0 && s.height >= s.cellHeight && s.columns > 0 && s.cellWidth > 0 && s.cellHeight > 0 &&
           s.columns * s.cellWidth <= s.width;
}

} // namespace

int main(int argc, char** argv)
{
    Settings s;
    if (!Parse(argc, argv, s)) {
        std::cerr << "usage: colour_file_size CLIP.rgb WIDTH HEIGHT OUT_FOLDER [COLUMNS CELL_WIDTH CELL_HEIGHT]\n";
        return 2;
    }
    std::ifstream clip(s.clip, std::ios::binary);
    std::filesystem::create_directories(s.out);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(s.width) * s.height * kChannels);
    std::uintmax_t bytes = 0;
    std::uintmax_t cells = 0;
    int frames = 0;
    while (clip.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()))) {
        const Frame frame = CellsOf(rgb, s);
        ++frames;
        glim::WriteFrameFile(s.out, frames, frame.text, frame.grid);
        const std::string path = s.out + "/" + glim::ColourFile::Name(frames);
        const auto read = glim::ColourFile::Read(path, glim::ReadFrameFile(s.out + "/" + glim::FrameFileName(frames)));
        if (!read || !(*read == frame.grid)) {
            std::cerr << "frame " << frames << ": the colours read back differ\n";
            return 1;
        }
        bytes += std::filesystem::file_size(path);
        cells += frame.grid.cells.size();
    }
    if (frames == 0) {
        std::cerr << "no whole frame in " << s.clip << "\n";
        return 1;
    }
    std::printf("%d frames of %lld x %lld cells: %.3f bytes a cell in the colour files (raw: %zu), %.1f KiB a frame\n",
                frames, static_cast<long long>(s.height / s.cellHeight), static_cast<long long>(s.columns),
                static_cast<double>(bytes) / static_cast<double>(cells), kRawBytesPerCell,
                static_cast<double>(bytes) / frames / 1024.0);
    return 0;
}
