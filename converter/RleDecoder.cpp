#include "converter/RleDecoder.h"

#include "base/Errors.h"

#include <algorithm>
#include <cstring>

namespace glim {

namespace {

// Second byte of an escape (a pair whose first byte is 0).
constexpr std::uint8_t kEndOfLine = 0;
constexpr std::uint8_t kEndOfBitmap = 1;
constexpr std::uint8_t kDelta = 2;

constexpr unsigned kNibbleBits = 4;
constexpr unsigned kNibbleMask = 0x0F;

class RleDecoder {
public:
    RleDecoder(const BmpHeader& header, const std::uint8_t* data, std::size_t size)
        : data_(data), size_(size), width_(static_cast<std::uint64_t>(header.width)),
          height_(static_cast<std::uint64_t>(header.height)), rowBytes_(header.rowBytes),
          fourBit_(header.compression == BmpCompression::Rle4), raster_(ByteBuffer::Zeroed(header.imageBytes))
    {
    }

    ByteBuffer Decode()
    {
        for (;;) {
            if (Remaining() < 2) {
                // Data that stops once every row is given has said all it
                // had to, with or without its end-of-bitmap code.
                if (Complete())
                    break;
                throw EReadError();
            }
            const std::uint8_t count = data_[pos_];
            const std::uint8_t value = data_[pos_ + 1];
            pos_ += 2;
            if (count > 0)
                Run(count, value);
            else if (!Escape(value))
                break;
        }
        return std::move(raster_);
    }

private:
    std::size_t Remaining() const { return size_ - pos_; }

    // Past the last row, or past the last pixel of the last row.
    bool Complete() const { return y_ >= height_ || (y_ + 1 == height_ && x_ >= width_); }

    // Handles an escape; false at the end of the picture.
    bool Escape(std::uint8_t code)
    {
        switch (code) {
        case kEndOfLine:
            x_ = 0;
            ++y_;
            return true;
        case kEndOfBitmap:
            return false;
        case kDelta:
            if (Remaining() < 2)
                throw EReadError();
            x_ += data_[pos_];
            y_ += data_[pos_ + 1];
            pos_ += 2;
            return true;
        default:
            Literal(code);
            return true;
        }
    }

    // `count` pixels that repeat `value`: one index at 8 bits, two
    // alternating indices (high nibble first) at 4 bits.
    void Run(unsigned count, std::uint8_t value)
    {
        std::uint8_t* row = Row();
        const unsigned shown = Shown(count);
        if (!fourBit_) {
            std::memset(row + x_, value, shown);
        } else {
            for (unsigned i = 0; i < shown; ++i)
                PutNibble(row, x_ + i, i % 2 == 0 ? value >> kNibbleBits : value & kNibbleMask);
        }
        x_ += count;
    }

    // `count` indices given one by one, padded to a whole 16-bit word. Data
    // that ends right after the indices lacks only the padding.
    void Literal(unsigned count)
    {
        const std::size_t bytes = fourBit_ ? (count + 1) / 2 : count;
        if (Remaining() < bytes)
            throw EReadError();
        std::uint8_t* row = Row();
        const unsigned shown = Shown(count);
        const std::uint8_t* source = data_ + pos_;
        if (!fourBit_) {
            std::memcpy(row + x_, source, shown);
        } else {
            for (unsigned i = 0; i < shown; ++i) {
                const std::uint8_t byte = source[i / 2];
                PutNibble(row, x_ + i, i % 2 == 0 ? byte >> kNibbleBits : byte & kNibbleMask);
            }
        }
        pos_ += std::min(bytes + bytes % 2, Remaining());
        x_ += count;
    }

    // The row that the next pixels go into; it must be one of the picture's.
    std::uint8_t* Row()
    {
        if (y_ >= height_)
            throw EInvalidGraphic();
        return raster_.Data() + static_cast<std::size_t>(y_) * rowBytes_;
    }

    // How many of the next `count` pixels fall inside the row. Writers that
    // let runs cover the row's padding reach past its end; those pixels are
    // dropped.
    unsigned Shown(unsigned count) const
    {
        return x_ >= width_ ? 0 : static_cast<unsigned>(std::min<std::uint64_t>(count, width_ - x_));
    }

    static void PutNibble(std::uint8_t* row, std::uint64_t x, unsigned index)
    {
        const unsigned shift = x % 2 == 0 ? kNibbleBits : 0;
        row[x / 2] = static_cast<std::uint8_t>(row[x / 2] | (index << shift));
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::uint64_t width_;
    std::uint64_t height_;
    std::size_t rowBytes_;
    bool fourBit_;
    // Positions grow by at most 255 per two bytes of data, so 64 bits never
    // overflow however long the file.
    std::uint64_t x_ = 0;
    std::uint64_t y_ = 0;
    ByteBuffer raster_;
};

} // namespace

ByteBuffer DecodeRle(const BmpHeader& header, const std::uint8_t* data, std::size_t size)
{
    return RleDecoder(header, data, size).Decode();
}

} // namespace glim
