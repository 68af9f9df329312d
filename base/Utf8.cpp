#include "base/Utf8.h"

#include <array>

namespace glim {

namespace {

constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr char32_t kLastCodePoint = 0x10FFFF;

// The smallest code point of each sequence length (shorter forms are
// overlong), by the number of continuation bytes.
constexpr std::array<char32_t, 4> kSmallest = {0, 0x80, 0x800, 0x10000};

// Lead bytes: the mask of the marker bits, the marker, and the payload bits
// kept, by the number of continuation bytes that follow.
struct LeadForm {
    unsigned mask;
    unsigned marker;
    unsigned payload;
};
constexpr std::array<LeadForm, 4> kLeadForms = {{{0x80, 0x00, 0x7F}, {0xE0, 0xC0, 0x1F}, {0xF0, 0xE0, 0x0F}, {0xF8, 0xF0, 0x07}}};
constexpr unsigned kContinuationMask = 0xC0;
constexpr unsigned kContinuationMarker = 0x80;
constexpr unsigned kContinuationPayload = 0x3F;
constexpr int kContinuationBits = 6;

int ContinuationBytes(unsigned char lead) noexcept
{
    for (std::size_t more = 0; more < kLeadForms.size(); ++more)
        if ((lead & kLeadForms[more].mask) == kLeadForms[more].marker)
            return static_cast<int>(more);
    return -1;
}

} // namespace

Utf8Char DecodeUtf8(std::string_view bytes) noexcept
{
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const int more = ContinuationBytes(lead);
    if (more < 0 || bytes.size() <= static_cast<std::size_t>(more))
        return {};
    char32_t code = lead & kLeadForms[static_cast<std::size_t>(more)].payload;
    for (int i = 1; i <= more; ++i) {
        const auto next = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
        if ((next & kContinuationMask) != kContinuationMarker)
            return {};
        code = (code << kContinuationBits) | (next & kContinuationPayload);
    }
    if (code < kSmallest[static_cast<std::size_t>(more)] || code > kLastCodePoint ||
        (code >= kFirstSurrogate && code <= kLastSurrogate))
        return {};
    return {code, static_cast<std::size_t>(more) + 1, true};
}

} // namespace glim
