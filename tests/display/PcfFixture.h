// PCF fonts built in memory for the tests, written from the file format
// alone (X11's bdftopcf layout): a table of contents, then the BDF
// accelerators, metrics, bitmaps and encodings tables in that order, so a
// test can find and spoil any field.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace pcftest {

using Bytes = std::vector<std::uint8_t>;

// Format word bits.
inline constexpr std::uint32_t kMsbByte = 0x04;
inline constexpr std::uint32_t kMsbBit = 0x08;
inline constexpr std::uint32_t kCompressed = 0x100;
inline constexpr std::uint32_t kPad1 = 0, kPad2 = 1, kPad4 = 2;
inline constexpr std::uint32_t kUnit1 = 0x00, kUnit2 = 0x10, kUnit4 = 0x20;
// bdftopcf's choice, and that of the installed faces.
inline constexpr std::uint32_t kX11Bitmaps = kMsbByte | kMsbBit | kPad4 | kUnit1;

inline constexpr std::uint16_t kNoGlyph = 0xFFFF;

// The place of each table in the table of contents.
enum TableIndex : std::size_t { kAcceleratorsEntry = 0, kMetricsEntry, kBitmapsEntry, kEncodingsEntry };

struct Glyph {
    int left = 0;
    int right = 0;
    int advance = 0;
    int ascent = 0;
    int descent = 0;
    Bytes bitmap; // as stored, in the font's bitmap format
};

struct Font {
    bool msbNumbers = true;       // byte order of the metrics, encodings and accelerators
    bool compressedMetrics = true;
    std::uint32_t bitmapFormat = kX11Bitmaps;
    std::vector<Glyph> glyphs;
    int firstColumn = 0; // byte2 of the codes the encodings cover
    int lastColumn = 0;
    int firstRow = 0;    // byte1
    int lastRow = 0;
    std::vector<std::uint16_t> encodings; // row by row; kNoGlyph for none
    std::optional<std::pair<int, int>> ascentDescent = std::pair{7, 1}; // none: no accelerators table
};

Bytes Build(const Font& font);

// A face of width x height cells in bdftopcf's layout whose glyph 0 (every
// row filled with rowBits, leftmost pixel in the top bit) is named for every
// code page 437 character except those in `missing`.
Bytes Cp437Cells(int width, int height, std::uint8_t rowBits, const std::vector<char16_t>& missing = {});

// Field helpers for spoiling a file: the table of contents entry fields of
// table i, and writing 32-bit words in either order.
std::size_t TocField(std::size_t table, std::size_t field); // field: 0 type, 1 format, 2 size, 3 offset
std::uint32_t ReadLe32(const Bytes& b, std::size_t at);
Bytes WithLe32(Bytes b, std::size_t at, std::uint32_t v);
Bytes WithBe32(Bytes b, std::size_t at, std::uint32_t v);
Bytes WithBe16(Bytes b, std::size_t at, std::uint16_t v);

} // namespace pcftest
