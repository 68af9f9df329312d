// A binary range coder of the LZMA kind: each bit is coded with an adaptive
// probability of its own context, so bits that are nearly always the same
// cost far less than one bit. The colour file codes its predicted colour
// bytes with it (ColourPlanes). RangeDecoder reads what this writes.
#pragma once

#include <cstdint>
#include <string>

namespace glim {

// The chance, in 1/2048ths, that the next bit of a context is 0.
using BitProbability = std::uint16_t;

namespace range_coding {
inline constexpr int kProbabilityBits = 11;
inline constexpr BitProbability kEvenChance = 1 << (kProbabilityBits - 1);
// How fast a probability follows its bits: a 32nd of the way each bit.
inline constexpr int kAdaptShift = 5;
inline constexpr std::uint32_t kTop = 1U << 24;
inline constexpr int kByteBits = 8;
// The bytes the decoder reads before the first bit, and so the bytes the
// encoder writes at the end.
inline constexpr int kLeadBytes = 5;

// Moves probability towards the bit just coded.
inline void Adapt(BitProbability& probability, int bit) noexcept
{
    if (bit == 0)
        probability = static_cast<BitProbability>(probability + (((1 << kProbabilityBits) - probability) >> kAdaptShift));
    else
        probability = static_cast<BitProbability>(probability - (probability >> kAdaptShift));
}
} // namespace range_coding

class RangeEncoder {
public:
    // Codes bit (0 or 1) with probability, which then adapts. Inline: a
    // colour file codes some ten bits a cell.
    void Encode(BitProbability& probability, int bit)
    {
        const std::uint32_t bound = (range_ >> range_coding::kProbabilityBits) * probability;
        if (bit == 0) {
            range_ = bound;
        } else {
            low_ += bound;
            range_ -= bound;
        }
        range_coding::Adapt(probability, bit);
        Normalise();
    }
    // Codes the low `count` bits of value, top first, each as even odds:
    // for bits that are near enough random, at less work than Encode.
    void EncodeDirect(std::uint32_t value, int count)
    {
        for (int bit = count - 1; bit >= 0; --bit) {
            range_ >>= 1;
            low_ += range_ & (0U - ((value >> bit) & 1U));
            Normalise();
        }
    }
    // The coded bytes; the encoder is done.
    std::string Finish();

private:
    // The range back to at least kTop, a byte shifted out at a time.
    void Normalise()
    {
        while (range_ < range_coding::kTop) {
            range_ <<= range_coding::kByteBits;
            ShiftLow();
        }
    }
    void ShiftLow();

    std::uint64_t low_ = 0;
    std::uint32_t range_ = 0xFFFFFFFF;
    std::uint8_t cache_ = 0;
    std::uint64_t cacheSize_ = 1;
    std::string out_;
};

} // namespace glim
