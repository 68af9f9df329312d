// Loading a BMP file into TBitmap: the raster's layout, row access, and
// every way a load can fail without touching the picture loaded before.
#include "ConverterFixtures.h"
#include "support/BmpWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using glim::TBitmap;
using glimtest::BmpCompression;
using glimtest::BmpSpec;
using glimtest::Cut;
using glimtest::LoadBytes;
using glimtest::MakeBmp;
using glimtest::Outcome;

// A 5 x 3 24-bit picture whose every byte tells its row, column and channel.
glimtest::PixelRows FiveByThree()
{
    // Each pixel's three bytes encode its row and column, offset by 0x00, 0x40 and 0x80 per
    // channel, so a byte read from the wrong place shows where it came from.
    glimtest::PixelRows rows;
    for (std::uint32_t y = 0; y < 3; ++y) {
        rows.emplace_back();
        // The packed value's low byte is stored first in the file: pixel 4 of row 2 has low byte
        // 0x80 + 0x20 + 4 = 0xA4, then 0x64 and 0x24, the bytes checked below.
        for (std::uint32_t x = 0; x < 5; ++x)
            rows.back().push_back((0x10 * y + x) << 16 | (0x40 + 0x10 * y + x) << 8 | (0x80 + 0x10 * y + x));
    }
    return rows;
}

TEST(TBitmapLayout, TwentyFourBitRowsArePaddedAndReadTheSameInEitherStoredOrder)
{
    // Row 0 in stored byte order, 5 pixels of 3 bytes: 80 40 00 is pixel 0's low, middle and high
    // byte.
    const std::string expectedRow0 = std::string("\x80\x40\x00\x81\x41\x01\x82\x42\x02\x83\x43\x03\x84\x44\x04", 15);
    for (const bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        TBitmap bitmap;
        LoadBytes(bitmap, MakeBmp({.topDown = topDown, .pixels = FiveByThree()}));
        EXPECT_EQ(bitmap.Width(), 5);
        EXPECT_EQ(bitmap.Height(), 3);
        EXPECT_EQ(bitmap.PixelDepth(), 24);
        // 15 bytes of pixels pad to 16, a multiple of 4. Bottom-up files have a negative step
        // because row 1 lies before row 0 in memory, and top-down files have a positive one, yet
        // ScanLine(0) is the top row either way.
        EXPECT_EQ(bitmap.RowStep(), topDown ? 16 : -16);
        // Row addresses are linear in the row number, so rows can be walked by adding RowStep.
        EXPECT_EQ(bitmap.ScanLine(1) - bitmap.ScanLine(0), bitmap.RowStep());
        EXPECT_EQ(bitmap.ScanLine(2) - bitmap.ScanLine(0), 2 * bitmap.RowStep());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bitmap.ScanLine(0)), 15), expectedRow0);
        // Pixel 4 of row 2 is bytes 12 to 14.
        const std::uint8_t* row2 = bitmap.ScanLine(2);
        EXPECT_EQ(row2[12], 0xA4);
        EXPECT_EQ(row2[13], 0x64);
        EXPECT_EQ(row2[14], 0x24);
    }
}

TEST(TBitmapLayout, KeepsTheFileDepthAndRowSize)
{
    struct Case {
        std::uint16_t bits;
        BmpCompression compression;
        std::int32_t width;
        std::ptrdiff_t rowBytes;
    };
    const Case cases[] = {
        {1, BmpCompression::Rgb, 1, 4},    {1, BmpCompression::Rgb, 33, 8},   {4, BmpCompression::Rgb, 9, 8},
        {8, BmpCompression::Rgb, 5, 8},    {8, BmpCompression::Rle8, 5, 8},   {4, BmpCompression::Rle4, 9, 8},
        {16, BmpCompression::Rgb, 3, 8},   {16, BmpCompression::BitFields, 2, 4},
        {24, BmpCompression::Rgb, 4, 12},  {32, BmpCompression::Rgb, 3, 12}, {32, BmpCompression::BitFields, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits, compression " + std::to_string(int(c.compression)) +
                     ", width " + std::to_string(c.width));
        BmpSpec spec{.bitsPerPixel = c.bits, .compression = c.compression};
        // Four rows of pixel value 1, an index that every palette below can hold.
        spec.pixels.assign(4, std::vector<std::uint32_t>(static_cast<std::size_t>(c.width), 1));
        // Masks for the 16- and 32-bit bit-field cases.
        spec.masks = {0xF800, 0x07E0, 0x001F, 0};
        // Depths up to 8 are paletted, so they get a full table of 1 << bits entries: 2, 16 or
        // 256.
        if (c.bits <= 8)
            spec.palette.assign(std::size_t{1} << c.bits, {10, 20, 30});
        TBitmap bitmap;
        LoadBytes(bitmap, MakeBmp(spec));
        EXPECT_EQ(bitmap.PixelDepth(), c.bits);
        EXPECT_EQ(bitmap.Width(), c.width);
        EXPECT_EQ(bitmap.Height(), 4);
        // Row bytes are bits × width rounded up to whole bytes and then to a multiple of 4: 1 bit
        // × 33 = 33 bits, 5 bytes, 8. Run-length pictures take the size of their unpacked depth, 8
        // bits × 5 → 8. The step is negative because these files are bottom-up.
        EXPECT_EQ(bitmap.RowStep(), -c.rowBytes);
    }
}

TEST(TBitmapLayout, EightBitRowsHoldOneIndexPerPixel)
{
    // ScanLine shows the stored palette indexes 1, 2, 3, not the colours they name; the 3-byte
    // rows pad to 4.
    BmpSpec spec{.bitsPerPixel = 8, .pixels = {{1, 2, 3}, {4, 5, 6}}};
    spec.palette.assign(256, {});
    TBitmap bitmap;
    LoadBytes(bitmap, MakeBmp(spec));
    ASSERT_EQ(bitmap.PixelDepth(), 8);
    EXPECT_EQ(bitmap.RowStep(), -4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bitmap.ScanLine(0)), 3), "\x01\x02\x03");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bitmap.ScanLine(1)), 3), "\x04\x05\x06");
}

TEST(TBitmapLayout, EmptyFileGivesAnEmptyPicture)
{
    TBitmap bitmap;
    LoadBytes(bitmap, MakeBmp({.pixels = FiveByThree()}));
    // An empty byte string is not an error: it replaces the loaded picture with an empty one,
    // whose every ScanLine call then fails.
    LoadBytes(bitmap, "");
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
    EXPECT_EQ(bitmap.PixelDepth(), 0);
    EXPECT_EQ(Outcome([&] { bitmap.ScanLine(0); }), glimtest::kScanLineError);
}

TEST(TBitmapLayout, ScanLineChecksEveryRowNumber)
{
    TBitmap empty;
    TBitmap oneRow;
    LoadBytes(oneRow, MakeBmp({.pixels = {{1, 2, 3, 4}}}));
    TBitmap threeRows;
    LoadBytes(threeRows, MakeBmp({.pixels = FiveByThree()}));
    // Rows at both ends of the 32-bit range must be refused like any other row out of range.
    const std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    const std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const TBitmap* bitmap;
        std::int32_t row;
        bool valid;
    };
    const Case cases[] = {
        {&empty, 0, false},     {&empty, -1, false},    {&oneRow, 0, true},     {&oneRow, 1, false},
        {&oneRow, -1, false},   {&threeRows, 2, true},  {&threeRows, 3, false}, {&threeRows, kMin, false},
        {&threeRows, kMax, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("height " + std::to_string(c.bitmap->Height()) + ", row " + std::to_string(c.row));
        // Only row numbers from 0 to Height() − 1 succeed; an empty picture refuses even row 0.
        EXPECT_EQ(Outcome([&] { c.bitmap->ScanLine(c.row); }), c.valid ? "ok" : glimtest::kScanLineError);
    }
}

// ---- Failed loads -------------------------------------------------------

// A valid 8-bit picture to cut and bend: 40-byte header, 4-entry table.
BmpSpec Paletted()
{
    return {.bitsPerPixel = 8, .pixels = {{0, 1, 2}, {3, 2, 1}}, .palette = {{0, 0, 0}, {9, 9, 9}, {50, 50, 50}, {255, 255, 255}}};
}

// Writes a little-endian 32-bit value into a file at offset.
std::string Patch32(std::string file, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        file[offset + i] = static_cast<char>(value >> (8 * i));
    return file;
}

// Starts from the valid Paletted picture and changes one field, so each bad file differs from a
// loadable one in a single way.
std::string WithSpec(const std::function<void(BmpSpec&)>& change)
{
    BmpSpec spec = Paletted();
    change(spec);
    return MakeBmp(spec);
}

struct BadFile {
    const char* name;
    std::string bytes;
    // Held by reference, so each entry names kReadError or kInvalidGraphic instead of holding its
    // own copy.
    const std::string& expected;
};

std::vector<BadFile> BadFiles()
{
    using glimtest::kInvalidGraphic;
    using glimtest::kReadError;
    const std::string good = MakeBmp(Paletted());
    // A 14-byte file header, a 40-byte information header and 4 table entries of 4 bytes put the
    // rows at byte 70.
    const std::size_t pixelsAt = 14 + 40 + 4 * 4;
    std::string notBm = good;
    // Byte 1 is the signature's second letter, so the file starts "BA".
    notBm[1] = 'A';
    // A run-length picture whose height, at byte 22, is patched to −2 below so that it claims
    // top-down rows.
    std::string rle = MakeBmp({.bitsPerPixel = 8, .compression = BmpCompression::Rle8, .pixels = {{1, 1, 2}, {2, 2, 1}}, .palette = {{}, {}, {}}});
    // Files that end before what their headers promise, or whose offsets point past the end, give
    // kReadError; values that are present but not accepted give kInvalidGraphic. Byte 10 holds the
    // offset of the pixel rows and byte 14 the information header's size. A colour count of
    // 0xFFFFFFFF is a read error because its table cannot fit. A 0x7FFFFFFF square at 32 bits with
    // no pixel data is refused as invalid, not as short.
    return {
        {"one byte", Cut(good, 1), kReadError},
        {"ten bytes", Cut(good, 10), kReadError},
        {"thirteen bytes", Cut(good, 13), kReadError},
        {"ten bytes without a signature", std::string(10, 'x'), kReadError},
        {"file header only", Cut(good, 14), kReadError},
        {"cut in the header size", Cut(good, 16), kReadError},
        {"cut inside the information header", Cut(good, 14 + 39), kReadError},
        {"cut inside the colour table", Cut(good, 14 + 40 + 7), kReadError},
        {"cut inside the pixel rows", Cut(good, pixelsAt + 5), kReadError},
        {"cut in the last row's padding", Cut(good, good.size() - 1), kReadError},
        {"pixel offset past the end", Patch32(good, 10, static_cast<std::uint32_t>(good.size() + 1)), kReadError},
        {"gap pushes the rows past the end", Cut(WithSpec([](BmpSpec& s) { s.gapAfterTable = 6; }), good.size() + 5), kReadError},
        {"signature is not BM", notBm, kInvalidGraphic},
        {"planes 0", WithSpec([](BmpSpec& s) { s.planes = 0; }), kInvalidGraphic},
        {"planes 2", WithSpec([](BmpSpec& s) { s.planes = 2; }), kInvalidGraphic},
        {"header size 0", Patch32(good, 14, 0), kInvalidGraphic},
        {"header size 20", WithSpec([](BmpSpec& s) { s.headerSize = 20; }), kInvalidGraphic},
        {"header size 66", WithSpec([](BmpSpec& s) { s.headerSize = 66; }), kInvalidGraphic},
        {"width 0", WithSpec([](BmpSpec& s) { s.width = 0; }), kInvalidGraphic},
        {"negative width", WithSpec([](BmpSpec& s) { s.width = -3; }), kInvalidGraphic},
        {"height 0", WithSpec([](BmpSpec& s) { s.height = 0; }), kInvalidGraphic},
        {"lowest height", WithSpec([](BmpSpec& s) { s.height = std::numeric_limits<std::int32_t>::min(); }), kInvalidGraphic},
        {"2 bits per pixel", WithSpec([](BmpSpec& s) { s.bitsPerPixel = 2; }), kInvalidGraphic},
        {"0 bits per pixel", WithSpec([](BmpSpec& s) { s.bitsPerPixel = 0; }), kInvalidGraphic},
        {"64 bits per pixel", WithSpec([](BmpSpec& s) { s.bitsPerPixel = 64; }), kInvalidGraphic},
        {"JPEG data", WithSpec([](BmpSpec& s) { s.bitsPerPixel = 0; s.compression = BmpCompression::Jpeg; }), kInvalidGraphic},
        {"PNG data", WithSpec([](BmpSpec& s) { s.bitsPerPixel = 0; s.compression = BmpCompression::Png; }), kInvalidGraphic},
        {"PNG data claiming 24 bits", WithSpec([](BmpSpec& s) { s.bitsPerPixel = 24; s.compression = BmpCompression::Png; }), kInvalidGraphic},
        {"unknown compression", WithSpec([](BmpSpec& s) { s.compression = static_cast<BmpCompression>(11); }), kInvalidGraphic},
        {"RLE8 at 4 bits", WithSpec([](BmpSpec& s) { s.bitsPerPixel = 4; s.compression = BmpCompression::Rle8; }), kInvalidGraphic},
        {"RLE4 at 8 bits", WithSpec([](BmpSpec& s) { s.compression = BmpCompression::Rle4; }), kInvalidGraphic},
        {"bit fields at 24 bits", MakeBmp({.compression = BmpCompression::BitFields, .pixels = {{1}}, .masks = {0xFF0000, 0xFF00, 0xFF, 0}}), kInvalidGraphic},
        {"core header at 16 bits", MakeBmp({.headerSize = 12, .bitsPerPixel = 16, .pixels = {{1}}}), kInvalidGraphic},
        {"OS/2 2.x header at 16 bits", MakeBmp({.headerSize = 64, .bitsPerPixel = 16, .pixels = {{1}}}), kInvalidGraphic},
        {"short OS/2 2.x header at 32 bits", MakeBmp({.headerSize = 16, .bitsPerPixel = 32, .pixels = {{1}}}), kInvalidGraphic},
        // OS/2's compressions 3 and 4 are not bit fields and JPEG.
        {"OS/2 Huffman 1D", MakeBmp({.headerSize = 64, .bitsPerPixel = 1, .compression = BmpCompression::BitFields, .pixels = {{1}}, .palette = {{}, {}}}), kInvalidGraphic},
        {"OS/2 RLE24", MakeBmp({.headerSize = 64, .compression = BmpCompression::Jpeg, .pixels = {{1}}}), kInvalidGraphic},
        {"run-length rows stored top-down", [&] { std::string f = rle; return Patch32(f, 22, static_cast<std::uint32_t>(-2)); }(), kInvalidGraphic},
        {"more colours than 8 bits allow", WithSpec([](BmpSpec& s) { s.colorsUsed = 257; }), kInvalidGraphic},
        {"more colours than 1 bit allows", MakeBmp({.bitsPerPixel = 1, .pixels = {{1}}, .palette = {{}, {}, {}}}), kInvalidGraphic},
        {"table of a 24-bit picture runs past the end", MakeBmp({.pixels = {{1}}, .colorsUsed = 0xFFFFFFFF}), kReadError},
        {"cut inside the bit-field masks", Cut(MakeBmp({.bitsPerPixel = 16, .compression = BmpCompression::BitFields, .pixels = {{1}}, .masks = {0xF800, 0x07E0, 0x1F, 0}}), 14 + 40 + 6), kReadError},
        {"rows larger than the file", WithSpec([](BmpSpec& s) { s.width = 100000; s.height = 100000; }), kReadError},
        {"row and image bytes overflow", MakeBmp({.bitsPerPixel = 32, .width = 0x7FFFFFFF, .height = 0x7FFFFFFF, .pixelData = ""}), kInvalidGraphic},
    };
}

TEST(TBitmapLoadFailure, ReportsTheErrorAndKeepsThePreviousPicture)
{
    const std::string before = MakeBmp({.pixels = FiveByThree()});
    for (const BadFile& bad : BadFiles()) {
        SCOPED_TRACE(bad.name);
        // A fresh bitmap each round, so one bad file cannot affect the next.
        TBitmap bitmap;
        LoadBytes(bitmap, before);
        // Row 0's address and the row bytes are taken before the bad load, so the checks below
        // show that the old raster is kept in place, not rebuilt.
        const std::uint8_t* row0 = bitmap.ScanLine(0);
        const std::string rows = glimtest::RowBytes(bitmap, 15);
        EXPECT_EQ(Outcome([&] { LoadBytes(bitmap, bad.bytes); }), bad.expected);
        EXPECT_EQ(bitmap.Width(), 5);
        EXPECT_EQ(bitmap.Height(), 3);
        EXPECT_EQ(bitmap.PixelDepth(), 24);
        // 5 pixels × 3 bytes pad to 16, stored bottom-up.
        EXPECT_EQ(bitmap.RowStep(), -16);
        EXPECT_EQ(bitmap.ScanLine(0), row0);
        EXPECT_EQ(glimtest::RowBytes(bitmap, 15), rows);
    }
}

TEST(TBitmapLoadFailure, EveryHeaderVersionCutShortIsAReadError)
{
    // Each of these header sizes loads when the file is whole, as the second check shows.
    for (const std::uint32_t size : {12U, 16U, 40U, 52U, 56U, 64U, 108U, 124U}) {
        SCOPED_TRACE("header size " + std::to_string(size));
        const std::string file = MakeBmp({.headerSize = size, .pixels = {{1, 2}, {3, 4}}});
        TBitmap bitmap;
        // The file is cut one byte before the information header ends: 14 + 40 − 1 = 53 bytes for
        // the 40-byte header.
        EXPECT_EQ(Outcome([&] { LoadBytes(bitmap, Cut(file, 14 + size - 1)); }), glimtest::kReadError);
        // The whole file loads, so the error above comes from the cut alone.
        EXPECT_EQ(Outcome([&] { LoadBytes(bitmap, file); }), "ok");
    }
}

// ---- Files ----------------------------------------------------------------

TEST(TBitmapLoadFromFile, ReadsTheWholeFileByFullOrRelativeName)
{
    glimtest::TempDir dir;
    const std::string bytes = MakeBmp({.pixels = FiveByThree()});
    const std::string path = dir.Write("picture.bmp", bytes);
    TBitmap fromMemory;
    LoadBytes(fromMemory, bytes);

    TBitmap byPath;
    byPath.LoadFromFile(path);
    EXPECT_EQ(glimtest::RowBytes(byPath, 15), glimtest::RowBytes(fromMemory, 15));

    // Sets the process's working directory, against which the relative name below is resolved.
    std::filesystem::current_path(dir.Path());
    TBitmap byName;
    byName.LoadFromFile("picture.bmp");
    EXPECT_EQ(glimtest::RowBytes(byName, 15), glimtest::RowBytes(fromMemory, 15));

    // An empty file behaves like empty bytes: the load succeeds and leaves an empty picture.
    dir.Write("empty.bmp", "");
    byName.LoadFromFile("empty.bmp");
    EXPECT_EQ(byName.Height(), 0);
}

TEST(TBitmapLoadFromFile, OpenFailuresNameTheFullPathAndTheSystemText)
{
    glimtest::TempDir dir;
    std::filesystem::create_directory(dir.Path() / "folder.bmp");
    const std::string locked = dir.Write("locked.bmp", MakeBmp({.pixels = {{1}}}));
    ::chmod(locked.c_str(), 0);
    const bool root = ::geteuid() == 0;
    std::filesystem::current_path(dir.Path());
    struct Case {
        std::string name;
        std::string fullPath;
        std::string systemText;
    };
    // An absolute name, a bare name and one through ./sub/.. all report the same full path, so the
    // dot segments are resolved by text even though sub does not exist.
    std::vector<Case> cases = {
        {dir.File("missing.bmp"), dir.File("missing.bmp"), "No such file or directory"},
        {"missing.bmp", dir.File("missing.bmp"), "No such file or directory"},
        {"./sub/../missing.bmp", dir.File("missing.bmp"), "No such file or directory"},
        {"folder.bmp", dir.File("folder.bmp"), "Is a directory"},
    };
    if (!root) // root reads any file whatever its mode
        cases.push_back({"locked.bmp", locked, "Permission denied"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap bitmap;
        LoadBytes(bitmap, MakeBmp({.pixels = FiveByThree()}));
        // The message is the error class, the quoted full path, then the system's text for the
        // failure.
        EXPECT_EQ(Outcome([&] { bitmap.LoadFromFile(c.name); }),
                  "EFOpenError: Cannot open file \"" + c.fullPath + "\". " + c.systemText);
        // The earlier picture stays after a failed open.
        EXPECT_EQ(bitmap.Width(), 5);
    }
}

TEST(TBitmapLoadFromFile, ReadsStreamsOfUnknownLength)
{
    glimtest::TempDir dir;
    const std::string fifo = dir.File("pipe.bmp");
    // A FIFO has no size to read in advance, so the loader has to read until the writer closes its
    // end.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Larger than one read block, so the buffer has to grow.
    glimtest::PixelRows rows(300, std::vector<std::uint32_t>(300));
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            rows[y][x] = static_cast<std::uint32_t>(y * 7919 + x * 104729);
    // 300 pixels × 3 bytes give 900-byte rows, already a multiple of 4, so RowBytes compares whole
    // rows without padding.
    const std::string bytes = MakeBmp({.pixels = rows});
    // Opening a FIFO blocks until its other end is opened, so the writer runs on its own thread
    // while LoadFromFile opens the reading end.
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << bytes; });
    TBitmap fromPipe;
    fromPipe.LoadFromFile(fifo);
    // Joined after the load, by which time the writer's stream has been closed and its bytes read.
    writer.join();
    TBitmap fromMemory;
    LoadBytes(fromMemory, bytes);
    ASSERT_EQ(fromPipe.Height(), 300);
    EXPECT_EQ(glimtest::RowBytes(fromPipe, 900), glimtest::RowBytes(fromMemory, 900));
}

} // namespace
