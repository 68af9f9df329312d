// Reading little-endian fields out of a byte buffer. BMP and PSF store their
// header fields this way; the callers check the bounds before they read.
#pragma once

#include <cstdint>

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

} // namespace glim
