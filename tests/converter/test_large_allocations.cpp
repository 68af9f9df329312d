// Sizes are checked against the file before memory is taken: a small file
// that claims a huge picture fails without any large allocation, and
// loading and converting one picture stays within its heap budget. The
// global allocation functions of this test program record the largest
// request and the peak of the bytes live at once.
#include "ConverterFixtures.h"
#include "converter/PictureHeapBudget.h"
#include "support/BmpWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <malloc.h>

namespace {

std::atomic<bool> gRecording{false};
std::atomic<std::size_t> gLargest{0};
// Live bytes count the blocks as malloc sized them, a little more than was
// asked: the peak errs on the high side.
std::atomic<std::size_t> gLive{0};
std::atomic<std::size_t> gPeak{0};

void RaiseTo(std::atomic<std::size_t>& most, std::size_t value)
{
    std::size_t seen = most.load(std::memory_order_relaxed);
    while (value > seen && !most.compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
    }
}

void* Allocate(std::size_t size)
{
    if (gRecording.load(std::memory_order_relaxed))
        RaiseTo(gLargest, size);
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    const std::size_t block = malloc_usable_size(p);
    RaiseTo(gPeak, gLive.fetch_add(block, std::memory_order_relaxed) + block);
    return p;
}

void Release(void* p) noexcept
{
    gLive.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}

} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace {

using glimtest::BmpCompression;
using glimtest::BmpSpec;
using glimtest::MakeBmp;

// Far more than the loader's own bookkeeping, far less than any picture
// these files claim.
constexpr std::size_t kSmall = 64 * 1024;

TEST(LargeAllocations, HostileSizesFailBeforeMemoryIsTaken)
{
    struct Case {
        const char* name;
        std::string file;
    };
    const Case cases[] = {
        {"57 bytes claiming 100000 x 100000 pixels", MakeBmp({.width = 100000, .height = 100000, .pixelData = "abc"})},
        {"size that overflows", MakeBmp({.bitsPerPixel = 32, .width = 0x7FFFFFFF, .height = 0x7FFFFFFF, .pixelData = ""})},
        {"RLE8 claiming 40000 x 40000 pixels", MakeBmp({.bitsPerPixel = 8, .compression = BmpCompression::Rle8,
                                                         .width = 40000, .height = 40000, .pixelData = "\x00\x01"})},
        {"huge colour count", MakeBmp({.pixels = {{1}}, .colorsUsed = 0xFFFFFFFF})},
        {"pixel offset far past the end", MakeBmp({.pixels = {{1}}, .pixelOffset = 0xFFFFFFF0})},
    };
    glimtest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("hostile.bmp", c.file);
        glim::TBitmap bitmap;
        gLargest = 0;
        gRecording = true;
        const std::string outcome = glimtest::Outcome([&] { bitmap.LoadFromFile(path); });
        gRecording = false;
        EXPECT_NE(outcome, "ok");
        EXPECT_LT(gLargest.load(), kSmall);
    }
}

TEST(LargeAllocations, ATwentyFourBitPictureIsNotCopiedAfterReading)
{
    // 1000 x 1000 at 24 bits: a 3 MB file. Reading takes one block of the
    // file's size; the rows stay in it, so no second block of that size.
    glimtest::PixelRows rows(1000, std::vector<std::uint32_t>(1000, 0x808080));
    const std::string bytes = MakeBmp({.pixels = rows});
    glimtest::TempDir dir;
    const std::string path = dir.Write("big.bmp", bytes);
    glim::TAsciiArt art;
    gLargest = 0;
    gRecording = true;
    art.Bitmap().LoadFromFile(path);
    gRecording = false;
    EXPECT_LE(gLargest.load(), bytes.size() + 1);
    EXPECT_GE(gLargest.load(), bytes.size());
}

// The most bytes live at once while `call` runs, beyond those live before.
template <class Call>
std::size_t PeakHeapOf(Call&& call)
{
    const std::size_t before = gLive.load();
    gPeak = before;
    call();
    return gPeak.load() - before;
}

// 64 runs a row, 12000 rows: a 1.5 MB file, a 196 MB raster. Its text fits
// the budget at quality 3, not at quality 1.
std::string LargeOneColourPicture()
{
    return glimtest::OneColourRle8(16320, 12000, 12000);
}

// Uncompressed 1 bit per pixel: the most text per byte of file.
std::string OneBitPicture(std::int32_t side)
{
    const std::size_t rowBytes = static_cast<std::size_t>(side) / 8;
    return MakeBmp({.bitsPerPixel = 1, .palette = {{}, {255, 255, 255}}, .width = side, .height = side,
                    .pixelData = std::string(rowBytes * static_cast<std::size_t>(side), '\x5A')});
}

TEST(PictureHeap, LoadingAndConvertingStayWithinTheBudgetOfTheFile)
{
    struct Case {
        const char* name;
        std::string file;
        int resolution;
        bool fixDistortion;
        std::string outcome;
    };
    const std::string oneColour = LargeOneColourPicture();
    const Case cases[] = {
        // Before it was refused, this 1 MB file took over a gigabyte.
        {"RLE8 bomb: 1 MB of runs claiming 32768 x 32768 pixels", glimtest::OneColourRle8(32768, 32768, 4040), 3, true,
         glimtest::kInvalidGraphic},
        {"one-colour RLE8 picture of 196 megapixels at quality 3", oneColour, 3, true, "ok"},
        {"the same at quality 1: the text would pass the budget", oneColour, 1, true, glimtest::kInvalidGraphic},
        {"uncompressed 1-bit picture, a character per pixel", OneBitPicture(8192), 1, false, "ok"},
    };
    glimtest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("picture.bmp", c.file);
        glim::TAsciiArt art;
        art.SetResolution(static_cast<std::uint8_t>(c.resolution));
        art.SetFixDistortion(c.fixDistortion);
        art.SetCalcMedian(true);
        std::string outcome;
        const std::size_t peak = PeakHeapOf([&] {
            outcome = glimtest::Outcome([&] {
                art.Bitmap().LoadFromFile(path);
                art.Convert();
            });
        });
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(art.Text().empty(), outcome != "ok");
        EXPECT_LE(peak, glim::PictureHeapBudget(c.file.size()));
        std::printf("%s: %zu bytes, peak heap %zu bytes, budget %llu bytes\n", c.name, c.file.size(), peak,
                    static_cast<unsigned long long>(glim::PictureHeapBudget(c.file.size())));
    }
}

TEST(PictureHeap, AConversionRefusedForItsTextLeavesNoText)
{
    glim::TAsciiArt art;
    glimtest::LoadBytes(art.Bitmap(), LargeOneColourPicture());
    art.SetFixDistortion(true);
    art.SetResolution(3);
    art.Convert();
    ASSERT_FALSE(art.Text().empty());
    art.SetResolution(1);
    EXPECT_EQ(glimtest::Outcome([&] { art.Convert(); }), glimtest::kInvalidGraphic);
    EXPECT_EQ(art.Text(), "");
}

} // namespace
