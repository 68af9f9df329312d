// A BMP picture through a pipe: the picture of the same file, read no
// further than the picture reaches; a stream whose headers claim more than
// the budget of a picture of unknown size is refused before it is read,
// and run-length data that goes on past that budget is refused too.
#include "ConverterFixtures.h"
#include "base/SourceInput.h"
#include "converter/PictureHeapBudget.h"
#include "support/BmpWriter.h"
#include "support/PipeFeed.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace {

using glim::TBitmap;
using glimtest::BmpCompression;
using glimtest::BmpSpec;
using glimtest::MakeBmp;
using glimtest::Outcome;
using glimtest::PipeFeed;

// A load that waits for the end of a stream kept open would hang: the
// feed then ends, and the outcome says it waited.
constexpr auto kGiveUpAfter = std::chrono::seconds(5);
const std::string kWaited = "waited for the stream's end";
constexpr std::uint64_t kStreamBudget = glim::PictureHeapBudget(0);

std::string LoadThroughPipe(TBitmap& bitmap, const std::string& bytes, PipeFeed::After after)
{
    PipeFeed feed(bytes, after);
    glim::SourceInput source(feed.TakeReadEnd());
    auto load = std::async(std::launch::async, [&] { return Outcome([&] { bitmap.LoadFromSource(source); }); });
    if (load.wait_for(kGiveUpAfter) == std::future_status::ready)
        return load.get();
    feed.Close();
    load.wait();
    return kWaited;
}

glimtest::PixelRows Rows(std::uint32_t width, std::uint32_t height, std::uint32_t values)
{
    glimtest::PixelRows rows(height, std::vector<std::uint32_t>(width));
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            rows[y][x] = (y * 7919 + x * 104729) % values;
    return rows;
}

// A full table for 8-bit pictures.
std::vector<glimtest::Bgr> Greys()
{
    std::vector<glimtest::Bgr> grey(256);
    for (std::size_t i = 0; i < grey.size(); ++i)
        grey[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i)};
    return grey;
}

TEST(TBitmapLoadFromSource, APipeGivesThePictureOfTheFile)
{
    struct Case {
        const char* name;
        std::string bytes;
        PipeFeed::After after;
        std::size_t rowBytes;
    };
    const Case cases[] = {
        // The writer keeps the pipe open past the rows: the load ends with them.
        {"24-bit, more to come", MakeBmp({.pixels = Rows(300, 300, 1U << 24)}), PipeFeed::After::KeepOpen, 900},
        {"run-length", MakeBmp({.bitsPerPixel = 8, .compression = BmpCompression::Rle8, .pixels = Rows(300, 200, 256), .palette = Greys()}),
         PipeFeed::After::Close, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap fromPipe;
        ASSERT_EQ(LoadThroughPipe(fromPipe, c.bytes, c.after), "ok");
        TBitmap fromMemory;
        glimtest::LoadBytes(fromMemory, c.bytes);
        EXPECT_EQ(fromPipe.Height(), fromMemory.Height());
        EXPECT_EQ(glimtest::RowBytes(fromPipe, c.rowBytes), glimtest::RowBytes(fromMemory, c.rowBytes));
    }
}

TEST(TBitmapLoadFromSource, AStreamPastTheBudgetIsRefused)
{
    // 24-bit rows of 8000 x 8000 pixels take 192 MB; an 8-bit raster of
    // 8192 x 8192 the whole budget. Only the headers come, and the pipe
    // stays open: refused before any read past them.
    const std::string hugeRows = MakeBmp({.width = 8000, .height = 8000, .pixelData = ""});
    const std::string hugeRaster = MakeBmp({.bitsPerPixel = 8, .compression = BmpCompression::Rle8,
                                            .palette = Greys(), .width = 8192, .height = 8192, .pixelData = ""});
    // A raster that leaves 1 MiB of the budget for the file, which goes on.
    constexpr std::int32_t kWidth = 4096;
    const auto height = static_cast<std::int32_t>((kStreamBudget - (1U << 20)) / kWidth);
    const std::string longData = MakeBmp({.bitsPerPixel = 8, .compression = BmpCompression::Rle8,
                                          .palette = Greys(), .width = kWidth, .height = height,
                                          .pixelData = std::string(2U << 20, '\0')});
    struct Case {
        const char* name;
        std::string bytes;
        PipeFeed::After after;
    };
    const Case cases[] = {
        {"rows past the budget", hugeRows, PipeFeed::After::KeepOpen},
        {"run-length raster of the budget", hugeRaster, PipeFeed::After::KeepOpen},
        {"run-length data past what the raster leaves", longData, PipeFeed::After::Close},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap bitmap;
        EXPECT_EQ(LoadThroughPipe(bitmap, c.bytes, c.after), glimtest::kInvalidGraphic);
        EXPECT_EQ(bitmap.Width(), 0);
    }
}

} // namespace
