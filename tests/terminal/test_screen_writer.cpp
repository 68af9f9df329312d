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
#include <optional>
#include <random>
#include <span>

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


// --- colour frames -------------------------------------------------------------

using glim::CellColours;

// The colour a terminal shows for a colour of the image, in a depth.
std::optional<std::uint32_t> ShownAs(std::uint32_t colour, ColourDepth depth)
{
    if (depth == ColourDepth::Palette256)
        return ModelColour{ModelColour::Kind::Palette, static_cast<std::uint32_t>(glim::Palette256Index(colour))}.Shown();
    return colour & kRgbMask;
}

// Every cell shows the image's colours, its own or the pen's: the paper,
// and the ink where a glyph shows.
void ExpectImageColours(const TerminalModel& terminal, const ScreenImage& image, ColourDepth depth)
{
    const CellColours pen = ScreenPen(depth).Colours();
    for (int r = 0; r < image.Rows(); ++r)
        for (int c = 0; c < image.Columns(); ++c) {
            const CellColours own = image.ColoursAt(r, c);
            const CellColours colours = own == glim::kPenColours ? pen : own;
            ASSERT_EQ(terminal.PaperAt(r, c).Shown(), ShownAs(colours.paper, depth)) << "paper at " << r << ", " << c;
            if (image.At(r, c) != glim::kBlank) {
                ASSERT_EQ(terminal.InkAt(r, c).Shown(), ShownAs(colours.ink, depth)) << "ink at " << r << ", " << c;
            }
        }
}

// Random screens as RandomScreens makes them, coloured the way colour
// frames are: each row's cells from a few colours (neighbours often share
// one; the pen's own colours and two of one palette entry among them),
// some cells left in the pen's, rows ending in blanks of a paper of their
// own. The next frame of a video drifts the colours of a few regions by a
// level or two and changes some glyphs.
class ColouredScreens {
public:
    explicit ColouredScreens(unsigned seed) : random_(seed) {}

    ScreenImage Fresh(int rows, int columns)
    {
        ScreenImage image = random_.Fresh(rows, columns);
        for (int r = 0; r < rows; ++r) {
            if (Below(3) == 0) {
                const int tail = Below(columns + 1);
                image.Put(r, columns - tail, std::string(static_cast<std::size_t>(tail), glim::kBlank));
            }
            const int from = Below(3) == 0 ? Below(columns) : 0;
            const int to = Below(3) == 0 ? from + Below(columns - from + 1) : columns;
            std::vector<CellColours> colours(static_cast<std::size_t>(to - from));
            for (std::size_t c = 0; c < colours.size(); ++c)
                colours[c] = c > 0 && Below(3) == 0 ? colours[c - 1] : Colours();
            if (to > from && Below(2) == 0)
                std::fill(colours.end() - 1 - Below(to - from), colours.end(), colours.back());
            image.PutColours(r, from, colours);
        }
        return image;
    }

    ScreenImage NextVideoFrame(const ScreenImage& image)
    {
        ScreenImage next = random_.Changed(image);
        for (int r = 0; r < next.Rows(); ++r)
            for (int c = 0; c < next.Columns(); ++c)
                if (image.ColoursAt(r, c) != glim::kPenColours && next.ColoursAt(r, c) == glim::kPenColours) {
                    const CellColours kept = image.ColoursAt(r, c); // Changed put glyphs in the pen's
                    next.PutColours(r, c, std::span(&kept, 1));
                }
        const int regions = Below(4);
        for (int i = 0; i < regions; ++i) {
            const int row = Below(next.Rows());
            const int from = Below(next.Columns());
            const int to = from + Below(next.Columns() - from + 1);
            for (int c = from; c < to; ++c) {
                CellColours cell = next.ColoursAt(row, c);
                if (cell == glim::kPenColours)
                    cell = Colours();
                cell.ink = Drift(cell.ink);
                cell.paper = Drift(cell.paper);
                next.PutColours(row, c, std::span(&cell, 1));
            }
        }
        return next;
    }

    int Below(int n) { return random_.Below(n); }

private:
    CellColours Colours()
    {
        static constexpr std::uint32_t kColours[] = {0x000000, 0xFFFFFF, 0x102030, 0x112131, 0xC08040, 0x40C0F0};
        return {kColours[Below(std::size(kColours))], kColours[Below(std::size(kColours))]};
    }
    std::uint32_t Drift(std::uint32_t colour)
    {
        constexpr int kChannelBits = 8;
        const int channel = Below(3) * kChannelBits;
        const std::uint32_t level = (colour >> channel) & 0xFF;
        const std::uint32_t drifted = level >= 0xFE ? level - 1 - Below(2) : level + 1 + Below(2);
        return (colour & ~(std::uint32_t{0xFF} << channel)) | drifted << channel;
    }

    RandomScreens random_;
};

// One step of a sequence: the image, and whether the screen was lost
// before it (another program drew on it; the player called Forget).
struct ColourStep {
    ScreenImage image;
    bool forgotten = false;
};

struct SequenceCase {
    const char* name;
    std::vector<ColourStep> (*make)(ColouredScreens& screens);
};

void PrintTo(const SequenceCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr int kSequenceSteps = 8;

std::vector<ColourStep> UnrelatedFrames(ColouredScreens& screens)
{
    const int rows = 1 + screens.Below(6);
    const int columns = 1 + screens.Below(14);
    std::vector<ColourStep> steps;
    for (int i = 0; i < kSequenceSteps; ++i)
        steps.push_back({screens.Fresh(rows, columns)});
    return steps;
}

std::vector<ColourStep> VideoFrames(ColouredScreens& screens)
{
    std::vector<ColourStep> steps{{screens.Fresh(1 + screens.Below(6), 1 + screens.Below(14))}};
    for (int i = 1; i < kSequenceSteps; ++i)
        steps.push_back({screens.NextVideoFrame(steps.back().image)});
    return steps;
}

// Colour frames between frames without colours, and a status line in the
// pen's colours over a colour frame, as the player draws them.
std::vector<ColourStep> ColourAndPlainFrames(ColouredScreens& screens)
{
    std::vector<ColourStep> steps = VideoFrames(screens);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        ScreenImage& image = steps[i].image;
        if (i % 3 == 1) {
            ScreenImage plain(image.Rows(), image.Columns());
            for (int r = 0; r < image.Rows(); ++r)
                plain.Put(r, 0, image.Row(r));
            image = plain;
        } else if (i % 3 == 2) {
            image.Put(image.Rows() - 1, 0, std::string(static_cast<std::size_t>(image.Columns()), 'i'));
        }
    }
    return steps;
}

std::vector<ColourStep> ResizedFrames(ColouredScreens& screens)
{
    std::vector<ColourStep> steps = VideoFrames(screens);
    for (std::size_t i = 2; i < steps.size(); i += 3)
        steps[i].image = screens.Fresh(1 + screens.Below(6), 1 + screens.Below(14));
    return steps;
}

std::vector<ColourStep> ForgottenFrames(ColouredScreens& screens)
{
    std::vector<ColourStep> steps = VideoFrames(screens);
    for (std::size_t i = 1; i < steps.size(); i += 2)
        steps[i].forgotten = true;
    return steps;
}

class ScreenWriterColours : public testing::TestWithParam<std::tuple<SequenceCase, ColourDepth>> {};

// One writer through a sequence into one terminal (a new one, of junk, when
// the size changes): after every update the terminal's cells, glyph, ink
// and paper, are those a whole redraw into junk leaves, which shows the
// image's colours; and the update is never longer than that redraw.
TEST_P(ScreenWriterColours, EveryUpdateLeavesTheScreenAsAFullColourRedraw)
{
    const auto& [c, depth] = GetParam();
    constexpr int kSequences = 150;
    ColouredScreens screens(2026);
    for (int sequence = 0; sequence < kSequences; ++sequence) {
        const std::vector<ColourStep> steps = c.make(screens);
        ScreenWriter writer(ScreenWriter::Mode::ChangedRuns, ScreenPen(depth));
        TerminalModel terminal(steps.front().image.Rows(), steps.front().image.Columns(), u'#', kJunkPen);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const ScreenImage& image = steps[i].image;
            SCOPED_TRACE("sequence " + std::to_string(sequence) + " step " + std::to_string(i) + ":\n" + Show(image));
            if (i > 0 && !image.SameSize(steps[i - 1].image))
                terminal = TerminalModel(image.Rows(), image.Columns(), u'#', kJunkPen);
            if (steps[i].forgotten) {
                terminal.Feed(std::string(glim::kResetPen) + "\x1b[41m\x1b[H\x1b[J");
                writer.Forget();
            }
            const std::string update = writer.Update(image);
            terminal.Feed(update);
            ASSERT_EQ(Show(terminal.Screen()), Show(image));
            ASSERT_TRUE(terminal.Errors().empty()) << Joined(terminal.Errors());
            const std::string whole = writer.FullRedraw(image);
            TerminalModel redrawn(image.Rows(), image.Columns(), u'#', kJunkPen);
            redrawn.Feed(whole);
            ASSERT_TRUE(redrawn.Errors().empty()) << Joined(redrawn.Errors());
            ExpectImageColours(redrawn, image, depth);
            ASSERT_EQ(terminal.Look(), redrawn.Look());
            ASSERT_LE(update.size(), kUpdateBrackets + whole.size());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, ScreenWriterColours,
    testing::Combine(testing::Values(SequenceCase{"Unrelated", UnrelatedFrames}, SequenceCase{"Video", VideoFrames},
                                     SequenceCase{"ColourAndPlain", ColourAndPlainFrames},
                                     SequenceCase{"Resized", ResizedFrames}, SequenceCase{"Forgotten", ForgottenFrames}),
                     testing::Values(ColourDepth::Palette256, ColourDepth::TrueColour)),
    [](const auto& tc) { return std::string(std::get<0>(tc.param).name) + DepthName(std::get<1>(tc.param)); });

// With the terminal's own colours a colour frame is drawn as text only:
// the same bytes as the frame without its colours, no colour code.
TEST(ScreenWriter, TerminalsOwnColoursDrawColourFramesAsTextOnly)
{
    ColouredScreens screens(31);
    for (int sequence = 0; sequence < 50; ++sequence) {
        ScreenWriter coloured;
        ScreenWriter plain;
        for (const ColourStep& step : VideoFrames(screens)) {
            ScreenImage text(step.image.Rows(), step.image.Columns());
            for (int r = 0; r < text.Rows(); ++r)
                text.Put(r, 0, step.image.Row(r));
            const std::string update = coloured.Update(step.image);
            ASSERT_EQ(update, plain.Update(text));
            ASSERT_EQ(update.find('m'), std::string::npos) << "an SGR sequence";
        }
    }
}

// The writer knows the colours the terminal is left in from update to
// update and across cursor moves: a changed cell costs a colour code only
// where its colours differ from those, and then only for what differs.
TEST(ScreenWriter, ColoursAreSentOnlyWhereTheTerminalsDiffer)
{
    constexpr CellColours kFirst{0x204060, 0xA0C0E0};
    constexpr CellColours kSecond{0xFF8000, 0x000080};
    ScreenImage image = Image(3, 10, {"aaaaaaaaaa", "aaaaaaaaaa", "aaaaaaaaaa"});
    const std::vector<CellColours> row(10, kFirst);
    for (int r = 0; r < 3; ++r)
        image.PutColours(r, 0, row);
    ScreenWriter writer(ScreenWriter::Mode::ChangedRuns, ScreenPen(ColourDepth::TrueColour));
    writer.Update(image);
    struct Step {
        const char* name;
        int row;
        int column;
        const char* glyph;
        CellColours colours;
        const char* bytes;
    };
    const Step steps[] = {
        {"a glyph in the colours set", 1, 5, "b", kFirst, "\x1b[2;6Hb"},
        {"a glyph in others", 1, 5, "c", kSecond, "\x1b[2;6H\x1b[38;2;255;128;0;48;2;0;0;128mc"},
        {"the colours before, set again", 2, 0, "d", kFirst, "\x1b[3H\x1b[38;2;32;64;96;48;2;160;192;224md"},
        {"only the paper", 0, 0, "a", {kFirst.ink, kSecond.paper}, "\x1b[1H\x1b[48;2;0;0;128ma"},
    };
    for (const Step& step : steps) {
        image.Put(step.row, step.column, step.glyph);
        image.PutColours(step.row, step.column, std::span(&step.colours, 1));
        EXPECT_EQ(writer.Update(image), std::string("\x1b[?2026h") + step.bytes + "\x1b[?2026l") << step.name;
    }
}

// Cells equal in their characters but not in their colours are changes,
// unless colours are not drawn; a blank's ink is never seen, so it is none.
TEST(EqualCells, ColoursCountWhereAsked)
{
    ScreenImage was = Image(1, 4, {"ab c"});
    ScreenImage now = was;
    const CellColours colours[] = {{1, 2}, {1, 2}, {3, 2}, {1, 2}};
    const CellColours drifted[] = {{1, 2}, {1, 5}, {4, 2}, {1, 2}};
    was.PutColours(0, 0, colours);
    now.PutColours(0, 0, drifted);
    glim::EqualCells equal;
    equal.Compare(was, now);
    EXPECT_EQ(equal.NextDiffering(0, 0), 1) << "the paper of b";
    EXPECT_EQ(equal.NextEqual(0, 1), 2) << "the blank, whose ink is not seen";
    EXPECT_EQ(equal.NextDiffering(0, 2), 4);
    equal.Compare(was, now, false);
    EXPECT_EQ(equal.NextDiffering(0, 0), 4) << "characters only";
    equal.Compare(Image(1, 4, {"ab c"}), was);
    EXPECT_EQ(equal.NextDiffering(0, 0), 0) << "against an image without colours";
}

// A glyph whose ink is its paper shows nothing but the paper: it is held
// as a blank, so the glyph changing under it is no change to send, and the
// terminal's ink at hand does for it.
TEST(ScreenImage, AGlyphInItsPapersColourIsABlank)
{
    ScreenImage was = Image(1, 3, {"a:c"});
    ScreenImage now = Image(1, 3, {"a*c"});
    const CellColours colours[] = {{1, 2}, {7, 7}, {1, 2}};
    was.PutColours(0, 0, colours);
    now.PutColours(0, 0, colours);
    EXPECT_EQ(now.At(0, 1), ' ');
    EXPECT_EQ(now.ColoursAt(0, 1), (CellColours{7, 7}));
    EXPECT_EQ(was, now);
    ScreenWriter writer(ScreenWriter::Mode::ChangedRuns, glim::ScreenPen(glim::ColourDepth::TrueColour));
    writer.Update(was);
    EXPECT_EQ(writer.Update(now), "");
}

// An image without colours and one whose colours are all the pen's look
// the same, so the writer sends nothing for either after the other.
TEST(ScreenImage, CellsInThePensColoursAreTheSameWithOrWithoutALayer)
{
    const ScreenImage plain = Image(1, 3, {"abc"});
    ScreenImage layered = plain;
    const CellColours colours[] = {{1, 2}};
    layered.PutColours(0, 1, colours);
    EXPECT_NE(plain, layered);
    layered.Put(0, 1, "b"); // over a colour, a character in the pen's
    EXPECT_TRUE(layered.HasColours());
    EXPECT_EQ(plain, layered);
    EXPECT_EQ(layered, plain);
}

} // namespace
