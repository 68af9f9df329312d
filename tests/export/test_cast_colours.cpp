// A recording of colour frames, replayed event by event into the model
// terminal: after each event every cell of the canvas shows its frame
// byte's glyph in the byte's ink and paper (a tab's blanks in the tab's),
// and every cell the frame does not reach shows the default paper, also
// where an earlier, larger frame drew.
#include "terminal/TerminalModel.h"

#include "display/Cp437.h"
#include "export/CastWriter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using glim::CellColours;
using glim::ColourGrid;
using glimtest::TerminalModel;

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr int kHexBase = 16;
constexpr std::size_t kUnicodeEscapeDigits = 4;

// The text of the JSON string starting at `at` (its opening quote), as the
// writer escapes: the short escapes and \uXXXX of the basic plane.
std::string JsonStringAt(std::string_view json, std::size_t at)
{
    std::string text;
    for (++at; at < json.size() && json[at] != '"'; ++at) {
        if (json[at] != '\\') {
            text += json[at];
            continue;
        }
        const char escape = json[++at];
        if (escape == 'u') {
            const auto code = std::stoul(std::string(json.substr(at + 1, kUnicodeEscapeDigits)), nullptr, kHexBase);
            glim::AppendUtf8(text, static_cast<char16_t>(code));
            at += kUnicodeEscapeDigits;
        } else {
            text += escape == 'n' ? '\n' : escape == 'r' ? '\r' : escape == 't' ? '\t' : escape;
        }
    }
    return text;
}

// The output of every event of a cast, in order.
std::vector<std::string> Events(const std::string& cast)
{
    constexpr std::string_view kOutput = "\"o\", ";
    std::vector<std::string> events;
    for (std::size_t at = cast.find(kOutput); at != std::string::npos; at = cast.find(kOutput, at + 1))
        events.push_back(JsonStringAt(cast, at + kOutput.size()));
    return events;
}

// A grid whose every cell has its own colours, from its place.
ColourGrid Numbered(std::int64_t lines, std::int64_t columns)
{
    ColourGrid grid{lines, columns, {}};
    for (std::int64_t line = 0; line < lines; ++line) {
        for (std::int64_t column = 0; column < columns; ++column) {
            const auto place = static_cast<std::uint32_t>(line * columns + column);
            grid.cells.push_back({0x100000 + place, 0x800000 + place});
        }
    }
    return grid;
}

// A frame as the screen should show it: each canvas row's glyphs, and for
// each cell the grid cell whose colours it shows (nullopt: the default).
struct Shown {
    std::vector<std::string> rows;
    std::vector<std::vector<std::optional<std::pair<int, int>>>> cells;
};

void ExpectScreen(TerminalModel& terminal, const Shown& shown, const ColourGrid* grid)
{
    EXPECT_EQ(terminal.Errors(), std::vector<std::string>{});
    const glim::ScreenImage screen = terminal.Screen();
    for (std::size_t row = 0; row < shown.rows.size(); ++row) {
        for (std::size_t column = 0; column < shown.rows[row].size(); ++column) {
            SCOPED_TRACE("row " + std::to_string(row) + ", column " + std::to_string(column));
            const auto r = static_cast<int>(row);
            const auto c = static_cast<int>(column);
            EXPECT_EQ(screen.At(r, c), shown.rows[row][column]);
            const auto& place = shown.cells[row][column];
            const CellColours want = place && grid != nullptr ? *grid->At(place->first, place->second)
                                                              : CellColours{kBlack, kWhite};
            EXPECT_EQ(terminal.PaperAt(r, c).Shown(), want.paper);
            if (shown.rows[row][column] != ' ') {
                EXPECT_EQ(terminal.InkAt(r, c).Shown(), want.ink);
            }
        }
    }
}

using Place = std::optional<std::pair<int, int>>;
constexpr Place kNone = std::nullopt;
Place At(int line, int column)
{
    return std::pair{line, column};
}

TEST(CastColours, EachEventShowsItsFramesCellsInTheirColoursOverTheDefaultPaper)
{
    const glim::CellExtent canvas{12, 3};
    // Ragged lines, a tab, empty lines before the art; then a smaller frame
    // without colours, then a smaller colour frame over what both left.
    const std::string first = "\r\n\r\nab\tc\r\n\x1b" "d";
    const ColourGrid firstColours = Numbered(2, 4);
    const std::string second = "\r\nxy";
    const std::string third = "\r\n\xB0\r\n\r\nz";
    const ColourGrid thirdColours = Numbered(3, 1);

    std::string cast;
    glim::CastWriter writer([&cast](std::string_view b) { cast.append(b); }, canvas, "t", 100);
    writer.AddFrame(first, &firstColours);
    writer.AddFrame(second, nullptr);
    writer.AddFrame(third, &thirdColours);
    writer.Finish();
    const std::vector<std::string> events = Events(cast);
    ASSERT_EQ(events.size(), 4U) << cast;

    const std::vector<Place> blankRow(12, kNone);
    const std::vector<Shown> shown = {
        {{"ab      c   ", "\x1b" "d          ", "            "},
         {{At(0, 0), At(0, 1), At(0, 2), At(0, 2), At(0, 2), At(0, 2), At(0, 2), At(0, 2), At(0, 3), kNone, kNone,
           kNone},
          {At(1, 0), At(1, 1), kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
          blankRow}},
        {{"xy          ", "            ", "            "}, {blankRow, blankRow, blankRow}},
        {{"\xB0           ", "            ", "z           "},
         {{At(0, 0), kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
          blankRow,
          {At(2, 0), kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone}}},
    };
    const std::vector<const ColourGrid*> grids = {&firstColours, nullptr, &thirdColours};
    TerminalModel terminal(canvas.rows, canvas.columns);
    for (std::size_t k = 0; k < shown.size(); ++k) {
        SCOPED_TRACE("frame " + std::to_string(k + 1));
        terminal.Feed(events[k]);
        ExpectScreen(terminal, shown[k], grids[k]);
    }
}

// Colour codes go out only where a line's colours change: a line of one
// ink and paper sets them once; the canvas's own pen comes after each line.
TEST(CastColours, ALineOfOneColourSetsItOnce)
{
    const ColourGrid grid{1, 3, {{0x102030, 0x405060}, {0x102030, 0x405060}, {0x102030, 0x405060}}};
    EXPECT_EQ(glim::CastWriter::TerminalFrame("abc", {4, 1}, &grid),
              "\x1b[0;38;5;16;48;5;231m\x1b[H\x1b[38;2;16;32;48;48;2;64;80;96mabc\x1b[0m"
              "\x1b[0;38;5;16;48;5;231m\x1b[K");
}

// A frame wider and taller than the canvas is cut, and a full line leaves
// the cursor waiting to wrap, so no clearing may follow it on that line.
TEST(CastColours, FullAndCutLinesKeepEveryCellInPlace)
{
    const glim::CellExtent canvas{3, 2};
    const ColourGrid grid = Numbered(3, 4);
    TerminalModel terminal(canvas.rows, canvas.columns);
    terminal.Feed(glim::CastWriter::TerminalFrame("abcd\r\nefgh\r\nijkl", canvas, &grid));
    ExpectScreen(terminal, {{"abc", "efg"}, {{At(0, 0), At(0, 1), At(0, 2)}, {At(1, 0), At(1, 1), At(1, 2)}}}, &grid);
}

// Colours that do not reach every byte of the frame (a reader hands only a
// matching grid; the writer must still never read past one): the bytes
// past it show in the default colours.
TEST(CastColours, BytesPastTheGridShowInTheDefaultColours)
{
    const glim::CellExtent canvas{3, 2};
    const ColourGrid grid = Numbered(1, 1);
    TerminalModel terminal(canvas.rows, canvas.columns);
    terminal.Feed(glim::CastWriter::TerminalFrame("abc\r\nde", canvas, &grid));
    ExpectScreen(terminal, {{"abc", "de "}, {{At(0, 0), kNone, kNone}, {kNone, kNone, kNone}}}, &grid);
}

} // namespace
