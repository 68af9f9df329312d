#include "frames/RangeDecoder.h"

namespace glim {

using namespace range_coding;

RangeDecoder::RangeDecoder(std::string_view bytes) noexcept : bytes_(bytes)
{
    // The encoder's first byte is the carry-free start of its output: 0.
    broken_ = NextByte() != 0;
    for (int i = 1; i < kLeadBytes; ++i)
        code_ = (code_ << kByteBits) | NextByte();
}

int RangeDecoder::Decode(BitProbability& probability) noexcept
{
    const std::uint32_t bound = (range_ >> kProbabilityBits) * probability;
    int bit = 0;
    if (code_ < bound) {
        range_ = bound;
    } else {
        code_ -= bound;
        range_ -= bound;
        bit = 1;
    }
    Adapt(probability, bit);
    Normalise();
    return bit;
}

std::uint32_t RangeDecoder::DecodeDirect(int count) noexcept
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        range_ >>= 1;
        const std::uint32_t bit = code_ >= range_ ? 1U : 0U;
        code_ -= range_ & (0U - bit);
        value = (value << 1) | bit;
        Normalise();
    }
    return value;
}

// The range back to at least kTop, a byte at a time, as the encoder shifts.
void RangeDecoder::Normalise() noexcept
{
    while (range_ < kTop) {
        range_ <<= kByteBits;
        code_ = (code_ << kByteBits) | NextByte();
    }
}

// Past the end there are only zeros, and the stream is marked broken.
std::uint8_t RangeDecoder::NextByte() noexcept
{
    if (next_ >= bytes_.size()) {
        broken_ = true;
        return 0;
    }
    return static_cast<std::uint8_t>(bytes_[next_++]);
}

} // namespace glim
