/*
 * Allocates the buffer's block and reports a failed allocation as the program's out-of-memory
 * error.
 */
#include "base/ByteBuffer.h"

#include "base/OutOfMemory.h"

#include <cstring>
#include <new>

namespace glim {

ByteBuffer::ByteBuffer(std::size_t size)
{
    try {
        data_ = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    } catch (const std::bad_alloc&) {
        ThrowOutOfMemory();
    }
    size_ = size;
}

ByteBuffer ByteBuffer::Zeroed(std::size_t size)
{
    ByteBuffer buffer(size);
    std::memset(buffer.Data(), 0, size);
    return buffer;
}

void ByteBuffer::Truncate(std::size_t newSize) noexcept
{
    // A newSize at or above the current size changes nothing, so the buffer never grows past its
    // block.
    if (newSize < size_)
        size_ = newSize;
}

} // namespace glim
