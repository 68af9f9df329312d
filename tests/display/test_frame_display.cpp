// How frame bytes become what the user sees: lines, and code page 437 glyphs.
#include "display/Cp437.h"
#include "frames/FrameLines.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>
#include <vector>

namespace {

// One table row: the case's name, used for test names and printing, then the frame text and the
// lines expected from it.
struct LinesCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

// Googletest uses this overload to print a parameter, so a failure shows the case name instead of
// raw text holding NUL, CR or high bytes.
void PrintTo(const LinesCase& c, std::ostream* os)
{
    *os << c.name;
}

class FrameLines : public testing::TestWithParam<LinesCase> {};

TEST_P(FrameLines, SplitAtEveryLineBreak)
{
    // The result is copied into strings so it can be compared with the expected vector, whatever
    // range type the call returns.
    const auto got = glim::SplitFrameLines(GetParam().text);
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), GetParam().lines);
}

// CR, LF and CRLF each end a line, but LF followed by CR counts as two breaks. Text with n breaks
// gives n + 1 lines, so empty text gives one empty line. Texts holding NUL are built with an
// explicit length, because a C string would stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Display, FrameLines,
    testing::Values(LinesCase{"Empty", "", {""}},
                    LinesCase{"LeadingBreakGivesEmptyFirstLine", "\r\n#*\r\n+.", {"", "#*", "+."}},
                    LinesCase{"OnlyBreak", "\r\n", {"", ""}},
                    LinesCase{"MixedBreaks", "A\nB\rC\r\nD", {"A", "B", "C", "D"}},
                    LinesCase{"TrailingLoneCr", "A\r", {"A", ""}},
                    LinesCase{"LfCrIsTwoBreaks", "A\n\rB", {"A", "", "B"}},
                    LinesCase{"NulAndHighBytesStay", std::string("\r\nA\0\xB0", 5), {"", std::string("A\0\xB0", 3)}}),
    [](const auto& tc) { return std::string(tc.param.name); });

class FrameArtLines : public testing::TestWithParam<LinesCase> {};

TEST_P(FrameArtLines, DropOnlyTheEmptyLinesBeforeTheArt)
{
    const auto got = glim::FrameArtLines(GetParam().text);
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), GetParam().lines);
}

// Only the empty lines before the first non-empty line are dropped. Blanks, tabs and NUL all count
// as art. Empty lines inside or after the art stay, and text made only of breaks gives no lines at
// all.
INSTANTIATE_TEST_SUITE_P(
    Display, FrameArtLines,
    testing::Values(LinesCase{"ReadersBreakAndTheFilesOwn", "\r\n\r\n#*\r\n+.", {"#*", "+."}},
                    LinesCase{"EveryKindOfBreak", "\n\r\r\n\rA", {"A"}},
                    LinesCase{"ALineOfBlanksIsArt", "\r\n  \r\nA", {"  ", "A"}},
                    LinesCase{"ATabIsArt", "\r\n\t", {"\t"}},
                    LinesCase{"ANulIsArt", std::string("\r\n\0", 3), {std::string("\0", 1)}},
                    LinesCase{"EmptyLinesInsideAndAfterStay", "\r\nA\r\n\r\nB\r\n", {"A", "", "B", ""}},
                    LinesCase{"EmptyLinesOnlyAreNoArt", "\r\n\r\n", {}},
                    LinesCase{"EmptyTextIsNoArt", "", {}}),
    [](const auto& tc) { return std::string(tc.param.name); });

// glibc's own IBM437 table, byte by byte, as a second opinion.
char16_t IconvCp437(unsigned char byte)
{
    // A converter is opened and closed for each byte. Any failure, including a missing IBM437
    // table, returns 0.
    iconv_t cd = iconv_open("UTF-16LE", "IBM437");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return 0;
    char in[1] = {static_cast<char>(byte)};
    // One input byte gives one UTF-16 unit, stored as two little-endian bytes and read back as low
    // then high. For example 0xB0, U+2591, comes out as 0x91 0x25.
    unsigned char out[4] = {};
    char* inp = in;
    char* outp = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = sizeof out;
    const size_t rc = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    return rc == static_cast<size_t>(-1) ? 0 : static_cast<char16_t>(out[0] | (out[1] << 8));
}

TEST(Cp437, PrintableBytesMatchTheSystemCodePage)
{
    // Probing with 'A' catches both a failed open and an absent table, since either one yields
    // something other than 'A'.
    if (IconvCp437('A') != u'A')
        GTEST_SKIP() << "this system's iconv has no IBM437 table";
    // Bytes below 0x20 are left out here because the font draws pictures for them, which the next
    // test checks.
    for (int b = 0x20; b <= 0xFF; ++b) {
        if (b == 0x7F)
            continue; // iconv keeps DEL a control; the font drew a house
        EXPECT_EQ(glim::Cp437Glyph(static_cast<unsigned char>(b)), IconvCp437(static_cast<unsigned char>(b)))
            << "byte " << b;
    }
}

TEST(Cp437, ControlBytesShowAsTheFontsPictures)
{
    EXPECT_EQ(glim::Cp437Glyph(0x00), u' ');
    EXPECT_EQ(glim::Cp437Glyph(0x01), u'\u263A');
    EXPECT_EQ(glim::Cp437Glyph(0x1B), u'\u2190');
    EXPECT_EQ(glim::Cp437Glyph(0x1F), u'\u25BC');
    EXPECT_EQ(glim::Cp437Glyph(0x7F), u'\u2302');
    EXPECT_EQ(glim::Cp437Glyph('\t'), u'\t');
}

TEST(Cp437, TerminalLineCarriesNoControlByte)
{
    // A frame must not be able to drive the terminal (escape sequences, bells).
    std::string all;
    // Every byte value, including escape, bell, tab and CR, goes into one line.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string out = glim::Cp437LineToUtf8(all);
    // The lead and continuation bytes of multi-byte UTF-8 glyphs are all 0x80 or above, so any hit
    // here is a raw control byte.
    for (const char c : out) {
        const auto u = static_cast<unsigned char>(c);
        EXPECT_FALSE(u < 0x20 || u == 0x7F) << "control byte " << int(u) << " in output";
    }
}

struct Utf8Case {
    const char* name;
    std::string line;
    int maxCells;
    std::string utf8;
    int cells;
};

void PrintTo(const Utf8Case& c, std::ostream* os)
{
    *os << c.name;
}

class Cp437Line : public testing::TestWithParam<Utf8Case> {};

TEST_P(Cp437Line, Converts)
{
    // Preset to -1 so that a call which never writes the count fails the check.
    int cells = -1;
    const std::string utf8 = glim::Cp437LineToUtf8(GetParam().line, GetParam().maxCells, &cells);
    EXPECT_EQ(utf8, GetParam().utf8);
    EXPECT_EQ(cells, GetParam().cells);
}

// A maxCells of -1 leaves the line uncut. Tabs stop every eight cells: in "ab\tc" the tab at cell
// 2 fills to cell 8, so 'c' makes nine cells. A tab already on a stop moves a full eight. The cut
// counts cells, not bytes: two shades are two cells but six UTF-8 bytes, and a tab's spaces are
// cut like any glyph.
INSTANTIATE_TEST_SUITE_P(
    Display, Cp437Line,
    testing::Values(Utf8Case{"Ascii", "#*+.", -1, "#*+.", 4},
                    Utf8Case{"Shades", "\xB0\xB1\xB2\xDB", -1, "\u2591\u2592\u2593\u2588", 4},
                    Utf8Case{"TwoByteGlyph", "\x80", -1, "\u00C7", 1},
                    Utf8Case{"TabToNextStop", "ab\tc", -1, "ab      c", 9},
                    Utf8Case{"TabOnStopGoesAFullStop", "12345678\tx", -1, "12345678        x", 17},
                    Utf8Case{"CutAtCells", "\xB0\xB0\xB0\xB0", 2, "\u2591\u2591", 2},
                    Utf8Case{"TabCutAtCells", "a\tb", 4, "a   ", 4},
                    Utf8Case{"ZeroCells", "abc", 0, "", 0}),
    [](const auto& tc) { return std::string(tc.param.name); });

} // namespace
