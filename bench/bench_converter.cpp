// Loading and converting a 1920 x 1080 24-bit BMP picture, beside a plain
// read of the same file's bytes. The read is the floor: the loader must at
// least read the file. Run, for figures that can be set side by side:
//   bench_converter --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
//                   --benchmark_report_aggregates_only=true
#include "converter/LineKernels.h"
#include "converter/LineRows.h"
#include "converter/ShadeLines.h"
#include "converter/TAsciiArt.h"
#include "glyphs/ColourArt.h"
#include "glyphs/GlyphArt.h"
#include "glyphs/GlyphKernels.h"
#include "support/BmpWriter.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::uint32_t kWidth = 1920;
constexpr std::uint32_t kHeight = 1080;

// A picture with detail everywhere: gradients crossed with a pattern.
std::string MakePicture(std::uint32_t width = kWidth, std::uint32_t height = kHeight)
{
    glimtest::PixelRows rows(height, std::vector<std::uint32_t>(width));
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t r = (x * 255 / width) & 0xFF;
            const std::uint32_t g = (y * 255 / height) & 0xFF;
            const std::uint32_t b = ((x ^ y) * 7) & 0xFF;
            rows[y][x] = r << 16 | g << 8 | b;
        }
    return glimtest::MakeBmp({.pixels = rows});
}

// The picture file, written once for the whole run.
const std::string& PictureFile()
{
    static const glimtest::TempDir dir;
    static const std::string path = dir.Write("picture.bmp", MakePicture());
    return path;
}

std::size_t FileSize(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        throw std::runtime_error("cannot stat " + path);
    return static_cast<std::size_t>(info.st_size);
}

// open, size, one block of that size, read to the end, close.
void BM_PlainRead(benchmark::State& state)
{
    const std::string& path = PictureFile();
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        ::fstat(fd, &info);
        const auto size = static_cast<std::size_t>(info.st_size);
        auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(size);
        std::size_t used = 0;
        while (used < size) {
            const ssize_t got = ::read(fd, buffer.get() + used, size - used);
            if (got <= 0)
                break;
            used += static_cast<std::size_t>(got);
        }
        ::close(fd);
        benchmark::DoNotOptimize(buffer.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize(path)));
}
BENCHMARK(BM_PlainRead);

// Which line kernel this processor runs for the settings: the figures
// depend on it.
void LabelKernel(benchmark::State& state, std::int64_t resolution, bool median)
{
    if (glim::Avx512ShadeLineFor(resolution, median) != nullptr)
        state.SetLabel("AVX-512 kernel");
    else if (glim::Avx2ShadeLineFor(resolution, median) != nullptr)
        state.SetLabel("AVX2 kernel");
    else
        state.SetLabel("portable kernel");
}

void Configure(glim::TAsciiArt& art, benchmark::State& state)
{
    art.SetResolution(static_cast<std::uint8_t>(state.range(0)));
    art.SetFixDistortion(state.range(1) != 0);
    art.SetCalcMedian(state.range(2) != 0);
    LabelKernel(state, state.range(0), state.range(2) != 0);
}

// One picture into a new component, as glimtrace-cli convert --stdout does.
void BM_LoadConvert(benchmark::State& state)
{
    const std::string& path = PictureFile();
    std::size_t textBytes = 0;
    for (auto _ : state) {
        glim::TAsciiArt art;
        Configure(art, state);
        art.Bitmap().LoadFromFile(path);
        art.Convert();
        benchmark::DoNotOptimize(art.Text().data());
        textBytes = art.Text().size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize(path)));
    state.counters["text_bytes"] = static_cast<double>(textBytes);
}
BENCHMARK(BM_LoadConvert)
    ->ArgNames({"resolution", "fix", "median"})
    ->Args({1, 1, 1})
    ->Args({2, 1, 1})
    ->Args({3, 1, 1})
    ->Args({4, 1, 1})
    ->Args({5, 1, 1})
    ->Args({6, 1, 1})
    ->Args({1, 0, 0})
    ->Args({3, 0, 0});

// Picture after picture into the same component, as batch conversion does:
// each load keeps the previous picture until the new one is complete.
void BM_LoadConvertSameComponent(benchmark::State& state)
{
    const std::string& path = PictureFile();
    glim::TAsciiArt art;
    Configure(art, state);
    for (auto _ : state) {
        art.Bitmap().LoadFromFile(path);
        art.Convert();
        benchmark::DoNotOptimize(art.Text().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize(path)));
}
BENCHMARK(BM_LoadConvertSameComponent)->ArgNames({"resolution", "fix", "median"})->Args({3, 1, 1});

// The loader alone: what it costs beyond the plain read.
void BM_LoadOnly(benchmark::State& state)
{
    const std::string& path = PictureFile();
    for (auto _ : state) {
        glim::TBitmap bitmap;
        bitmap.LoadFromFile(path);
        benchmark::DoNotOptimize(bitmap.Width());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize(path)));
}
BENCHMARK(BM_LoadOnly);

// The converter alone, the picture loaded once.
void BM_ConvertOnly(benchmark::State& state)
{
    glim::TAsciiArt art;
    art.Bitmap().LoadFromFile(PictureFile());
    art.SetResolution(static_cast<std::uint8_t>(state.range(0)));
    art.SetFixDistortion(true);
    art.SetCalcMedian(true);
    LabelKernel(state, state.range(0), true);
    for (auto _ : state) {
        art.Convert();
        benchmark::DoNotOptimize(art.Text().data());
    }
}
BENCHMARK(BM_ConvertOnly)->ArgName("resolution")->Arg(1)->Arg(3)->Arg(6);

// The lines of one conversion through each kernel this processor has, so
// processors without AVX-512 can be judged here too: 0 portable, 1 AVX2,
// 2 AVX-512. The wide kernels leave a line's last blocks to the portable one.
void BM_ConvertWithKernel(benchmark::State& state)
{
    glim::TBitmap bitmap;
    bitmap.LoadFromFile(PictureFile());
    const std::int64_t resolution = state.range(1);
    const glim::WideShadeLineFunction kernels[] = {nullptr, glim::Avx2ShadeLineFor(resolution, true),
                                                   glim::Avx512ShadeLineFor(resolution, true)};
    const glim::WideShadeLineFunction wide = kernels[state.range(0)];
    if (state.range(0) != 0 && wide == nullptr) {
        state.SkipWithError("this processor has no such kernel for the resolution");
        return;
    }
    const glim::TextLayout layout = glim::TextLayout::For(bitmap, resolution, glim::DistortionRowsPerLine(resolution, true), true);
    std::string text(static_cast<std::size_t>(layout.TextLength()), '\0');
    const std::uint8_t* rowZero = bitmap.ScanLine(0);
    const std::ptrdiff_t rowStep = bitmap.ScanLine(1) - rowZero;
    for (auto _ : state) {
        if (wide == nullptr) {
            glim::WriteShadeLines(text.data(), bitmap, rowZero, rowStep, layout, glim::LineKernels::Portable);
        } else {
            char* out = text.data();
            for (std::int64_t line = 0; line < layout.lines; ++line, out += layout.characters)
                wide(out, rowZero + line * layout.rowsPerLine * rowStep, layout.characters, nullptr);
        }
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_ConvertWithKernel)->ArgNames({"kernel", "resolution"})->ArgsProduct({{0, 1, 2}, {3, 6}});

// The grid of 100 x 60 characters at quality 3 (3 pixels a character, 5
// rows a line): the ramp beside the glyph styles, through each kernel.
// style: 0 ramp, 1 detail (small face), 2 ascii (small face); kernel: 0
// portable, 1 AVX2, 2 the fastest the processor has (AVX-512 for the ramp
// where present); frame: 0 the grid's picture, 1 the 1920 x 1080 one. The
// picture is loaded once; the text's block is reused.
constexpr std::uint32_t kGridWidth = 301;
constexpr std::uint32_t kGridHeight = 300;
constexpr std::int64_t kGridResolution = 3;

void BM_GridWithKernel(benchmark::State& state)
{
    glim::TBitmap bitmap;
    if (state.range(2) == 0) {
        const std::string file = MakePicture(kGridWidth, kGridHeight);
        bitmap.LoadFromMemory(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    } else {
        bitmap.LoadFromFile(PictureFile());
    }
    const glim::LineKernels kinds[] = {glim::LineKernels::Portable, glim::LineKernels::Avx2,
                                       glim::LineKernels::Fastest};
    const glim::LineKernels kernels = kinds[state.range(1)];
    const glim::TextLayout layout =
        glim::TextLayout::For(bitmap, kGridResolution, glim::DistortionRowsPerLine(kGridResolution, true), true);
    if (state.range(0) == 0) {
        const glim::WideShadeLineFunction wide = glim::WideShadeLineFor(kernels, kGridResolution, true);
        state.SetLabel(wide == nullptr ? "ramp, portable kernel"
                       : wide == glim::Avx512ShadeLineFor(kGridResolution, true) ? "ramp, AVX-512 kernel"
                                                                                    : "ramp, AVX2 kernel");
        std::string text(static_cast<std::size_t>(layout.TextLength()), '\0');
        const std::uint8_t* rowZero = bitmap.ScanLine(0);
        const std::ptrdiff_t rowStep = bitmap.ScanLine(1) - rowZero;
        for (auto _ : state) {
            glim::WriteShadeLines(text.data(), bitmap, rowZero, rowStep, layout, kernels);
            benchmark::DoNotOptimize(text.data());
        }
    } else {
        const glim::GlyphStyle style{state.range(0) == 1 ? glim::GlyphSet::Detail : glim::GlyphSet::Ascii,
                                     glim::GlyphFace::Small};
        const bool wide = glim::GlyphSearchFor(kernels) != glim::PortableGlyphSearch();
        state.SetLabel(std::string(state.range(0) == 1 ? "detail" : "ascii") +
                       (wide ? ", AVX2 search" : ", portable search"));
        glim::GlyphArt art(style, kernels);
        for (auto _ : state) {
            art.Convert(bitmap, layout);
            benchmark::DoNotOptimize(art.Text().data());
        }
    }
    state.counters["cells"] = static_cast<double>(layout.lines * layout.characters);
}
BENCHMARK(BM_GridWithKernel)->ArgNames({"style", "kernel", "frame"})->ArgsProduct({{0, 1, 2}, {0, 1, 2}, {0}})
    ->Unit(benchmark::kMillisecond);
// The same on the whole 1920 x 1080 picture (639 x 216 characters), the
// fastest kernels only: what a frame of a video costs.
BENCHMARK(BM_GridWithKernel)->ArgNames({"style", "kernel", "frame"})->ArgsProduct({{0, 1, 2}, {2}, {1}})
    ->Unit(benchmark::kMillisecond);

// The same grid in colour, beside the grey detail style above (style 1,
// kernel 2, frame 0): style 0 the ramp's text coloured (its conversion
// included), 1 detail, 2 ascii; mode 0 full, 1 ink on black; the fastest
// search. The colour budget is 1.5 times the grey detail style.
void BM_ColourGrid(benchmark::State& state)
{
    glim::TBitmap bitmap;
    const std::string file = MakePicture(kGridWidth, kGridHeight);
    bitmap.LoadFromMemory(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    const glim::TextLayout layout =
        glim::TextLayout::For(bitmap, kGridResolution, glim::DistortionRowsPerLine(kGridResolution, true), true);
    const glim::ColourMode mode = state.range(1) == 0 ? glim::ColourMode::Full : glim::ColourMode::Ink;
    glim::ColourArt art;
    if (state.range(0) == 0) {
        state.SetLabel("ramp, full");
        std::string text(static_cast<std::size_t>(layout.TextLength()), '\0');
        const std::uint8_t* rowZero = bitmap.ScanLine(0);
        const std::ptrdiff_t rowStep = bitmap.ScanLine(1) - rowZero;
        for (auto _ : state) {
            glim::WriteShadeLines(text.data(), bitmap, rowZero, rowStep, layout);
            art.ColourText(bitmap, layout, text, glim::GlyphFace::Small);
            benchmark::DoNotOptimize(art.Colours().cells.data());
        }
    } else {
        const glim::GlyphStyle style{state.range(0) == 1 ? glim::GlyphSet::Detail : glim::GlyphSet::Ascii,
                                     glim::GlyphFace::Small};
        state.SetLabel(std::string(state.range(0) == 1 ? "detail" : "ascii") +
                       (mode == glim::ColourMode::Full ? ", full" : ", ink"));
        for (auto _ : state) {
            art.Convert(bitmap, layout, style, mode);
            benchmark::DoNotOptimize(art.Colours().cells.data());
        }
    }
    state.counters["cells"] = static_cast<double>(layout.lines * layout.characters);
}
BENCHMARK(BM_ColourGrid)->ArgNames({"style", "mode"})->Args({0, 0})->Args({1, 0})->Args({1, 1})->Args({2, 0})
    ->Args({2, 1})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
