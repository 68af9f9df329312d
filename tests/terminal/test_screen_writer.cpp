// The screen writer's bytes replayed into a model terminal: whatever the
// screen showed, in whatever colours, an update must leave exactly the new
// image in the pen's colours, as a whole redraw would, and changed runs
// must never cost more than that redraw.
#include "TerminalModel.h"

#include "display/Cp437.h"
#include "terminal/EqualCells.h"
#include "terminal/ScreenPen.h"
#include "terminal/ScreenWriter.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <random>

namespace glim {

void PrintTo(ColourDepth depth, std::ostream* os);

} // namespace glim

namespace {

using glim::ColourDepth;
using glim::ScreenImage;
using glim::ScreenPen;
using glim::ScreenWriter;
using glimtest::ModelColour;
using glimtest::ModelPen;
using glimtest::TerminalModel;

// The synchronized-update brackets around every non-empty update.
constexpr std::size_t kUpdateBrackets = 16;
constexpr std::uint32_t kRgbMask = 0xFFFFFF;
// What the screen showed before: red glyphs on blue, and that pen still set.
const ModelPen kJunkPen = {{ModelColour::Kind::Palette, 1}, {ModelColour::Kind::Palette, 4}};

const ColourDepth kDepths[] = {ColourDepth::TerminalOwn, ColourDepth::Palette256, ColourDepth::TrueColour};

std::string DepthName(ColourDepth depth)
{
    switch (depth) {
    case ColourDepth::TerminalOwn: return "TerminalOwn";
    case ColourDepth::Palette256: return "Palette256";
    case ColourDepth::TrueColour: return "TrueColour";
    }
    return "?";
}

} // namespace

void glim::PrintTo(ColourDepth depth, std::ostream* os)
{
    *os << DepthName(depth);
}

namespace {

ScreenImage Image(int rows, int columns, const std::vector<std::string>& lines)
{
    ScreenImage image(rows, columns);
    for (std::size_t r = 0; r < lines.size(); ++r)
        image.Put(static_cast<int>(r), 0, lines[r]);
    return image;
}

std::string Show(const ScreenImage& image)
{
    std::string text;
    for (int r = 0; r < image.Rows(); ++r)
        text += glim::Cp437LineToUtf8(image.Row(r)) + "|\n";
    return text;
}

std::string Joined(const std::vector<std::string>& errors)
{
    std::string text;
    for (const std::string& e : errors)
        text += e + "; ";
    return text;
}

// With colours set, every cell shows the pen's paper, and every glyph its
// ink; with the terminal's own colours, no colour is ever sent.
void ExpectPenColours(const TerminalModel& terminal, const ScreenImage& shown, ColourDepth depth,
                      const std::string& bytes)
{
    if (depth == ColourDepth::TerminalOwn) {
        EXPECT_EQ(bytes.find('m'), std::string::npos) << "an SGR sequence";
        return;
    }
    for (int r = 0; r < shown.Rows(); ++r)
        for (int c = 0; c < shown.Columns(); ++c) {
            ASSERT_EQ(terminal.PaperAt(r, c).Shown(), glim::kDefaultPaper & kRgbMask) << "paper at " << r << ", " << c;
            if (shown.At(r, c) != glim::kBlank) {
                ASSERT_EQ(terminal.InkAt(r, c).Shown(), glim::kDefaultInk & kRgbMask) << "ink at " << r << ", " << c;
            }
        }
}

// Replays before then after through one writer into a terminal that showed
// junk first, in colours of its own; the screen must be after, looking as
// a whole redraw into the same junk leaves it.
void ExpectUpdateLeaves(const ScreenImage& before, const ScreenImage& after, ColourDepth depth = ColourDepth::TerminalOwn)
{
    TerminalModel terminal(after.Rows(), after.Columns(), u'#', kJunkPen);
    ScreenWriter writer(ScreenWriter::Mode::ChangedRuns, ScreenPen(depth));
    terminal.Feed(writer.Update(before));
    ASSERT_EQ(Show(terminal.Screen()), Show(before));
    const std::string update = writer.Update(after);
    terminal.Feed(update);
    EXPECT_EQ(Show(terminal.Screen()), Show(after)) << "before:\n" << Show(before);
    EXPECT_TRUE(terminal.Errors().empty()) << Joined(terminal.Errors());
    const std::string whole = writer.FullRedraw(after);
    TerminalModel redrawn(after.Rows(), after.Columns(), u'#', kJunkPen);
    redrawn.Feed(whole);
    EXPECT_EQ(terminal.Look(), redrawn.Look()) << "before:\n" << Show(before);
    ExpectPenColours(terminal, after, depth, update);
    if (!update.empty()) {
        EXPECT_LE(update.size(), kUpdateBrackets + whole.size());
    }
}

struct EdgeCase {
    const char* name;
    int rows;
    int columns;
    std::vector<std::string> before;
    std::vector<std::string> after;
};

void PrintTo(const EdgeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScreenWriterEdge : public testing::TestWithParam<std::tuple<EdgeCase, ColourDepth>> {};

TEST_P(ScreenWriterEdge, LeavesTheScreenAsAFullRedraw)
{
    const auto& [c, depth] = GetParam();
    ExpectUpdateLeaves(Image(c.rows, c.columns, c.before), Image(c.rows, c.columns, c.after), depth);
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, ScreenWriterEdge,
    testing::Combine(testing::Values(
        EdgeCase{"LineShrinks", 3, 10, {"abcdefgh", "xyz"}, {"abc", "xyz"}},
        EdgeCase{"LineGrows", 3, 10, {"abc", "xyz"}, {"abcdefghij", "xyz"}},
        EdgeCase{"LineEmptied", 3, 10, {"abc", "xyz", "123"}, {"", "xyz"}},
        EdgeCase{"FrameShorterThanTheScreen", 4, 6, {"aaaaaa", "bbbbbb", "cccccc", "dddddd"}, {"", "  ab"}},
        EdgeCase{"LastColumnOnly", 2, 5, {"abcde", "fghij"}, {"abcdX", "fghiY"}},
        EdgeCase{"LastColumnThenStartOfNextRow", 3, 5, {"abcde", "fghij"}, {"abcdX", "Yghij", "Z"}},
        EdgeCase{"FullLastRowErasedAbove", 3, 4, {"abcd", "efgh", "ijkl"}, {"", "", "IJKL"}},
        EdgeCase{"FullRowThenBlankRows", 4, 4, {"", "", "", "wxyz"}, {"abcd"}},
        EdgeCase{"PanByOneColumn", 3, 8, {"0123456", "abcdefg"}, {"123456", "bcdefg"}},
        EdgeCase{"ChangesJoinedOverAnEqualCell", 1, 8, {"a.b.c"}, {"A.B.C"}},
        EdgeCase{"ChangesFarApart", 1, 40, {"a                                     b"},
                 {"A                                     B"}},
        EdgeCase{"GlyphsOfTwoAndThreeBytes", 2, 6, {"\xB0\xB1\xB2", "\x82"}, {"\xB0\xDB\xB2\xB3", " \x82"}},
        EdgeCase{"BlankToContentAndBack", 2, 3, {}, {"  x", "x"}},
        EdgeCase{"EverythingBlanked", 2, 3, {"abc", "def"}, {}},
        EdgeCase{"ControlCharactersAsTheirPictures", 1, 6, {"ab"}, {"\x1b[2J\x07"}},
        EdgeCase{"Unchanged", 2, 3, {"abc"}, {"abc"}}),
        testing::ValuesIn(kDepths)),
    [](const auto& tc) { return std::string(std::get<0>(tc.param).name) + DepthName(std::get<1>(tc.param)); });

// Random screens of a few glyphs, some of them several bytes of UTF-8, with
// rows of any length; the second image either unrelated or a few cells,
// runs and row ends changed from the first, as the next video frame is.
class RandomScreens {
public:
    explicit RandomScreens(unsigned seed) : random_(seed) {}

    ScreenImage Fresh(int rows, int columns)
    {
        ScreenImage image(rows, columns);
        for (int r = 0; r < rows; ++r) {
            const int length = Below(columns + 1);
            for (int c = 0; c < length; ++c)
                image.Put(r, c, Glyph());
        }
        return image;
    }

    ScreenImage Changed(ScreenImage image)
    {
        const int changes = Below(6);
        for (int i = 0; i < changes; ++i) {
            const int row = Below(image.Rows());
            const int from = Below(image.Columns());
            const int length = Below(image.Columns() - from + 1);
            const bool blank = Below(4) == 0;
            for (int c = from; c < from + length; ++c)
                image.Put(row, c, blank ? " " : Glyph());
        }
        return image;
    }

    int Below(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random_); }

private:
    std::string Glyph()
    {
        // Blanks, one-byte glyphs, and glyphs of two and three bytes of UTF-8.
        static constexpr const char* kCharacters[] = {" ", " ", "#", ".", "W", "\xB0", "\x82", "\xDB", "\x1b"};
        return kCharacters[Below(std::size(kCharacters))];
    }

    std::mt19937 random_;
};

TEST(ScreenWriter, RandomPairsLeaveTheScreenAsAFullRedraw)
{
    for (const ColourDepth depth : kDepths) {
        SCOPED_TRACE(DepthName(depth));
        RandomScreens random(16);
        for (int i = 0; i < 2000; ++i) {
            const int rows = 1 + random.Below(6);
            const int columns = 1 + random.Below(14);
            const ScreenImage before = random.Fresh(rows, columns);
            const ScreenImage after = random.Below(3) == 0 ? random.Fresh(rows, columns) : random.Changed(before);
            ExpectUpdateLeaves(before, after, depth);
            if (HasFailure())
                return;
        }
    }
}

TEST(ScreenWriter, FullRedrawDrawsOverAnyScreenInThePensColours)
{
    for (const ColourDepth depth : kDepths) {
        SCOPED_TRACE(DepthName(depth));
        const ScreenWriter writer(ScreenWriter::Mode::ChangedRuns, ScreenPen(depth));
        RandomScreens random(437);
        for (int i = 0; i < 300; ++i) {
            const ScreenImage image = random.Fresh(1 + random.Below(6), 1 + random.Below(14));
            TerminalModel terminal(image.Rows(), image.Columns(), u'\u2593', kJunkPen);
            const std::string whole = writer.FullRedraw(image);
            terminal.Feed(whole);
            ASSERT_EQ(Show(terminal.Screen()), Show(image));
            ASSERT_TRUE(terminal.Errors().empty()) << Joined(terminal.Errors());
            ExpectPenColours(terminal, image, depth, whole);
            if (HasFailure())
                return;
        }
    }
}

// The block-at-a-time comparison against the plain one, cell by cell, for
// rows of every length around the block and bit-word sizes, more or less
// alike, with characters of all values.
TEST(EqualCells, ScansMatchACellByCellScan)
{
    std::mt19937 random(64);
    glim::EqualCells equal;
    for (int length = 1; length <= 140; ++length) {
        for (const int alike : {0, 50, 90}) {
            ScreenImage wasImage(2, length);
            ScreenImage nowImage(2, length);
            for (int row = 0; row < 2; ++row) {
                std::string was(static_cast<std::size_t>(length), ' ');
                std::string now = was;
                for (int c = 0; c < length; ++c) {
                    was[c] = static_cast<char>(random() % 256);
                    now[c] = static_cast<int>(random() % 100) < alike ? was[c]
                                                                      : static_cast<char>(was[c] ^ (1 << (random() % 8)));
                }
                wasImage.Put(row, 0, was);
                nowImage.Put(row, 0, now);
            }
            equal.Compare(wasImage, nowImage);
            std::size_t pairs = 0;
            for (int row = 0; row < 2; ++row) {
                const std::string_view was = wasImage.Row(row);
                const std::string_view now = nowImage.Row(row);
                const auto same = [&](int c) { return c < length && was[c] == now[c]; };
                for (int from = 0; from <= length; ++from) {
                    int nextEqual = from;
                    while (nextEqual < length && !same(nextEqual))
                        ++nextEqual;
                    int nextDiffering = from;
                    while (nextDiffering < length && same(nextDiffering))
                        ++nextDiffering;
                    int nextPair = from;
                    while (nextPair < length && !(same(nextPair) && same(nextPair + 1)))
                        ++nextPair;
                    int lastDiffering = from - 1;
                    while (lastDiffering >= 0 && same(lastDiffering))
                        --lastDiffering;
                    pairs += from < length && same(from) && same(from + 1) ? 1 : 0;
                    const std::string where = "length " + std::to_string(length) + " row " + std::to_string(row) +
                                              " from " + std::to_string(from);
                    ASSERT_EQ(equal.NextEqual(row, from), nextEqual) << where;
                    ASSERT_EQ(equal.NextDiffering(row, from), nextDiffering) << where;
                    ASSERT_EQ(equal.NextEqualPair(row, from), nextPair) << where;
                    ASSERT_EQ(equal.LastDiffering(row, from), lastDiffering) << where;
                }
            }
            ASSERT_EQ(equal.EqualPairs(), pairs) << "length " << length;
        }
    }
}

// Noise: nearly every cell changes, and the few that stay the same could
// save only a few bytes; the writer redraws whole without looking for runs.
TEST(ScreenWriter, AScreenOfNearlyOnlyChangesIsRedrawnWhole)
{
    const ScreenImage before = Image(3, 40, {std::string(40, 'a'), std::string(40, 'a'), std::string(40, 'a')});
    ScreenImage after = before;
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 40; c += 2)
            after.Put(row, c, "b"); // every other cell: no two equal side by side
    ScreenWriter writer;
    writer.Update(before);
    EXPECT_EQ(writer.Update(after), "\x1b[?2026h" + writer.FullRedraw(after) + "\x1b[?2026l");
}

// The pen stays set on the terminal from the update before: changed runs
// send no colour again.
TEST(ScreenWriter, OneChangedCellCostsAFewBytesInAnyColours)
{
    RandomScreens random(7);
    const ScreenImage before = random.Fresh(60, 200);
    ScreenImage after = before;
    after.Put(30, 100, after.At(30, 100) == '#' ? "." : "#");
    for (const ColourDepth depth : kDepths) {
        ScreenWriter writer(ScreenWriter::Mode::ChangedRuns, ScreenPen(depth));
        writer.Update(before);
        const std::string update = writer.Update(after);
        EXPECT_EQ(update, "\x1b[?2026h\x1b[31;101H" + std::string(1, static_cast<char>(after.At(30, 100))) + "\x1b[?2026l")
            << DepthName(depth);
    }
}

TEST(ScreenWriter, AFrameUnlikeTheScreenFallsBackToAFullRedraw)
{
    const ScreenImage before = Image(2, 8, {"abcdefgh", "abcdefgh"});
    const ScreenImage after = Image(2, 8, {"ABCDEFGH", "ABCDEFGH"});
    ScreenWriter writer;
    writer.Update(before);
    EXPECT_EQ(writer.Update(after), "\x1b[?2026h" + writer.FullRedraw(after) + "\x1b[?2026l");
}

// After Forget (the terminal was given back, its colours reset, and taken
// again) the screen gets its cells and its colours again.
TEST(ScreenWriter, RedrawsAllWhenTheScreenIsUnknownOrResized)
{
    const ScreenImage image = Image(2, 4, {"ab"});
    ScreenWriter writer(ScreenWriter::Mode::ChangedRuns, ScreenPen(ColourDepth::Palette256));
    const std::string whole = "\x1b[?2026h" + writer.FullRedraw(image) + "\x1b[?2026l";
    TerminalModel terminal(2, 4, u'#', kJunkPen);
    EXPECT_EQ(writer.Update(image), whole) << "first update";
    EXPECT_EQ(writer.Update(image), "") << "nothing changed";
    terminal.Feed(std::string(glim::kResetPen) + "\x1b[H\x1b[J");
    writer.Forget();
    const std::string again = writer.Update(image);
    EXPECT_EQ(again, whole) << "after Forget";
    terminal.Feed(again);
    ExpectPenColours(terminal, image, ColourDepth::Palette256, again);
    const ScreenImage wider = Image(2, 5, {"ab"});
    EXPECT_EQ(writer.Update(wider), "\x1b[?2026h" + writer.FullRedraw(wider) + "\x1b[?2026l");
}

TEST(ScreenWriter, FullRedrawModeWritesEveryFrameWhole)
{
    const ScreenImage image = Image(2, 4, {"ab"});
    ScreenWriter writer(ScreenWriter::Mode::FullRedraw);
    writer.Update(image);
    EXPECT_EQ(writer.Update(image), "\x1b[?2026h" + writer.FullRedraw(image) + "\x1b[?2026l");
}

TEST(ScreenWriter, ControlCharactersReachTheTerminalAsPicturesOnly)
{
    std::string all;
    for (int c = 0; c < 256; ++c)
        all += static_cast<char>(c);
    ScreenImage image(1, 256);
    image.Put(0, 0, all);
    const std::string update = ScreenWriter().Update(image);
    const std::string glyphs = update.substr(update.find("\x1b[H") + 3, update.rfind("\x1b[?2026l") - update.find("\x1b[H") - 3);
    for (const char byte : glyphs)
        EXPECT_FALSE((byte >= 0 && byte < 0x20) || byte == 0x7f) << "control byte " << int(byte);
    EXPECT_EQ(glyphs, glim::Cp437LineToUtf8(image.Row(0))) << "the glyphs the window draws";
}

// Each cell is one column, the cursor arithmetic of the writer rests on it:
// every glyph of the byte table is one column wide in a UTF-8 locale.
TEST(ScreenImage, EveryFrameGlyphIsOneColumnWide)
{
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr)
        GTEST_SKIP() << "no C.UTF-8 locale";
    for (int byte = 0; byte < 256; ++byte) {
        if (byte == glim::kTab)
            continue;
        EXPECT_EQ(::wcwidth(static_cast<wchar_t>(glim::Cp437Glyph(static_cast<unsigned char>(byte)))), 1)
            << "byte " << byte;
    }
    std::setlocale(LC_CTYPE, previous.c_str());
}

} // namespace
