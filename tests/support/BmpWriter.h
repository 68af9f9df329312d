// Builds BMP files in memory for tests and benchmarks: every information
// header version, depth, row order, bit-field masks and RLE8/RLE4, plus the
// knobs that make a file hostile (wrong offsets, counts, raw pixel bytes).
// Written from the file format alone, so it checks the loader rather than
// repeating it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace glimtest {

struct Bgr {
    std::uint8_t b = 0;
    std::uint8_t g = 0;
    std::uint8_t r = 0;
};

enum class BmpCompression : std::uint32_t {
    Rgb = 0,
    Rle8 = 1,
    Rle4 = 2,
    BitFields = 3,
    Jpeg = 4,
    Png = 5,
    AlphaBitFields = 6,
};

// Rows of raw pixel values, top row first: palette indices at 1, 4 and 8
// bits, the packed value at 16 and 32 bits, 0xRRGGBB at 24 bits.
using PixelRows = std::vector<std::vector<std::uint32_t>>;

// One BMP file. The defaults give a valid bottom-up 24-bit file with a
// 40-byte header; width and height follow from `pixels` unless set.
struct BmpSpec {
    std::uint32_t headerSize = 40; // 12, 16, 40, 52, 56, 64, 108, 124 (or anything, to test)
    std::uint16_t bitsPerPixel = 24;
    BmpCompression compression = BmpCompression::Rgb;
    bool topDown = false; // negative height, top row stored first
    PixelRows pixels{};
    std::vector<Bgr> palette{};
    // red, green, blue, alpha; written after a 40-byte header for bit
    // fields, inside the longer headers always.
    std::array<std::uint32_t, 4> masks{};
    std::optional<std::int32_t> width{};       // header value instead of the pixels' width
    std::optional<std::int32_t> height{};      // header value (sign included) instead of the pixels'
    std::optional<std::uint32_t> colorsUsed{}; // default: 0 for a full table, else its size
    std::optional<std::uint32_t> pixelOffset{}; // default: right behind table and gap
    std::uint16_t planes = 1;
    std::uint32_t gapAfterTable = 0;        // unused bytes before the pixels
    std::optional<std::string> pixelData{};   // raw bytes instead of encoding `pixels`
};

std::string MakeBmp(const BmpSpec& spec);

// A 24-bit picture (bottom-up unless topDown) from colours, top row first.
std::string MakeBmp24(const std::vector<std::vector<Bgr>>& rows, bool topDown = false);

// A 24-bit picture whose pixels have the given sums of blue + green + red
// (0 to 765), top row first; the sum is spread over the three bytes.
std::string MakeBmp24FromSums(const std::vector<std::vector<unsigned>>& sums);

// Run-length data for rows of palette indices (top row first), stored
// bottom row first: runs for repeated indices, literal groups otherwise,
// an end-of-line after each row and an end-of-bitmap at the end.
std::string EncodeRle(const PixelRows& rows, int bitsPerPixel);

// An RLE8 picture whose bottom `rowsGiven` rows are runs of index 1 as long
// as they go, each row closed by an end-of-line, then an end-of-bitmap: the
// densest data a real picture of one colour has, about 127 raster bytes per
// byte of file.
std::string OneColourRle8(std::int32_t width, std::int32_t height, std::int32_t rowsGiven);

// The first `length` bytes of a file.
std::string Cut(const std::string& file, std::size_t length);

} // namespace glimtest
