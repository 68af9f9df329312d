// Reading little-endian fields out of a byte buffer, and writing them. BMP,
// PSF and the colour file store their header fields this way; the callers
// check the bounds before they read.
#pragma once

#include <cstdint>
#include <string>

namespace glim {

inline std::uint16_t ReadU16(const std::uint8_t* p) noexcept
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t ReadU32(const std::uint8_t* p) noexcept
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::int32_t ReadI32(const std::uint8_t* p) noexcept
{
    return static_cast<std::int32_t>(ReadU32(p));
}

inline std::uint64_t ReadU64(const std::uint8_t* p) noexcept
{
    constexpr int kHalf = 32;
    return static_cast<std::uint64_t>(ReadU32(p)) | (static_cast<std::uint64_t>(ReadU32(p + sizeof(std::uint32_t))) << kHalf);
}

// Appends value's `bytes` lowest bytes, the lowest first.
inline void AppendLittleEndian(std::string& out, std::uint64_t value, int bytes)
{
    constexpr int kByteBits = 8;
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (i * kByteBits)) & 0xFF);
}

} // namespace glim
