// A BMP picture loaded into memory: width, height, the file's pixel depth and
// rows one fixed signed step apart, row 0 being the top row.
#pragma once

#include "base/ByteBuffer.h"
#include "base/SourceInput.h"
#include "converter/PixelFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace glim {

class TBitmap {
public:
    TBitmap();
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;
    // A picture made aside replaces another in one go.
    TBitmap(TBitmap&&) noexcept;
    TBitmap& operator=(TBitmap&&) noexcept;

    // Replaces the picture with the BMP file's; on failure nothing changes.
    void LoadFromFile(const std::string& fileName);
    // The same for the BMP picture a source holds, read through it
    // (ReadBmpSource: a stream within the budget its headers are measured
    // by); its peeked bytes are read again.
    void LoadFromSource(SourceInput& source);
    // The same for a BMP file already in memory (size bytes at data).
    void LoadFromMemory(const std::uint8_t* data, std::size_t size);
    // Makes the picture a top-down 24-bit one of this size, its rows
    // rowBytes apart (at least those of a 24-bit BMP file, 4-byte aligned;
    // a writer may want room past the row's end), and returns row 0 for
    // the caller to fill: a decoded frame goes straight in, with no BMP
    // file in between. The pixels are left as they were when the layout is
    // unchanged (the block is reused), else undefined. FileSize and
    // LoadHeapBytes are those of the equal BMP file. Throws
    // EInvalidGraphic for a size such a file cannot have, or rowBytes too
    // small; on failure nothing changes.
    std::uint8_t* PrepareTrueColour(int32_t width, int32_t height, std::size_t rowBytes);

    int32_t Width() const noexcept;
    int32_t Height() const noexcept;
    // Bits per pixel as the file gives them (1, 4, 8, 16, 24 or 32); 0 when empty.
    int PixelDepth() const noexcept;
    // First byte of row `row` (0 = top); throws EInvalidGraphicOperation
    // outside 0..Height-1.
    const std::uint8_t* ScanLine(int32_t row) const;
    // Signed distance in bytes from the start of row y to that of row y + 1.
    std::ptrdiff_t RowStep() const noexcept;
    // How the bytes of a row stand for colours: gives every pixel's true
    // colour whatever the depth.
    const PixelFormat& Format() const noexcept;
    // Bytes of the file the picture came from; 0 when empty.
    std::size_t FileSize() const noexcept;
    // The heap that loading the picture held at its peak: the file's bytes,
    // and for a run-length picture the decoded raster besides.
    std::size_t LoadHeapBytes() const noexcept;

private:
    // Makes the file's picture the content; the old one stays on failure.
    void Load(ByteBuffer file);

    // The rows live here: inside the file's own bytes for uncompressed
    // pictures (no second copy), in a decoded raster for run-length ones.
    ByteBuffer storage_;
    PixelFormat format_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::size_t rowZero_ = 0; // offset of row 0 in storage_
    std::ptrdiff_t rowStep_ = 0;
    std::size_t fileSize_ = 0;
    std::size_t loadHeapBytes_ = 0;
};

} // namespace glim
