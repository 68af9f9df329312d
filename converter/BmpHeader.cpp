#include "converter/BmpHeader.h"

#include "base/Errors.h"
#include "base/LittleEndian.h"
#include "converter/BmpSignature.h"
#include "converter/PictureHeapBudget.h"

#include <algorithm>
#include <limits>

namespace glim {

namespace {

// The 14-byte file header: "BM", file size, two reserved words, pixel offset.
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kPixelOffsetField = 10;
constexpr std::size_t kFieldBytes = 4;

// Information header versions, by their size.
constexpr std::uint32_t kCoreHeaderSize = 12;     // OS/2 1.x BITMAPCOREHEADER
constexpr std::uint32_t kOs2ShortHeaderSize = 16; // OS/2 2.x, cut after the bit count
constexpr std::uint32_t kInfoHeaderSize = 40;     // BITMAPINFOHEADER
constexpr std::uint32_t kOs2HeaderSize = 64;      // OS/2 2.x BITMAPINFOHEADER2
constexpr std::uint32_t kV2HeaderSize = 52;       // + red, green, blue masks
constexpr std::uint32_t kV3HeaderSize = 56;       // + alpha mask
constexpr std::uint32_t kV4HeaderSize = 108;      // + colour space
constexpr std::uint32_t kV5HeaderSize = 124;      // + rendering intent, profile

// Field offsets inside the information header.
constexpr std::size_t kCoreWidth = 4, kCoreHeight = 6, kCorePlanes = 8, kCoreBits = 10;
constexpr std::size_t kWidth = 4, kHeight = 8, kPlanes = 12, kBits = 14, kCompression = 16;
constexpr std::size_t kColoursUsed = 32, kMasksInHeader = 40;

constexpr std::size_t kCoreEntryBytes = 3; // blue, green, red
constexpr std::size_t kInfoEntryBytes = 4; // blue, green, red, reserved
constexpr std::size_t kRgbMaskCount = 3;
constexpr std::size_t kRgbaMaskCount = 4;

// Rows are padded to whole 32-bit words.
constexpr std::uint64_t kRowAlignBits = 32;
constexpr std::uint64_t kBitsPerByte = 8;

constexpr ChannelMasks kDefault16BitMasks{0x7C00, 0x03E0, 0x001F}; // 5-5-5
constexpr ChannelMasks kDefault32BitMasks{0x00FF0000, 0x0000FF00, 0x000000FF};

bool IsKnownHeaderSize(std::uint32_t size)
{
    switch (size) {
    case kCoreHeaderSize:
    case kOs2ShortHeaderSize:
    case kInfoHeaderSize:
    case kOs2HeaderSize:
    case kV2HeaderSize:
    case kV3HeaderSize:
    case kV4HeaderSize:
    case kV5HeaderSize:
        return true;
    default:
        return false;
    }
}

bool IsKnownDepth(int bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool IsPaletted(int bits)
{
    return bits <= 8;
}

bool IsOs2Header(std::uint32_t size)
{
    return size == kCoreHeaderSize || size == kOs2ShortHeaderSize || size == kOs2HeaderSize;
}

// OS/2 knows palettes and 24 bits only, and no bit fields: its compression
// values 3 and 4 stand for Huffman 1D and RLE24, which are not read.
bool FitsOs2(int bits, BmpCompression compression)
{
    const bool known = compression == BmpCompression::Rgb || compression == BmpCompression::Rle8 ||
                       compression == BmpCompression::Rle4;
    return known && (IsPaletted(bits) || bits == 24);
}

// Checks a depth against a compression; both come from the file.
bool FitsCompression(int bits, BmpCompression compression)
{
    switch (compression) {
    case BmpCompression::Rgb:
        return true;
    case BmpCompression::Rle8:
        return bits == 8;
    case BmpCompression::Rle4:
        return bits == 4;
    case BmpCompression::BitFields:
    case BmpCompression::AlphaBitFields:
        return bits == 16 || bits == 32;
    default: // JPEG, PNG and anything unknown
        return false;
    }
}

class HeaderParser {
public:
    // pixelsToo: the whole file is there, and its pixel data is checked
    // too; else only its first bytes, for the headers.
    HeaderParser(const std::uint8_t* file, std::size_t size, bool pixelsToo)
        : file_(file), size_(size), pixelsToo_(pixelsToo)
    {
    }

    BmpHeader Parse()
    {
        ReadFileHeader();
        ReadInfoHeader();
        CheckPicture();
        const std::size_t tableStart = kFileHeaderSize + infoSize_ + ReadMasks();
        PlacePixels(ReadPalette(tableStart));
        return std::move(header_);
    }

private:
    // The file must hold `end` bytes; a shorter one was cut off.
    void Need(std::uint64_t end) const
    {
        if (end > size_)
            throw EReadError();
    }
    const std::uint8_t* Info(std::size_t field) const { return file_ + kFileHeaderSize + field; }

    void ReadFileHeader()
    {
        Need(kFileHeaderSize);
        if (file_[0] != kBmpSignature[0] || file_[1] != kBmpSignature[1])
            throw EInvalidGraphic();
        pixelOffset_ = ReadU32(file_ + kPixelOffsetField);
        Need(kFileHeaderSize + kFieldBytes);
        infoSize_ = ReadU32(Info(0));
        if (!IsKnownHeaderSize(infoSize_))
            throw EInvalidGraphic();
        Need(kFileHeaderSize + std::uint64_t{infoSize_});
    }

    void ReadInfoHeader()
    {
        if (infoSize_ == kCoreHeaderSize) {
            header_.width = ReadU16(Info(kCoreWidth));
            header_.height = ReadU16(Info(kCoreHeight));
            planes_ = ReadU16(Info(kCorePlanes));
            header_.bitsPerPixel = ReadU16(Info(kCoreBits));
            return;
        }
        // The 16-byte OS/2 header ends after the bit count: no compression,
        // and a colour table as long as the depth allows.
        header_.width = ReadI32(Info(kWidth));
        const std::int32_t height = ReadI32(Info(kHeight));
        // The lowest height has no positive counterpart.
        if (height == std::numeric_limits<std::int32_t>::min())
            throw EInvalidGraphic();
        header_.topDown = height < 0;
        header_.height = height < 0 ? -height : height;
        planes_ = ReadU16(Info(kPlanes));
        header_.bitsPerPixel = ReadU16(Info(kBits));
        if (infoSize_ == kOs2ShortHeaderSize)
            return;
        header_.compression = static_cast<BmpCompression>(ReadU32(Info(kCompression)));
        coloursUsed_ = ReadU32(Info(kColoursUsed));
    }

    void CheckPicture() const
    {
        const int bits = header_.bitsPerPixel;
        if (planes_ != 1 || header_.width <= 0 || header_.height == 0 || !IsKnownDepth(bits))
            throw EInvalidGraphic();
        if (IsOs2Header(infoSize_) && !FitsOs2(bits, header_.compression))
            throw EInvalidGraphic();
        if (!FitsCompression(bits, header_.compression))
            throw EInvalidGraphic();
        // Run-length data is stored bottom row first only.
        if (header_.IsRunLength() && header_.topDown)
            throw EInvalidGraphic();
        if (IsPaletted(bits) && coloursUsed_ > (1U << bits))
            throw EInvalidGraphic();
    }

    // Reads the channel masks; returns how many bytes of them follow the
    // information header (only the 40-byte header keeps them outside).
    std::size_t ReadMasks()
    {
        const BmpCompression compression = header_.compression;
        const bool bitFields =
            compression == BmpCompression::BitFields || compression == BmpCompression::AlphaBitFields;
        if (!bitFields) {
            header_.masks = header_.bitsPerPixel == 16 ? kDefault16BitMasks : kDefault32BitMasks;
            return 0;
        }
        std::size_t outside = 0;
        std::size_t at = kMasksInHeader;
        if (infoSize_ == kInfoHeaderSize) {
            const std::size_t count =
                compression == BmpCompression::AlphaBitFields ? kRgbaMaskCount : kRgbMaskCount;
            outside = count * kFieldBytes;
            Need(kFileHeaderSize + infoSize_ + outside);
        }
        header_.masks.red = ReadU32(Info(at));
        header_.masks.green = ReadU32(Info(at += kFieldBytes));
        header_.masks.blue = ReadU32(Info(at += kFieldBytes));
        return outside;
    }

    // Reads the colour table that starts at tableStart; returns where it ends.
    std::uint64_t ReadPalette(std::size_t tableStart)
    {
        const int bits = header_.bitsPerPixel;
        const std::size_t entryBytes = infoSize_ == kCoreHeaderSize ? kCoreEntryBytes : kInfoEntryBytes;
        std::uint64_t count = coloursUsed_;
        if (IsPaletted(bits) && count == 0)
            count = 1U << bits;
        // The core and the short OS/2 header have no count; a pixel offset
        // inside the full table tells a shorter one.
        const bool counted = infoSize_ != kCoreHeaderSize && infoSize_ != kOs2ShortHeaderSize;
        if (!counted && pixelOffset_ > tableStart && pixelOffset_ < tableStart + count * entryBytes)
            count = (pixelOffset_ - tableStart) / entryBytes;
        const std::uint64_t tableEnd = tableStart + count * entryBytes;
        Need(tableEnd);
        if (IsPaletted(bits)) {
            header_.palette.resize(count);
            const std::uint8_t* entry = file_ + tableStart;
            for (PixelColour& colour : header_.palette) {
                colour = {entry[0], entry[1], entry[2]};
                entry += entryBytes;
            }
        }
        return tableEnd;
    }

    // Finds the pixel data and checks that the file holds it. An offset
    // pointing into the headers or the colour table cannot be meant: the
    // rows then start right behind the table.
    void PlacePixels(std::uint64_t tableEnd)
    {
        const std::uint64_t start = std::max<std::uint64_t>(pixelOffset_, tableEnd);
        const std::uint64_t rowBits = std::uint64_t{static_cast<std::uint32_t>(header_.width)} *
                                      static_cast<std::uint32_t>(header_.bitsPerPixel);
        const std::uint64_t rowBytes = (rowBits + kRowAlignBits - 1) / kRowAlignBits * (kRowAlignBits / kBitsPerByte);
        std::uint64_t imageBytes = 0;
        if (__builtin_mul_overflow(rowBytes, static_cast<std::uint64_t>(header_.height), &imageBytes) ||
            imageBytes > static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max()))
            throw EInvalidGraphic();
        header_.pixelOffset = static_cast<std::size_t>(start);
        header_.rowBytes = static_cast<std::size_t>(rowBytes);
        header_.imageBytes = static_cast<std::size_t>(imageBytes);
        if (pixelsToo_)
            CheckPixels(start, imageBytes);
    }

    void CheckPixels(std::uint64_t start, std::uint64_t imageBytes) const
    {
        Need(start);
        const std::uint64_t available = size_ - start;
        if (header_.IsRunLength()) {
            // The file and its raster are both held while decoding; past
            // the heap budget of one picture the file is a decompression
            // bomb, refused before the raster is taken.
            if (std::uint64_t{size_} + imageBytes > PictureHeapBudget(size_))
                throw EInvalidGraphic();
            if (available == 0)
                throw EReadError();
        } else if (imageBytes > available) {
            throw EReadError();
        }
    }

    const std::uint8_t* file_;
    std::size_t size_;
    bool pixelsToo_;
    BmpHeader header_;
    std::uint32_t pixelOffset_ = 0;
    std::uint32_t infoSize_ = 0;
    std::uint32_t planes_ = 0;
    std::uint32_t coloursUsed_ = 0;
};

} // namespace

BmpHeader ParseBmpHeader(const std::uint8_t* file, std::size_t size)
{
    return HeaderParser(file, size, true).Parse();
}

BmpHeader ParseBmpHeadersOnly(const std::uint8_t* head, std::size_t size)
{
    return HeaderParser(head, size, false).Parse();
}

} // namespace glim
