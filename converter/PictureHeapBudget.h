// The heap that loading and converting one picture may take, told by the
// size of its file. A picture stored as it is keeps its rows in the file's
// bytes and its text is at most about 8 times the file (1 bit per pixel, a
// character each), far below the budget; run-length data of one colour
// decodes to about 127 raster bytes per file byte. The fixed part leaves
// room for small pictures, while a small file can no longer claim
// gigabytes.
#pragma once

#include <cstdint>
#include <limits>

namespace glim {

inline constexpr std::uint64_t kHeapBytesPerFileByte = 128;
inline constexpr std::uint64_t kHeapBaseBytes = std::uint64_t{64} << 20; // 64 MiB

// 128 bytes for each byte of the file, plus 64 MiB; at most the largest
// 64-bit value.
constexpr std::uint64_t PictureHeapBudget(std::uint64_t fileSize) noexcept
{
    constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();
    if (fileSize > (kLargest - kHeapBaseBytes) / kHeapBytesPerFileByte)
        return kLargest;
    return fileSize * kHeapBytesPerFileByte + kHeapBaseBytes;
}

} // namespace glim
