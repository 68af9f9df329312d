// The 64-bit FNV-1a hash of a byte string: fixed, portable and ours, so a
// file that stores it reads the same on every machine and in every build.
#pragma once

#include <cstdint>
#include <string_view>

namespace glim {

std::uint64_t Fnv1a64(std::string_view bytes) noexcept;

} // namespace glim
