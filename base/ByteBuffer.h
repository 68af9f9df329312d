// An owned block of bytes. A whole file is read straight into one, so the
// plain constructor leaves the bytes uninitialised: clearing megabytes that
// are overwritten at once would only cost time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace glim {

class ByteBuffer {
public:
    ByteBuffer() = default;
    // Uninitialised bytes. Throws EOSError when the memory cannot be had.
    explicit ByteBuffer(std::size_t size);
    // Bytes that all start at 0.
    static ByteBuffer Zeroed(std::size_t size);

    std::uint8_t* Data() noexcept { return data_.get(); }
    const std::uint8_t* Data() const noexcept { return data_.get(); }
    std::size_t Size() const noexcept { return size_; }
    // Forgets the bytes past newSize (newSize <= Size()); keeps the block.
    void Truncate(std::size_t newSize) noexcept;

private:
    std::unique_ptr<std::uint8_t[]> data_;
    std::size_t size_ = 0;
};

} // namespace glim
