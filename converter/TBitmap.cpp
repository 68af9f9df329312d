/*
 * Loads a BMP picture from a named file, a source or a memory block into one byte buffer, and
 * reaches its rows through a base offset and a signed step, so that row 0 is the top row whichever
 * way the file stores them. Load changes only locals until every step that can throw is done, then
 * assigns all members together. PrepareTrueColour instead lays out a top-down 24-bit picture for a
 * caller to fill, with the sizes a plain BMP file of it would have.
 */
#include "converter/TBitmap.h"

#include "base/Errors.h"
#include "converter/BmpHeader.h"
#include "converter/BmpSource.h"
#include "converter/RleDecoder.h"

#include <cstring>
#include <limits>
#include <utility>

namespace glim {

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;
TBitmap::TBitmap(TBitmap&&) noexcept = default;
TBitmap& TBitmap::operator=(TBitmap&&) noexcept = default;

// A FIFO or device named here is read as any stream, within its budget.
void TBitmap::LoadFromFile(const std::string& fileName)
{
    SourceInput source = SourceInput::Open(fileName);
    LoadFromSource(source);
}

void TBitmap::LoadFromSource(SourceInput& source)
{
    Load(ReadBmpSource(source));
}

void TBitmap::LoadFromMemory(const std::uint8_t* data, std::size_t size)
{
    // Load takes the buffer over and may keep it as the row storage, so the caller's bytes are
    // copied, not borrowed; the size check keeps memcpy from being handed data when nothing is to
    // be copied.
    ByteBuffer copy(size);
    if (size > 0)
        std::memcpy(copy.Data(), data, size);
    Load(std::move(copy));
}

namespace {

constexpr int kTrueColourBits = 24;
constexpr std::size_t kTrueColourBytes = 3;
constexpr std::size_t kBmpRowAlignment = 4;
// BITMAPFILEHEADER and BITMAPINFOHEADER, before the rows of a plain 24-bit file.
constexpr std::size_t kTrueColourHeaderBytes = 14 + 40;

} // namespace

std::uint8_t* TBitmap::PrepareTrueColour(int32_t width, int32_t height, std::size_t rowBytes)
{
    if (width <= 0 || height <= 0)
        throw EInvalidGraphic();
    // The file's row is three bytes a pixel rounded up to a multiple of 4: width 5 gives 15 bytes,
    // padded to 16.
    const std::uint64_t fileRowBytes =
        (static_cast<std::uint64_t>(width) * kTrueColourBytes + kBmpRowAlignment - 1) / kBmpRowAlignment * kBmpRowAlignment;
    const std::uint64_t rows = static_cast<std::uint64_t>(height);
    const std::uint64_t filePixelBytes = fileRowBytes * rows;
    // Rejects pixels that with the 54-byte header would not fit a 32-bit file size, a rowBytes
    // below the file's row or not 4-aligned, and a rowBytes times height past size_t.
    if (filePixelBytes > std::numeric_limits<std::uint32_t>::max() - kTrueColourHeaderBytes ||
        rowBytes < fileRowBytes || rowBytes % kBmpRowAlignment != 0 ||
        rowBytes > std::numeric_limits<std::size_t>::max() / rows)
        throw EInvalidGraphic();
    const std::size_t bytes = rowBytes * static_cast<std::size_t>(height);
    if (storage_.Size() != bytes || rowZero_ != 0 || rowStep_ != static_cast<std::ptrdiff_t>(rowBytes))
        storage_ = ByteBuffer(bytes);
    // Nothing below can fail.
    format_ = PixelFormat(kTrueColourBits, {}, {});
    width_ = width;
    height_ = height;
    rowZero_ = 0;
    rowStep_ = static_cast<std::ptrdiff_t>(rowBytes);
    // Width 5 and height 2 give 16 * 2 + 54 = 86 bytes.
    fileSize_ = loadHeapBytes_ = static_cast<std::size_t>(filePixelBytes) + kTrueColourHeaderBytes;
    return storage_.Data();
}

void TBitmap::Load(ByteBuffer file)
{
    if (file.Size() == 0) {
        // An empty file is an empty picture, not an error.
        storage_ = ByteBuffer();
        format_ = PixelFormat();
        width_ = height_ = 0;
        rowZero_ = 0;
        rowStep_ = 0;
        fileSize_ = loadHeapBytes_ = 0;
        return;
    }
    const std::size_t fileSize = file.Size();
    // A throw from parsing or decoding leaves the old picture in place, since only locals change
    // before the assignments.
    const BmpHeader header = ParseBmpHeader(file.Data(), fileSize);
    PixelFormat format(header.bitsPerPixel, header.palette, header.masks);
    ByteBuffer storage;
    std::size_t firstRow = 0; // offset of the row the file stores first
    std::size_t loadHeapBytes = fileSize;
    // A run-length picture is decoded into a raster of its own while the file is still held, so
    // the peak counts both; an uncompressed one keeps the file itself, its rows from pixelOffset.
    if (header.IsRunLength()) {
        storage = DecodeRle(header, file.Data() + header.pixelOffset, fileSize - header.pixelOffset);
        loadHeapBytes += storage.Size();
    } else {
        storage = std::move(file);
        firstRow = header.pixelOffset;
    }
    const auto rowBytes = static_cast<std::ptrdiff_t>(header.rowBytes);
    // Offset of the row stored last: rowBytes 16, height 3 and firstRow 54 give 54 + 32 = 86.
    const std::size_t lastRow = firstRow + header.rowBytes * static_cast<std::size_t>(header.height - 1);

    // Nothing below can fail: the new picture replaces the old in one go.
    storage_ = std::move(storage);
    format_ = format;
    width_ = header.width;
    height_ = header.height;
    // A bottom-up file stores the bottom row first, so row 0 is the row stored last and the step
    // runs backwards.
    rowZero_ = header.topDown ? firstRow : lastRow;
    rowStep_ = header.topDown ? rowBytes : -rowBytes;
    fileSize_ = fileSize;
    loadHeapBytes_ = loadHeapBytes;
}

int32_t TBitmap::Width() const noexcept
{
    return width_;
}

int32_t TBitmap::Height() const noexcept
{
    return height_;
}

int TBitmap::PixelDepth() const noexcept
{
    return format_.BitsPerPixel();
}

const std::uint8_t* TBitmap::ScanLine(int32_t row) const
{
    if (row < 0 || row >= height_)
        throw EInvalidGraphicOperation();
    // With rowZero_ 86 and rowStep_ -16, row 2 is at 86 - 32 = 54, the row the file stores first.
    return storage_.Data() + rowZero_ + static_cast<std::ptrdiff_t>(row) * rowStep_;
}

std::ptrdiff_t TBitmap::RowStep() const noexcept
{
    return rowStep_;
}

const PixelFormat& TBitmap::Format() const noexcept
{
    return format_;
}

std::size_t TBitmap::FileSize() const noexcept
{
    return fileSize_;
}

std::size_t TBitmap::LoadHeapBytes() const noexcept
{
    return loadHeapBytes_;
}

} // namespace glim
