// Reads the bits RangeEncoder wrote, from untrusted bytes: any bytes decode
// to some bits without reading past their end, and Whole() tells whether
// they were exactly one encoder's output to its last byte.
#pragma once

#include "frames/RangeEncoder.h"

#include <cstdint>
#include <string_view>

namespace glim {

class RangeDecoder {
public:
    explicit RangeDecoder(std::string_view bytes) noexcept;

    // The next bit, with the probability the encoder used; it adapts.
    int Decode(BitProbability& probability) noexcept;
    // The `count` bits RangeEncoder::EncodeDirect coded, top first.
    std::uint32_t DecodeDirect(int count) noexcept;
    // Every byte was read and none was missing, and the first byte was
    // the encoder's (always 0).
    bool Whole() const noexcept { return !broken_ && next_ == bytes_.size(); }

private:
    void Normalise() noexcept;
    std::uint8_t NextByte() noexcept;

    std::string_view bytes_;
    std::size_t next_ = 0;
    std::uint32_t range_ = 0xFFFFFFFF;
    std::uint32_t code_ = 0;
    bool broken_ = false;
};

} // namespace glim
