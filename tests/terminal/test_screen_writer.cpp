// The screen writer's bytes replayed into a model terminal: whatever the
// screen showed, an update must leave exactly the new image, as a whole
// redraw would, and changed runs must never cost more than that redraw.
#include "TerminalModel.h"

#include "display/Cp437.h"
#include "terminal/ScreenWriter.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <random>

namespace {

using glim::ScreenImage;
using glim::ScreenWriter;
using glimtest::TerminalModel;

// The synchronized-update brackets around every non-empty update.
constexpr std::size_t kUpdateBrackets = 16;

ScreenImage Image(int rows, int columns, const std::vector<std::u16string>& lines)
{
    ScreenImage image(rows, columns);
    for (std::size_t r = 0; r < lines.size(); ++r)
        for (std::size_t c = 0; c < lines[r].size(); ++c)
            image.Put(static_cast<int>(r), static_cast<int>(c), lines[r][c]);
    return image;
}

std::string Show(const ScreenImage& image)
{
    std::string text;
    for (int r = 0; r < image.Rows(); ++r) {
        for (const char16_t g : image.Row(r))
            glim::AppendUtf8(text, g);
        text += "|\n";
    }
    return text;
}

std::string Joined(const std::vector<std::string>& errors)
{
    std::string text;
    for (const std::string& e : errors)
        text += e + "; ";
    return text;
}

// Replays before then after through one writer into a terminal that showed
// junk first; the screen must be after.
void ExpectUpdateLeaves(const ScreenImage& before, const ScreenImage& after)
{
    TerminalModel terminal(after.Rows(), after.Columns(), u'#');
    ScreenWriter writer;
    terminal.Feed(writer.Update(before));
    ASSERT_EQ(Show(terminal.Screen()), Show(before));
    const std::string update = writer.Update(after);
    terminal.Feed(update);
    EXPECT_EQ(Show(terminal.Screen()), Show(after)) << "before:\n" << Show(before);
    EXPECT_TRUE(terminal.Errors().empty()) << Joined(terminal.Errors());
    if (!update.empty()) {
        EXPECT_LE(update.size(), kUpdateBrackets + ScreenWriter::FullRedraw(after).size());
    }
}

struct EdgeCase {
    const char* name;
    int rows;
    int columns;
    std::vector<std::u16string> before;
    std::vector<std::u16string> after;
};

void PrintTo(const EdgeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScreenWriterEdge : public testing::TestWithParam<EdgeCase> {};

TEST_P(ScreenWriterEdge, LeavesTheScreenAsAFullRedraw)
{
    const EdgeCase& c = GetParam();
    ExpectUpdateLeaves(Image(c.rows, c.columns, c.before), Image(c.rows, c.columns, c.after));
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, ScreenWriterEdge,
    testing::Values(
        EdgeCase{"LineShrinks", 3, 10, {u"abcdefgh", u"xyz"}, {u"abc", u"xyz"}},
        EdgeCase{"LineGrows", 3, 10, {u"abc", u"xyz"}, {u"abcdefghij", u"xyz"}},
        EdgeCase{"LineEmptied", 3, 10, {u"abc", u"xyz", u"123"}, {u"", u"xyz"}},
        EdgeCase{"FrameShorterThanTheScreen", 4, 6, {u"aaaaaa", u"bbbbbb", u"cccccc", u"dddddd"}, {u"", u"  ab"}},
        EdgeCase{"LastColumnOnly", 2, 5, {u"abcde", u"fghij"}, {u"abcdX", u"fghiY"}},
        EdgeCase{"LastColumnThenStartOfNextRow", 3, 5, {u"abcde", u"fghij"}, {u"abcdX", u"Yghij", u"Z"}},
        EdgeCase{"FullLastRowErasedAbove", 3, 4, {u"abcd", u"efgh", u"ijkl"}, {u"", u"", u"IJKL"}},
        EdgeCase{"FullRowThenBlankRows", 4, 4, {u"", u"", u"", u"wxyz"}, {u"abcd"}},
        EdgeCase{"PanByOneColumn", 3, 8, {u"0123456", u"abcdefg"}, {u"123456", u"bcdefg"}},
        EdgeCase{"ChangesJoinedOverAnEqualCell", 1, 8, {u"a.b.c"}, {u"A.B.C"}},
        EdgeCase{"ChangesFarApart", 1, 40, {u"a                                     b"},
                 {u"A                                     B"}},
        EdgeCase{"MultiByteGlyphs", 2, 6, {u"\u2591\u2592\u2593", u"\u00e9"}, {u"\u2591\u2588\u2593\u2502", u" \u00e9"}},
        EdgeCase{"BlankToContentAndBack", 2, 3, {}, {u"  x", u"x"}},
        EdgeCase{"EverythingBlanked", 2, 3, {u"abc", u"def"}, {}},
        EdgeCase{"Unchanged", 2, 3, {u"abc"}, {u"abc"}}),
    [](const auto& tc) { return std::string(tc.param.name); });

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
                image.Put(row, c, blank ? u' ' : Glyph());
        }
        return image;
    }

    int Below(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random_); }

private:
    char16_t Glyph()
    {
        static constexpr char16_t kGlyphs[] = {u' ', u' ', u'#', u'.', u'W', u'\u2591', u'\u00e9', u'\u2588'};
        return kGlyphs[Below(std::size(kGlyphs))];
    }

    std::mt19937 random_;
};

TEST(ScreenWriter, RandomPairsLeaveTheScreenAsAFullRedraw)
{
    RandomScreens random(16);
    for (int i = 0; i < 2000; ++i) {
        const int rows = 1 + random.Below(6);
        const int columns = 1 + random.Below(14);
        const ScreenImage before = random.Fresh(rows, columns);
        const ScreenImage after = random.Below(3) == 0 ? random.Fresh(rows, columns) : random.Changed(before);
        ExpectUpdateLeaves(before, after);
        if (HasFailure())
            return;
    }
}

TEST(ScreenWriter, FullRedrawDrawsOverAnyScreen)
{
    RandomScreens random(437);
    for (int i = 0; i < 300; ++i) {
        const ScreenImage image = random.Fresh(1 + random.Below(6), 1 + random.Below(14));
        TerminalModel terminal(image.Rows(), image.Columns(), u'\u2593');
        terminal.Feed(ScreenWriter::FullRedraw(image));
        ASSERT_EQ(Show(terminal.Screen()), Show(image));
        ASSERT_TRUE(terminal.Errors().empty()) << Joined(terminal.Errors());
    }
}

TEST(ScreenWriter, OneChangedCellCostsAFewBytes)
{
    RandomScreens random(7);
    const ScreenImage before = random.Fresh(60, 200);
    ScreenImage after = before;
    after.Put(30, 100, after.At(30, 100) == u'#' ? u'.' : u'#');
    ScreenWriter writer;
    writer.Update(before);
    const std::string update = writer.Update(after);
    EXPECT_EQ(update, "\x1b[?2026h\x1b[31;101H" + std::string(1, static_cast<char>(after.At(30, 100))) + "\x1b[?2026l");
}

TEST(ScreenWriter, AFrameUnlikeTheScreenFallsBackToAFullRedraw)
{
    const ScreenImage before = Image(2, 8, {u"abcdefgh", u"abcdefgh"});
    const ScreenImage after = Image(2, 8, {u"ABCDEFGH", u"ABCDEFGH"});
    ScreenWriter writer;
    writer.Update(before);
    EXPECT_EQ(writer.Update(after), "\x1b[?2026h" + ScreenWriter::FullRedraw(after) + "\x1b[?2026l");
}

TEST(ScreenWriter, RedrawsAllWhenTheScreenIsUnknownOrResized)
{
    const ScreenImage image = Image(2, 4, {u"ab"});
    const std::string whole = "\x1b[?2026h" + ScreenWriter::FullRedraw(image) + "\x1b[?2026l";
    ScreenWriter writer;
    EXPECT_EQ(writer.Update(image), whole) << "first update";
    EXPECT_EQ(writer.Update(image), "") << "nothing changed";
    writer.Forget();
    EXPECT_EQ(writer.Update(image), whole) << "after Forget";
    const ScreenImage wider = Image(2, 5, {u"ab"});
    EXPECT_EQ(writer.Update(wider), "\x1b[?2026h" + ScreenWriter::FullRedraw(wider) + "\x1b[?2026l");
}

TEST(ScreenWriter, FullRedrawModeWritesEveryFrameWhole)
{
    const ScreenImage image = Image(2, 4, {u"ab"});
    ScreenWriter writer(ScreenWriter::Mode::FullRedraw);
    writer.Update(image);
    EXPECT_EQ(writer.Update(image), "\x1b[?2026h" + ScreenWriter::FullRedraw(image) + "\x1b[?2026l");
}

TEST(ScreenImage, ControlCharactersNeverGetIn)
{
    ScreenImage image(1, 4);
    image.Put(0, 0, u'\x1b');
    image.Put(0, 1, u'\x9b'); // the one-character CSI
    image.Put(0, 2, u'\x7f');
    image.PutText(0, 3, "\a");
    EXPECT_EQ(image.Row(0), u"????");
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
