// Sizes are checked against the file before memory is taken: a small file
// that claims a huge picture fails without any large allocation. The global
// allocation functions of this test program record the largest request.
#include "ConverterFixtures.h"
#include "support/BmpWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> gRecording{false};
std::atomic<std::size_t> gLargest{0};

void* Allocate(std::size_t size)
{
    if (gRecording.load(std::memory_order_relaxed)) {
        std::size_t seen = gLargest.load(std::memory_order_relaxed);
        while (size > seen && !gLargest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
        }
    }
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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

} // namespace
