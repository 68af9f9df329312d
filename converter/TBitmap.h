// A BMP picture loaded into memory: width, height, the file's pixel depth and
// rows one fixed signed step apart, row 0 being the top row.
#pragma once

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

    // Replaces the picture with the BMP file's; on failure nothing changes.
    void LoadFromFile(const std::string& fileName);

    int32_t Width() const noexcept;
    int32_t Height() const noexcept;
    // Bits per pixel as the file gives them (1, 4, 8, 16, 24 or 32); 0 when empty.
    int PixelDepth() const noexcept;
    // First byte of row `row` (0 = top); throws EInvalidGraphicOperation
    // outside 0..Height-1.
    const std::uint8_t* ScanLine(int32_t row) const;
    // Signed distance in bytes from the start of row y to that of row y + 1.
    std::ptrdiff_t RowStep() const noexcept;

    // (The loader may add what the converter needs to read every pixel's true
    // colour at any depth: palette, bit-field masks.)
};

} // namespace glim
