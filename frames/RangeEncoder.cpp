#include "frames/RangeEncoder.h"

namespace glim {

using namespace range_coding;

namespace {
constexpr int kLowBits = 32;
constexpr std::uint32_t kCarryFree = 0xFF000000U;
constexpr std::uint64_t kLowKept = 0x00FFFFFFU;
constexpr std::uint8_t kAllOnes = 0xFF;
constexpr int kCacheShift = 24;
} // namespace

// A byte leaves only once no carry can change it: bytes of all ones wait
// (counted in cacheSize_) until the next one shows whether a carry comes.
void RangeEncoder::ShiftLow()
{
    if (static_cast<std::uint32_t>(low_) < kCarryFree || (low_ >> kLowBits) != 0) {
        const auto carry = static_cast<std::uint8_t>(low_ >> kLowBits);
        std::uint8_t pending = cache_;
        do {
            out_ += static_cast<char>(static_cast<std::uint8_t>(pending + carry));
            pending = kAllOnes;
        } while (--cacheSize_ != 0);
        cache_ = static_cast<std::uint8_t>(low_ >> kCacheShift);
    }
    ++cacheSize_;
    low_ = (low_ & kLowKept) << kByteBits;
}

std::string RangeEncoder::Finish()
{
    for (int i = 0; i < kLeadBytes; ++i)
        ShiftLow();
    return std::move(out_);
}

} // namespace glim
