#include "export/JsonText.h"

#include <array>
#include <cstdint>

namespace glim {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";
constexpr char32_t kLineSeparator = 0x2028;
constexpr char32_t kParagraphSeparator = 0x2029;
constexpr char32_t kFirstNonControl = 0x20;
constexpr char32_t kDelete = 0x7F;
constexpr char32_t kLastC1 = 0x9F;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr int kHexDigitBits = 4;
constexpr int kEscapeHexDigits = 4;

struct Decoded {
    char32_t code = kReplacement;
    std::size_t length = 1; // bytes taken; a bad byte is taken alone
};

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

// The character at the start of bytes (not empty), or U+FFFD for one byte.
Decoded DecodeUtf8(std::string_view bytes) noexcept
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
    return {code, static_cast<std::size_t>(more) + 1};
}

bool IsControl(char32_t code) noexcept
{
    return code < kFirstNonControl || (code >= kDelete && code <= kLastC1);
}

void AppendEscape(std::string& out, char32_t code)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u";
    for (int digit = kEscapeHexDigits - 1; digit >= 0; --digit)
        out += kHex[(code >> (digit * kHexDigitBits)) % (sizeof kHex - 1)];
}

// A decoded character in UTF-8: its own bytes when they were valid.
void AppendDecoded(std::string& out, const Decoded& decoded, std::string_view bytes)
{
    if (decoded.code == kReplacement && decoded.length == 1)
        out += kReplacementUtf8;
    else
        out.append(bytes.substr(0, decoded.length));
}

void AppendJsonCharacter(std::string& out, const Decoded& decoded, std::string_view bytes)
{
    const char32_t code = decoded.code;
    switch (code) {
    case U'"':
        out += "\\\"";
        return;
    case U'\\':
        out += "\\\\";
        return;
    case U'\n':
        out += "\\n";
        return;
    case U'\r':
        out += "\\r";
        return;
    case U'<':
    case U'>':
    case U'&':
    case kLineSeparator:
    case kParagraphSeparator:
        AppendEscape(out, code);
        return;
    default:
        break;
    }
    if (IsControl(code))
        AppendEscape(out, code);
    else
        AppendDecoded(out, decoded, bytes);
}

} // namespace

void AppendJsonString(std::string& out, std::string_view utf8)
{
    out += '"';
    while (!utf8.empty()) {
        const Decoded next = DecodeUtf8(utf8);
        AppendJsonCharacter(out, next, utf8);
        utf8.remove_prefix(next.length);
    }
    out += '"';
}

std::string ShownUtf8(std::string_view bytes)
{
    std::string out;
    while (!bytes.empty()) {
        const Decoded next = DecodeUtf8(bytes);
        if (IsControl(next.code))
            out += kReplacementUtf8;
        else
            AppendDecoded(out, next, bytes);
        bytes.remove_prefix(next.length);
    }
    return out;
}

} // namespace glim
