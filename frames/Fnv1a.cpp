#include "frames/Fnv1a.h"

namespace glim {

namespace {

// The published 64-bit FNV offset basis and prime.
constexpr std::uint64_t kOffsetBasis = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kPrime = 0x100000001b3ULL;

} // namespace

std::uint64_t Fnv1a64(std::string_view bytes) noexcept
{
    std::uint64_t hash = kOffsetBasis;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= kPrime;
    }
    return hash;
}

} // namespace glim
