/*
 * Escapes UTF-8 text for a JSON string inside a script element, and cleans file names for display.
 * Both decode one character at a time with DecodeUtf8, copy valid characters' own bytes and write
 * U+FFFD for invalid ones.
 */
#include "export/JsonText.h"

#include "base/Utf8.h"

namespace glim {

namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";
constexpr char32_t kLineSeparator = 0x2028;
constexpr char32_t kParagraphSeparator = 0x2029;
constexpr char32_t kFirstNonControl = 0x20;
constexpr char32_t kDelete = 0x7F;
constexpr char32_t kLastC1 = 0x9F;
constexpr int kHexDigitBits = 4;
constexpr int kEscapeHexDigits = 4;

// Covers the C0 controls 0x00–0x1F, delete and the C1 range up to 0x9F.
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
void AppendDecoded(std::string& out, const Utf8Char& decoded, std::string_view bytes)
{
    if (!decoded.valid)
        out += kReplacementUtf8;
    else
        out.append(bytes.substr(0, decoded.length));
}

void AppendJsonCharacter(std::string& out, const Utf8Char& decoded, std::string_view bytes)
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
        const Utf8Char next = DecodeUtf8(utf8);
        AppendJsonCharacter(out, next, utf8);
        utf8.remove_prefix(next.length);
    }
    out += '"';
}

std::string ShownUtf8(std::string_view bytes)
{
    std::string out;
    while (!bytes.empty()) {
        const Utf8Char next = DecodeUtf8(bytes);
        // Unlike AppendJsonString, this replaces controls instead of escaping them, since the
        // result is shown rather than parsed.
        if (IsControl(next.code))
            out += kReplacementUtf8;
        else
            AppendDecoded(out, next, bytes);
        bytes.remove_prefix(next.length);
    }
    return out;
}

} // namespace glim
