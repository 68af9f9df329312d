/*
 * Maps the 256 frame bytes to code page 437 glyphs through one fixed table, turns those glyphs
 * into UTF-8 when the program is compiled, and converts a line of frame bytes into UTF-8 text.
 * Cp437Glyph reads the glyph table; Cp437LineToUtf8 reads the UTF-8 table, whose tab entry is a
 * blank, and expands tabs itself while counting cells against an optional limit.
 */
#include "display/Cp437.h"

#include <array>

namespace glim {
namespace {

// Entry c is the glyph of byte c, so the initialiser must list all 256 in byte order.
constexpr std::array<char16_t, kFrameBytes> kGlyphs = {
    // 0x00-0x1F: the pictures of the control bytes (the tab is kept for expansion)
    u' ', u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\t', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC',
    // 0x20-0x7E: ASCII
    u' ', u'!', u'"', u'#', u'$', u'%', u'&', u'\'', u'(', u')', u'*', u'+', u',', u'-', u'.', u'/',
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    u'@', u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O',
    u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W', u'X', u'Y', u'Z', u'[', u'\\', u']', u'^', u'_',
    u'`', u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i', u'j', u'k', u'l', u'm', u'n', u'o',
    u'p', u'q', u'r', u's', u't', u'u', u'v', u'w', u'x', u'y', u'z', u'{', u'|', u'}', u'~',
    u'\u2302', // 0x7F: the house
    // 0x80-0xFF
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7',
    u'\u00EA', u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5',
    u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9',
    u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3', u'\u00A5', u'\u20A7', u'\u0192',
    u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA',
    u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB',
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556',
    u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510',
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F',
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567',
    u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B',
    u'\u256A', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580',
    u'\u03B1', u'\u00DF', u'\u0393', u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4',
    u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E', u'\u03C6', u'\u03B5', u'\u2229',
    u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7', u'\u2248',
    u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u'\u00A0',
};

// Code points up to 0x7F take one UTF-8 byte, up to 0x7FF two, the rest three; each continuation
// byte carries six bits.
constexpr char16_t kLastOneByte = 0x7F;
constexpr char16_t kLastTwoByte = 0x7FF;
constexpr unsigned kContinuation = 0x80;
constexpr unsigned kTwoByteLead = 0xC0;
constexpr unsigned kThreeByteLead = 0xE0;
constexpr unsigned kSixBits = 0x3F;
constexpr int kSixBitShift = 6;

// Every glyph of the table lies in the Basic Multilingual Plane and none is
// a surrogate, so one to three bytes suffice.
constexpr Utf8Glyph Utf8Of(char16_t glyph)
{
    // Zero-initialised, so the padding past length holds zero bytes for writers that copy a fixed
    // four.
    Utf8Glyph out{};
    if (glyph <= kLastOneByte) {
        out.bytes[0] = static_cast<char>(glyph);
        out.length = 1;
    } else if (glyph <= kLastTwoByte) {
        // U+00E9, for instance, gives 0xC0 | 0x03 = 0xC3, then 0x80 | 0x29 = 0xA9.
        out.bytes[0] = static_cast<char>(kTwoByteLead | (glyph >> kSixBitShift));
        out.bytes[1] = static_cast<char>(kContinuation | (glyph & kSixBits));
        out.length = 2;
    } else {
        out.bytes[0] = static_cast<char>(kThreeByteLead | (glyph >> (2 * kSixBitShift)));
        out.bytes[1] = static_cast<char>(kContinuation | ((glyph >> kSixBitShift) & kSixBits));
        out.bytes[2] = static_cast<char>(kContinuation | (glyph & kSixBits));
        out.length = 3;
    }
    return out;
}

constexpr Utf8GlyphTable MakeUtf8Table()
{
    Utf8GlyphTable table{};
    for (std::size_t c = 0; c < table.size(); ++c)
        table[c] = Utf8Of(c == static_cast<unsigned char>(kTab) ? u' ' : kGlyphs[c]);
    return table;
}

} // namespace

char16_t Cp437Glyph(unsigned char byte) noexcept
{
    // An unsigned char cannot index past the 256-entry table.
    return kGlyphs[byte];
}

void AppendUtf8(std::string& out, char16_t glyph)
{
    out += Utf8Of(glyph).View();
}

// constinit makes it constant-initialised, so no other static initialiser can see it unbuilt.
constinit const Utf8GlyphTable kCp437Utf8 = MakeUtf8Table();

std::string Cp437LineToUtf8(std::string_view line, int maxCells, int* cellsOut)
{
    std::string out;
    // The byte count is a lower bound; glyphs of two or three bytes and expanded tabs may grow the
    // string further.
    out.reserve(line.size());
    int cells = 0;
    for (const char byte : line) {
        // The limit is checked before each byte, so maxCells 0 gives an empty string.
        if (maxCells >= 0 && cells >= maxCells)
            break;
        if (byte == kTab) {
            // A tab at cell 3 moves to 8 and writes five blanks; with maxCells 5 it writes two and
            // the next byte ends the loop.
            const int stop = NextTabStop(cells);
            for (; cells < stop && (maxCells < 0 || cells < maxCells); ++cells)
                out += ' ';
            continue;
        }
        // Every other byte, control bytes included, takes one cell showing its glyph.
        out += Cp437Utf8(static_cast<unsigned char>(byte)).View();
        ++cells;
    }
    if (cellsOut != nullptr)
        *cellsOut = cells;
    return out;
}

} // namespace glim
