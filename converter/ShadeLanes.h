// Shade arithmetic for vector lanes of 16 bits: the mean of a block and its
// ShadeRamp index without division, each checked against the plain rule
// over every value it can meet.
#pragma once

#include "converter/ShadeIndex.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace glim::lanes {

inline constexpr unsigned kWordScale = 1U << 16; // a high-half multiply divides by this

// The kernels sum one block per 64-bit lane and pack the totals of four
// groups of blocks into the four 16-bit slots of each lane.
inline constexpr int kPixelBytes = 3; // blue, green, red
inline constexpr int kQword = 8;
inline constexpr int kGroups = 4;
inline constexpr int kSlotBits = 16;
inline constexpr int kCacheLine = 64;

// Bytes of a row that a line of `characters` blocks reads: every block
// `stride` bytes on, and `summed` bytes of the last one.
constexpr std::int64_t BytesRead(std::int64_t characters, int stride, int summed)
{
    return characters > 0 ? (characters - 1) * stride + summed : 0;
}

// Shifted loads of a group of blocks, one block per lane: load j starts 8j
// bytes into the group, and lane k keeps only the bytes of block k. A block
// at least a lane long starts in lane k of the first load and ends in lane k
// of a later one, so every byte lands in one lane. How many loads a group
// needs (0 when blocks are shorter than a lane and would need loads from
// before the group):
constexpr int ShiftedLoads(int groupBlocks, int stride, int summed)
{
    return stride < kQword ? 0 : ((groupBlocks - 1) * (stride - kQword) + summed + kQword - 1) / kQword;
}

// Whether shifted load `load` keeps its byte `byte`.
constexpr bool ShiftedLoadKeeps(int stride, int summed, int load, int byte)
{
    const int at = kQword * load + byte;
    const int blockStart = stride * (byte / kQword);
    return at >= blockStart && at < blockStart + summed;
}

// Asks for the `bytes` from `from` ahead of their use (a hint that never faults).
inline void Prefetch(const std::uint8_t* from, int bytes)
{
    constexpr int kRead = 0;
    constexpr int kKeepInAllCaches = 3;
    for (int offset = 0; offset < bytes; offset += kCacheLine)
        __builtin_prefetch(from + offset, kRead, kKeepInAllCaches);
}

// A block total T becomes q = T / R through a high-half multiply by
// ceil(65536 / R), exact for every total a block can have.
template <int kR>
inline constexpr unsigned kReciprocal = (kWordScale + kR - 1) / kR;

template <int kR>
constexpr bool ReciprocalIsExact()
{
    for (unsigned total = 0; total <= kMaxShade * kR; ++total)
        if (total * kReciprocal<kR> / kWordScale != total / kR)
            return false;
    return true;
}

// The shade index: rounding half down and half up differ only at exact
// halves, and there the even one of the two is taken.
inline constexpr unsigned kHalfUp = kShadeStep / 2;
inline constexpr unsigned kHalfDown = kHalfUp - 1;
inline constexpr unsigned kHundredth = kWordScale / kShadeStep + 1; // (x * 656) >> 16 == x / 100 for x < 1000

constexpr unsigned LaneShadeIndex(unsigned q)
{
    const unsigned up = (q + kHalfUp) * kHundredth / kWordScale;
    const unsigned down = (q + kHalfDown) * kHundredth / kWordScale;
    return down + ((up ^ down) & down & 1U);
}

constexpr bool LaneShadeIndexIsExact()
{
    for (unsigned q = 0; q <= kMaxShade; ++q)
        if (LaneShadeIndex(q) != ShadeIndex(q))
            return false;
    return true;
}
static_assert(LaneShadeIndexIsExact());

// ShadeRamp padded to one 16-byte byte-shuffle table.
inline constexpr std::size_t kRampTableBytes = 16;
inline constexpr std::array<char, kRampTableBytes> kRampTable = [] {
    std::array<char, kRampTableBytes> ramp{};
    for (std::size_t i = 0; i < kShadeRamp.size(); ++i)
        ramp[i] = kShadeRamp[i];
    return ramp;
}();

} // namespace glim::lanes
