// The wide line kernels against the shade rule, computed here the plain
// way (floating point, ties to even). Rows and output sit right against an
// inaccessible page, so a read or write past the line's last block crashes.
#include "converter/LineKernels.h"
#include "converter/LineRows.h"
#include "converter/ShadeLines.h"
#include "converter/TAsciiArt.h"
#include "support/BmpWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr int kPixelBytes = 3;

// `size` bytes that end where an inaccessible page begins.
class GuardedBytes {
public:
    explicit GuardedBytes(std::size_t size) : size_(size)
    {
        const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        mapped_ = (size + page - 1) / page * page + page;
        void* base = ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED)
            throw std::runtime_error("mmap failed");
        base_ = static_cast<std::uint8_t*>(base);
        if (::mprotect(base_ + mapped_ - page, page, PROT_NONE) != 0)
            throw std::runtime_error("mprotect failed");
    }
    ~GuardedBytes() { ::munmap(base_, mapped_); }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    std::uint8_t* Data() { return base_ + mapped_ - ::sysconf(_SC_PAGESIZE) - size_; }

private:
    std::size_t size_;
    std::size_t mapped_ = 0;
    std::uint8_t* base_ = nullptr;
};

char Expected(const std::uint8_t* block, int resolution, bool mean)
{
    unsigned total = 0;
    const int summed = mean ? kPixelBytes * resolution : kPixelBytes;
    for (int i = 0; i < summed; ++i)
        total += block[i];
    const unsigned q = mean ? total / static_cast<unsigned>(resolution) : total;
    const auto index = static_cast<std::size_t>(std::nearbyint(q / 100.0));
    return glim::TAsciiArt::ShadeRamp[index];
}

// Shade values at and around every boundary of the ramp.
const std::vector<unsigned> kEdgeShades = {0,   49,  50,  51,  99,  100, 149, 150, 151, 249, 250, 251, 349, 350,
                                           351, 449, 450, 451, 549, 550, 551, 649, 650, 651, 749, 750, 751, 765};

// Bytes whose block totals hit the edge shades (plus a remainder below the
// divisor, which the mean must drop), or random bytes.
std::vector<std::uint8_t> RowBytes(std::size_t size, int resolution, bool mean, bool edges, std::mt19937& random)
{
    std::vector<std::uint8_t> bytes(size);
    std::uniform_int_distribution<int> byte(0, 255);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(byte(random));
    if (!edges)
        return bytes;
    const int stride = kPixelBytes * resolution;
    const int summed = mean ? stride : kPixelBytes;
    for (std::size_t block = 0; (block + 1) * stride <= size; ++block) {
        const unsigned q = kEdgeShades[block % kEdgeShades.size()];
        unsigned total = mean ? q * resolution + static_cast<unsigned>(block) % resolution : q;
        total = std::min(total, 255U * summed);
        for (int i = 0; i < summed; ++i) {
            const unsigned part = std::min(total, 255U);
            bytes[block * stride + i] = static_cast<std::uint8_t>(part);
            total -= part;
        }
    }
    return bytes;
}

// Every short length (each ends the 32-block steps differently and leaves
// a different tail), a longer one and a full-width 1920-pixel line.
std::vector<std::int64_t> LineLengths()
{
    std::vector<std::int64_t> lengths;
    for (std::int64_t n = 0; n <= 72; ++n)
        lengths.push_back(n);
    lengths.push_back(100);
    lengths.push_back(639);
    return lengths;
}

// The blocks a kernel may leave to the portable one at the end of a line.
constexpr std::int64_t kMostLeft = 32;

// One kernel over every resolution it serves: the characters it writes
// follow the shade rule, and it reads and writes nothing past the line.
void CheckKernel(glim::WideShadeLineFunction (*lookup)(std::int64_t, bool), int lowest, int highest)
{
    std::mt19937 random(20261216);
    for (int resolution = lowest; resolution <= highest; ++resolution)
        for (const bool mean : {true, false})
            for (const std::int64_t characters : LineLengths())
                for (const bool edges : {true, false}) {
                    SCOPED_TRACE("resolution " + std::to_string(resolution) + (mean ? " mean" : " sample") + ", " +
                                 std::to_string(characters) + " characters" + (edges ? ", edge shades" : ", random"));
                    const int stride = kPixelBytes * resolution;
                    // Exactly the bytes the blocks read: the last block's
                    // summed bytes end at the guard page.
                    const std::size_t used =
                        characters == 0 ? 0 : static_cast<std::size_t>((characters - 1) * stride + (mean ? stride : kPixelBytes));
                    const std::vector<std::uint8_t> bytes = RowBytes(used, resolution, mean, edges, random);
                    GuardedBytes row(used), next(used), out(static_cast<std::size_t>(characters));
                    std::copy(bytes.begin(), bytes.end(), row.Data());

                    const glim::WideShadeLineFunction line = lookup(resolution, mean);
                    ASSERT_NE(line, nullptr);
                    const std::int64_t done = line(reinterpret_cast<char*>(out.Data()), row.Data(), characters, next.Data());
                    ASSERT_LE(done, characters);
                    EXPECT_GE(done, characters - kMostLeft);

                    std::string expected;
                    for (std::int64_t c = 0; c < done; ++c)
                        expected += Expected(bytes.data() + c * stride, resolution, mean);
                    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.Data()), static_cast<std::size_t>(done)),
                              expected);
                }
}

TEST(WideShadeLine, Avx512KernelFollowsTheShadeRuleInsideTheLine)
{
    if (glim::Avx512ShadeLineFor(3, true) == nullptr)
        GTEST_SKIP() << "this processor lacks AVX-512 VBMI; TAsciiArt's tests cover the kernels it has";
    CheckKernel(glim::Avx512ShadeLineFor, 1, 5);
}

TEST(WideShadeLine, Avx2KernelFollowsTheShadeRuleInsideTheLine)
{
    if (glim::Avx2ShadeLineFor(3, true) == nullptr)
        GTEST_SKIP() << "this processor lacks AVX2; TAsciiArt's tests cover the portable kernel";
    CheckKernel(glim::Avx2ShadeLineFor, 3, 6);
}

std::string WriteLines(const glim::TBitmap& bitmap, int resolution, std::int64_t rowsPerLine, bool mean,
                       glim::LineKernels kernels)
{
    const glim::TextLayout layout = glim::TextLayout::For(bitmap, resolution, rowsPerLine, mean);
    std::string text(static_cast<std::size_t>(layout.TextLength()), '\0');
    const std::uint8_t* rowZero = bitmap.ScanLine(0);
    glim::WriteShadeLines(text.data(), bitmap, rowZero, bitmap.ScanLine(1) - rowZero, layout, kernels);
    return text;
}

// Whichever kernel the processor gets, a whole picture comes out the same,
// with every setting; the widths end the 16- and 32-block steps in
// different places. The steps down are those of the window's layout
// (Resolution rows, or FixDistortion's) and of cells of other shapes: every
// row, an odd step, one that leaves a single line.
TEST(WideShadeLine, EveryKernelWritesTheSameText)
{
    std::mt19937 random(1216);
    std::uniform_int_distribution<std::uint32_t> colour(0, 0xFFFFFF);
    for (const std::uint32_t width : {2U, 97U, 301U, 1920U}) {
        glimtest::PixelRows rows(11, std::vector<std::uint32_t>(width));
        for (auto& row : rows)
            for (auto& pixel : row)
                pixel = colour(random);
        glim::TBitmap bitmap;
        const std::string file = glimtest::MakeBmp({.pixels = rows});
        bitmap.LoadFromMemory(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
        for (int resolution = 1; resolution <= 7; ++resolution)
            for (const std::int64_t step : {std::int64_t{resolution}, glim::DistortionRowsPerLine(resolution, true),
                                            std::int64_t{1}, std::int64_t{3}, std::int64_t{7}, std::int64_t{64}})
                for (const bool mean : {false, true}) {
                    SCOPED_TRACE("width " + std::to_string(width) + ", resolution " + std::to_string(resolution) +
                                 ", " + std::to_string(step) + " rows a line" + (mean ? " mean" : ""));
                    const std::string portable = WriteLines(bitmap, resolution, step, mean, glim::LineKernels::Portable);
                    EXPECT_EQ(WriteLines(bitmap, resolution, step, mean, glim::LineKernels::Fastest), portable);
                    EXPECT_EQ(WriteLines(bitmap, resolution, step, mean, glim::LineKernels::Avx2), portable);
                }
    }
}

} // namespace
