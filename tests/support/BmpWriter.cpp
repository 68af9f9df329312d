/*
 * Assembles BMP files in memory from a BmpSpec. MakeBmp encodes the pixel bytes first (raw
 * override, RLE, or packed rows in storage order), because the information header records their
 * size. It then adds the bit-field masks, colour table and gap, and finally the 14-byte file
 * header whose size and offset sum those parts. Helpers fill unset spec fields: width from the
 * first row, height signed by row order, and the colours-used count from the palette. MakeBmp24,
 * MakeBmp24FromSums and OneColourRle8 only build a spec or raw data and hand it to MakeBmp.
 */
#include "support/BmpWriter.h"

#include <algorithm>

namespace glimtest {

namespace {

// "BM" plus file size, reserved and pixel offset: 2 + 4 + 4 + 4 = 14.
constexpr std::uint32_t kFileHeaderSize = 14;
// Size, then 16-bit width, height, planes and bit count: 4 + 2 + 2 + 2 + 2 = 12.
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
// Each threshold adds fields to the 40-byte header: three masks (52), the alpha mask (56),
// colour-space type plus 48 bytes (108), then intent, profile data, profile size and reserved
// (124).
constexpr std::uint32_t kV2HeaderSize = 52;
constexpr std::uint32_t kV3HeaderSize = 56;
constexpr std::uint32_t kV4HeaderSize = 108;
constexpr std::uint32_t kV5HeaderSize = 124;
constexpr std::uint32_t kSrgbColourSpace = 0x73524742; // 'sRGB'
constexpr std::size_t kV4ColourSpaceBytes = 48;       // endpoints and gamma after the type
constexpr std::uint32_t kIntentImages = 4;
constexpr std::int32_t kPixelsPerMetre = 2835;        // 72 dpi
// A run or literal count is one byte.
constexpr std::size_t kMaxRleCount = 255;
// Fewer than 3 literal pixels cannot use absolute mode, since escape values 0, 1 and 2 mean end of
// line, end of bitmap and delta.
constexpr std::size_t kMinLiteral = 3;

// Little-endian, low byte first: 0x1234 gives 0x34 then 0x12.
void PutU16(std::string& out, std::uint32_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void PutU32(std::string& out, std::uint32_t v)
{
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

bool IsBitFields(BmpCompression c)
{
    return c == BmpCompression::BitFields || c == BmpCompression::AlphaBitFields;
}

bool IsRle(BmpCompression c)
{
    return c == BmpCompression::Rle8 || c == BmpCompression::Rle4;
}

std::int32_t PictureWidth(const BmpSpec& spec)
{
    if (spec.width)
        return *spec.width;
    // With no rows and no width set, the width is 0.
    return spec.pixels.empty() ? 0 : static_cast<std::int32_t>(spec.pixels.front().size());
}

std::int32_t HeaderHeight(const BmpSpec& spec)
{
    if (spec.height)
        return *spec.height;
    const auto rows = static_cast<std::int32_t>(spec.pixels.size());
    // Three rows stored top-down give -3 in the header.
    return spec.topDown ? -rows : rows;
}

// One row of pixels packed at the given depth and padded to 4 bytes.
std::string PackRow(const std::vector<std::uint32_t>& row, int bits)
{
    std::string out;
    if (bits == 0) // JPEG or PNG data has no rows of its own
        return out;
    if (bits < 8) {
        // Pixels per byte, first pixel in the high bits. At 4 bits the row {1, 2, 3} packs to 0x12
        // and 0x30; missing trailing pixels count as 0.
        const auto perByte = static_cast<std::size_t>(8 / bits);
        for (std::size_t i = 0; i < row.size(); i += perByte) {
            unsigned byte = 0;
            for (std::size_t k = 0; k < perByte; ++k) {
                const std::uint32_t v = i + k < row.size() ? row[i + k] : 0;
                byte |= (v & ((1U << bits) - 1)) << (8 - bits * static_cast<int>(k + 1));
            }
            out.push_back(static_cast<char>(byte));
        }
    }
    // For depths below 8 no branch matches, so this loop adds nothing after the packing above.
    for (std::uint32_t v : row) {
        if (bits == 8)
            out.push_back(static_cast<char>(v));
        else if (bits == 16)
            PutU16(out, v);
        else if (bits == 24) {
            // A 0xRRGGBB value is stored blue, green, red.
            out.push_back(static_cast<char>(v & 0xFF));
            out.push_back(static_cast<char>((v >> 8) & 0xFF));
            out.push_back(static_cast<char>((v >> 16) & 0xFF));
        } else if (bits == 32)
            PutU32(out, v);
    }
    // Rows pad to a multiple of 4 bytes: three 24-bit pixels take 9 bytes, padded to 12.
    out.resize((out.size() + 3) / 4 * 4, '\0');
    return out;
}

std::string PixelBytes(const BmpSpec& spec)
{
    if (spec.pixelData)
        return *spec.pixelData;
    // RLE data ignores topDown and bitsPerPixel; Rle4 selects 4 bits and Rle8 selects 8.
    if (IsRle(spec.compression))
        return EncodeRle(spec.pixels, spec.compression == BmpCompression::Rle4 ? 4 : 8);
    std::string out;
    if (spec.topDown) {
        for (const auto& row : spec.pixels)
            out += PackRow(row, spec.bitsPerPixel);
    } else {
        // Bottom-up storage writes the last given row first.
        for (auto row = spec.pixels.rbegin(); row != spec.pixels.rend(); ++row)
            out += PackRow(*row, spec.bitsPerPixel);
    }
    return out;
}

std::uint32_t ColoursUsed(const BmpSpec& spec)
{
    if (spec.colorsUsed)
        return *spec.colorsUsed;
    // The && keeps the shift to depths of 8 or less. A table of exactly 2^bits entries is written
    // as 0, so 256 entries at 8 bits give 0 and 16 entries give 16.
    const bool full = spec.bitsPerPixel <= 8 && spec.palette.size() == (1U << spec.bitsPerPixel);
    return full ? 0 : static_cast<std::uint32_t>(spec.palette.size());
}

std::string InfoHeader(const BmpSpec& spec, std::size_t imageBytes)
{
    std::string out;
    PutU32(out, spec.headerSize);
    if (spec.headerSize == kCoreHeaderSize) {
        PutU16(out, static_cast<std::uint32_t>(PictureWidth(spec)));
        // The core header has 16-bit fields, so a top-down height of -3 is stored as 0xFFFD.
        PutU16(out, static_cast<std::uint32_t>(HeaderHeight(spec)));
        PutU16(out, spec.planes);
        PutU16(out, spec.bitsPerPixel);
        return out;
    }
    PutU32(out, static_cast<std::uint32_t>(PictureWidth(spec)));
    PutU32(out, static_cast<std::uint32_t>(HeaderHeight(spec)));
    PutU16(out, spec.planes);
    PutU16(out, spec.bitsPerPixel);
    PutU32(out, static_cast<std::uint32_t>(spec.compression));
    // The length of whatever pixel bytes MakeBmp will append, including a raw pixelData override.
    PutU32(out, static_cast<std::uint32_t>(imageBytes));
    PutU32(out, kPixelsPerMetre);
    PutU32(out, kPixelsPerMetre);
    PutU32(out, ColoursUsed(spec));
    PutU32(out, 0); // colours important
    // Headers of 52 bytes or more carry masks whatever the compression.
    if (spec.headerSize >= kV2HeaderSize)
        for (int i = 0; i < 3; ++i)
            PutU32(out, spec.masks[i]);
    if (spec.headerSize >= kV3HeaderSize)
        PutU32(out, spec.masks[3]);
    if (spec.headerSize >= kV4HeaderSize) {
        PutU32(out, kSrgbColourSpace);
        out.append(kV4ColourSpaceBytes, '\0');
    }
    if (spec.headerSize >= kV5HeaderSize) {
        PutU32(out, kIntentImages);
        PutU32(out, 0); // profile data
        PutU32(out, 0); // profile size
        PutU32(out, 0); // reserved
    }
    // The OS/2 2.x headers are this one cut after the bit count (16 bytes)
    // or followed by zeros (64: units, row order, rendering and colour
    // encoding, all the defaults). Sizes no version has are cut or padded
    // the same way.
    out.resize(spec.headerSize, '\0');
    return out;
}

// Masks follow the header only for a 40-byte header with bit fields (three, or four with alpha),
// so no file gets them both inside and after the header.
std::string MasksAfterHeader(const BmpSpec& spec)
{
    std::string out;
    if (spec.headerSize != kInfoHeaderSize || !IsBitFields(spec.compression))
        return out;
    const int count = spec.compression == BmpCompression::AlphaBitFields ? 4 : 3;
    for (int i = 0; i < count; ++i)
        PutU32(out, spec.masks[i]);
    return out;
}

// Core headers take 3-byte entries; every other header size takes 4, the last byte zero.
std::string ColourTable(const BmpSpec& spec)
{
    std::string out;
    for (const Bgr& c : spec.palette) {
        out.push_back(static_cast<char>(c.b));
        out.push_back(static_cast<char>(c.g));
        out.push_back(static_cast<char>(c.r));
        if (spec.headerSize != kCoreHeaderSize)
            out.push_back('\0');
    }
    return out;
}

// Run-length codes of one row.
void EncodeRleRow(std::string& out, const std::vector<std::uint32_t>& row, bool fourBit)
{
    // Counts equal values from i, at most 255.
    const auto runLength = [&](std::size_t i) {
        std::size_t j = i;
        while (j < row.size() && row[j] == row[i] && j - i < kMaxRleCount)
            ++j;
        return j - i;
    };
    const auto putRun = [&](std::size_t count, std::uint32_t v) {
        out.push_back(static_cast<char>(count));
        // At 4 bits the index fills both nibbles: index 3 gives 0x33.
        out.push_back(static_cast<char>(fourBit ? (v << 4) | v : v));
    };
    std::size_t i = 0;
    while (i < row.size()) {
        // Row {5,5,5,1,2,3,7,7} at 8 bits encodes as 03 05, then 00 03 01 02 03 00, then 02 07.
        if (runLength(i) >= 2) {
            const std::size_t n = runLength(i);
            putRun(n, row[i]);
            i += n;
            continue;
        }
        std::size_t end = i;
        // A literal group grows until the next position starts a run of two or more, or 255 pixels
        // are reached.
        while (end < row.size() && runLength(end) < 2 && end - i < kMaxRleCount)
            ++end;
        const std::size_t count = end - i;
        if (count < kMinLiteral) {
            // One or two lone pixels become runs of length 1.
            for (std::size_t k = i; k < end; ++k)
                putRun(1, row[k]);
        } else {
            out.push_back('\0');
            out.push_back(static_cast<char>(count));
            std::string data;
            for (std::size_t k = i; k < end; ++k) {
                if (!fourBit)
                    data.push_back(static_cast<char>(row[k]));
                else if ((k - i) % 2 == 0)
                    data.push_back(static_cast<char>(row[k] << 4));
                else
                    data.back() = static_cast<char>(data.back() | row[k]);
            }
            // Absolute data pads to an even byte count: three 8-bit pixels get one zero byte.
            data.resize(data.size() + data.size() % 2, '\0');
            out += data;
        }
        i = end;
    }
}

} // namespace

std::string EncodeRle(const PixelRows& rows, int bitsPerPixel)
{
    std::string out;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        EncodeRleRow(out, *row, bitsPerPixel == 4);
        out.push_back('\0');
        // Each row ends with 00 00 (end of line) except the last one written, the top row, which
        // gets 00 01 (end of bitmap) instead.
        out.push_back(std::next(row) == rows.rend() ? '\1' : '\0');
    }
    return out;
}

std::string MakeBmp(const BmpSpec& spec)
{
    // Pixels first: the information header records their byte count.
    const std::string pixels = PixelBytes(spec);
    const std::string header = InfoHeader(spec, pixels.size());
    const std::string masks = MasksAfterHeader(spec);
    const std::string table = ColourTable(spec);
    // The offset the pixels really have. A pixelOffset override changes only the field, not where
    // the pixels are written.
    const std::size_t natural = kFileHeaderSize + header.size() + masks.size() + table.size() + spec.gapAfterTable;

    std::string out = "BM";
    PutU32(out, static_cast<std::uint32_t>(natural + pixels.size()));
    PutU32(out, 0); // reserved
    PutU32(out, spec.pixelOffset.value_or(static_cast<std::uint32_t>(natural)));
    out += header + masks + table;
    out.append(spec.gapAfterTable, '\0');
    return out + pixels;
}

std::string MakeBmp24(const std::vector<std::vector<Bgr>>& rows, bool topDown)
{
    BmpSpec spec;
    spec.topDown = topDown;
    for (const auto& row : rows) {
        std::vector<std::uint32_t> values;
        for (const Bgr& c : row)
            values.push_back(static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b);
        spec.pixels.push_back(values);
    }
    return MakeBmp(spec);
}

std::string MakeBmp24FromSums(const std::vector<std::vector<unsigned>>& sums)
{
    std::vector<std::vector<Bgr>> rows;
    for (const auto& sumRow : sums) {
        std::vector<Bgr> row;
        for (unsigned s : sumRow) {
            // Blue takes up to 255, then green, then red takes the rest: 600 gives 255, 255, 90,
            // and 300 gives 255, 45, 0.
            const unsigned b = std::min(s, 255U);
            const unsigned g = std::min(s - b, 255U);
            row.push_back({static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g),
                           static_cast<std::uint8_t>(s - b - g)});
        }
        rows.push_back(row);
    }
    return MakeBmp24(rows);
}

std::string OneColourRle8(std::int32_t width, std::int32_t height, std::int32_t rowsGiven)
{
    constexpr std::size_t kMaxRun = 255;
    constexpr std::size_t kPaletteSize = 256;
    std::string row;
    // Each row becomes runs of at most 255 of index 1: width 600 gives FF 01 FF 01 5A 01. Width 0
    // gives no runs.
    for (auto left = static_cast<std::size_t>(width); left > 0; left -= std::min(left, kMaxRun)) {
        row.push_back(static_cast<char>(std::min(left, kMaxRun)));
        row.push_back('\1');
    }
    // End of line after each row.
    row.append(2, '\0');
    std::string data;
    // Two extra bytes for the end-of-bitmap code appended after the rows.
    data.reserve(row.size() * static_cast<std::size_t>(rowsGiven) + 2);
    for (std::int32_t i = 0; i < rowsGiven; ++i)
        data += row;
    data += std::string("\0\1", 2);
    // 256 palette entries make ColoursUsed write 0. A height above rowsGiven leaves the upper rows
    // undescribed by the data.
    return MakeBmp({.bitsPerPixel = 8, .compression = BmpCompression::Rle8, .palette = std::vector<Bgr>(kPaletteSize),
                    .width = width, .height = height, .pixelData = data});
}

std::string Cut(const std::string& file, std::size_t length)
{
    // A length beyond the file returns the whole file.
    return file.substr(0, std::min(length, file.size()));
}

} // namespace glimtest
