// The player's state: where the window stands over a frame, when ticks are
// due, and what each key does, driven with made-up times.
#include "terminal/FrameView.h"
#include "terminal/PlayerScreen.h"
#include "terminal/TerminalPlayer.h"
#include "terminal/TickSchedule.h"

#include "base/CellColours.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using glim::Command;
using glim::ScreenImage;
using glim::TerminalPlayer;
using glim::TickSchedule;
using Effect = TerminalPlayer::Effect;
using std::chrono::milliseconds;

// Every time in these tests is an offset from this zero point of the schedule's clock, so
// deadlines can be compared exactly.
const TickSchedule::Clock::time_point kStart{};

// A frame of rows x columns whose every cell names its place: row r holds
// the letter 'a' + r % 26 in column 0 and the digit c % 10 elsewhere.
std::string Frame(int rows, int columns)
{
    std::string text;
    for (int r = 0; r < rows; ++r) {
        if (r > 0)
            text += "\r\n";
        // Column 0 carries the row's letter and every other column its index mod 10, so "8901" on
        // screen means columns 8 to 11 of some row past column 0.
        text += static_cast<char>('a' + r % 26);
        for (int c = 1; c < columns; ++c)
            text += static_cast<char>('0' + c % 10);
    }
    return text;
}

// Copies the row out as a std::string so EXPECT_EQ compares text and prints it on failure.
std::string Row(const ScreenImage& image, int row)
{
    return std::string(image.Row(row));
}

// --- the window over the frame ------------------------------------------------

TEST(FrameView, SmallFrameIsCentred)
{
    ScreenImage image(5, 10);
    glim::FrameView view;
    // A 2x2 frame in a 5x10 screen sits (5-2)/2 = 1 row down and (10-2)/2 = 4 columns in, and
    // nothing is cut.
    view.Draw("ab\r\ncd", image, 5);
    EXPECT_EQ(Row(image, 0), "          ");
    EXPECT_EQ(Row(image, 1), "    ab    ");
    EXPECT_EQ(Row(image, 2), "    cd    ");
    EXPECT_FALSE(view.Visible().Cut());
}

TEST(FrameView, LargeFrameStartsAtItsCentreAndPansWithinIt)
{
    ScreenImage image(2, 4);
    glim::FrameView view;
    // The window is 2x4 over a 10x20 frame, so it starts at column (20-4)/2 = 8 and row (10-2)/2 =
    // 4.
    view.Draw(Frame(10, 20), image, 2);
    EXPECT_EQ(view.Visible().firstColumn, 8);
    EXPECT_EQ(view.Visible().firstRow, 4);
    EXPECT_EQ(Row(image, 0), "8901");
    // The pan overshoots both ways; the draw clamps the column to 20-4 = 16 and the row to 0, and
    // both rows show digits because column 0 is off screen.
    view.Pan(100, -100);
    image.Clear();
    view.Draw(Frame(10, 20), image, 2);
    EXPECT_EQ(view.Visible().firstColumn, 16) << "clamped to the right edge";
    EXPECT_EQ(view.Visible().firstRow, 0);
    EXPECT_EQ(Row(image, 0), "6789");
    EXPECT_EQ(Row(image, 1), "6789");
    // Panning 3 left from the clamped 16 gives 13, which shows the digits "3456".
    view.Pan(-3, 1);
    image.Clear();
    view.Draw(Frame(10, 20), image, 2);
    EXPECT_EQ(view.Visible().firstColumn, 13) << "moves from where it stood, not from past the edge";
    EXPECT_EQ(Row(image, 0), "3456");
}

TEST(FrameView, PlaceIsKeptAcrossFramesAndClampedToEach)
{
    ScreenImage image(2, 4);
    glim::FrameView view;
    view.Draw(Frame(10, 20), image, 2);
    // 8 + 6 = 14. The narrower 10-column frame below can start no later than column 10-4 = 6, but
    // 14 is kept for the next wide frame.
    view.Pan(6, 0); // column 14
    view.Draw(Frame(10, 10), image, 2);
    EXPECT_EQ(view.Visible().firstColumn, 6) << "a narrower frame shows its right edge";
    view.Draw(Frame(10, 20), image, 2);
    EXPECT_EQ(view.Visible().firstColumn, 14) << "a wide frame again shows the kept place";
}

// The reader's line break and the file's own before the first line take no
// room; a line of blanks is art, and a frame of empty lines shows nothing.
TEST(FrameView, EmptyLinesBeforeTheArtTakeNoRoom)
{
    struct Case {
        const char* text;
        std::vector<std::string> rows;
        int frameRows;
    };
    // In the third case "\n", a lone "\r" and "\r\n" all count as breaks before the art, leaving a
    // single 'x', which is centred at row 1, column 1; a frame of breaks only has 0 rows.
    const Case cases[] = {
        {"\r\n\r\nab\r\n\r\ncd", {"ab ", "   ", "cd "}, 3},
        {"\r\n   \r\nx", {"   ", "x  ", "   "}, 2},
        {"\n\r\r\nx", {"   ", " x ", "   "}, 1},
        {"\r\n\r\n", {"   ", "   ", "   "}, 0},
    };
    for (const Case& c : cases) {
        ScreenImage image(3, 3);
        glim::FrameView view;
        view.Draw(c.text, image, 3);
        EXPECT_EQ((std::vector<std::string>{Row(image, 0), Row(image, 1), Row(image, 2)}), c.rows) << c.text;
        EXPECT_EQ(view.Visible().frameRows, c.frameRows) << c.text;
    }
}

TEST(FrameView, TabsExpandToStopsOfEight)
{
    ScreenImage image(1, 12);
    glim::FrameView view;
    // 'a' sits at column 0, the tab runs to stop 8, 'b' falls on column 8 and the last byte on
    // column 9, so the frame is 10 wide and is centred one column in.
    view.Draw("a\tb\xB0", image, 1);
    EXPECT_EQ(view.Visible().frameColumns, 10);
    EXPECT_EQ(Row(image, 0), " a       b\xB0 ");
}

// A colour grid of letters: each cell's ink and paper are its letter's
// code, so a screen's colours read back as letters ('.' for the pen's).
glim::ColourGrid LetterGrid(const std::vector<std::string>& lines)
{
    glim::ColourGrid grid;
    grid.lines = static_cast<std::int64_t>(lines.size());
    // The width comes from the first line only, and the cells go in row by row, so every line
    // given must be that wide.
    grid.columns = lines.empty() ? 0 : static_cast<std::int64_t>(lines.front().size());
    for (const std::string& line : lines)
        for (const char letter : line)
            grid.cells.push_back({static_cast<std::uint32_t>(letter), static_cast<std::uint32_t>(letter)});
    return grid;
}

std::string ColourRow(const ScreenImage& image, int row)
{
    std::string letters;
    for (int c = 0; c < image.Columns(); ++c) {
        const glim::CellColours colours = image.ColoursAt(row, c);
        // '.' marks cells in the pen's colours and '_' the black around the frame; any other cell
        // reads back as its paper's letter.
        if (colours == glim::kPenColours)
            letters += '.';
        else if (colours == glim::kAroundColourFrame)
            letters += '_';
        else
            letters += static_cast<char>(colours.paper);
    }
    return letters;
}

// A frame's colours go where its cells go, cut and centred the same way; a
// cell of a line the grid has no colours for (past the grid of a file that
// does not fit its frame) is in the pen's, and around the frame's lines
// (margins, past a short line's end) the screen is black.
TEST(FrameView, ColoursGoWithTheirCells)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> grid;
        int rows;
        int columns;
        std::vector<std::string> colours;
    };
    // The tab case expands "a\tb" to 9 cells: the tab's 7 take B and the tenth column is margin.
    // The large case cuts 4x6 at row 1, column 2, showing "IJ" and "OP". The small-grid case has
    // colours for only 2 columns of the first line.
    const Case cases[] = {
        {"SmallFrameCentred", "ab\r\ncd", {"AB", "CD"}, 3, 6, {"__AB__", "__CD__", "______"}},
        {"ShortLineEndsInBlack", "abc\r\nd", {"ABC", "DEF"}, 2, 5, {"_ABC_", "_D___"}},
        {"TabCellsTakeTheTabs", "a\tb", {"ABC"}, 1, 10, {"ABBBBBBBC_"}},
        {"LargeFrameCutAtItsCentre", "abcdef\r\nghijkl\r\nmnopqr\r\nstuvwx",
         {"ABCDEF", "GHIJKL", "MNOPQR", "STUVWX"}, 2, 2, {"IJ", "OP"}},
        {"GridSmallerThanTheFrame", "abc\r\ndef", {"AB"}, 2, 3, {"AB.", "..."}},
        {"EmptyLinesBeforeTheArtHaveNone", "\r\n\r\nab", {"AB"}, 1, 2, {"AB"}},
    };
    for (const Case& c : cases) {
        ScreenImage image(c.rows, c.columns);
        glim::FrameView view;
        const glim::ColourGrid grid = LetterGrid(c.grid);
        // The grid is optional; without it the frame is drawn with no colours of its own.
        view.Draw(c.text, image, c.rows, &grid);
        std::vector<std::string> colours;
        for (int r = 0; r < c.rows; ++r)
            colours.push_back(ColourRow(image, r));
        EXPECT_EQ(colours, c.colours) << c.name;
    }
}

TEST(PlayerScreen, StatusLineNamesFrameIntervalStateAndVisiblePart)
{
    glim::PlayerStatus status{7, 120, 50, false, {}};
    EXPECT_EQ(glim::StatusText(status), "frame 7 of 120 | 50 ms | playing");
    status.paused = true;
    // The visible part is zero-based first column 60 with 80 shown of 200, then row 16 with 24 of
    // 56, printed one-based and inclusive as 61-140 and 17-40. The default part in the first
    // status adds nothing.
    status.visible = {60, 80, 200, 16, 24, 56};
    EXPECT_EQ(glim::StatusText(status), "frame 7 of 120 | 50 ms | paused | columns 61-140 of 200, rows 17-40 of 56");
}

// --- ticks ------------------------------------------------------------------

TEST(TickSchedule, DeadlinesDoNotDriftWithLateWakeUps)
{
    TickSchedule schedule(false);
    schedule.Start(kStart, milliseconds(50));
    EXPECT_EQ(schedule.FramesDue(kStart + milliseconds(49)), 0);
    // At 49 ms the first deadline (50) has not come; at 57 it has, and the next is set from the
    // deadline, not from the wake-up.
    EXPECT_EQ(schedule.FramesDue(kStart + milliseconds(57)), 1);
    EXPECT_EQ(schedule.Deadline(), kStart + milliseconds(100)) << "not 57 + 50";
}

TEST(TickSchedule, BehindShowsEveryFrameAndGoesOnFromThere)
{
    TickSchedule schedule(false);
    schedule.Start(kStart, milliseconds(50));
    // Without keeping time, a wake-up four intervals late yields one frame, not four; the next
    // call gives another at once, and the deadline then lands 50 ms after the 230 ms wake-up.
    EXPECT_EQ(schedule.FramesDue(kStart + milliseconds(230)), 1);
    EXPECT_EQ(schedule.FramesDue(kStart + milliseconds(231)), 1) << "the next frame at once";
    EXPECT_EQ(schedule.Deadline(), kStart + milliseconds(280)) << "one interval after the late tick";
}

TEST(TickSchedule, KeepTimeSkipsTheFramesWhoseTimePassed)
{
    TickSchedule schedule(true);
    schedule.Start(kStart, milliseconds(50));
    // Keeping time counts each missed deadline as passed and stays on the 50 ms grid.
    EXPECT_EQ(schedule.FramesDue(kStart + milliseconds(230)), 4) << "ticks at 50, 100, 150, 200";
    EXPECT_EQ(schedule.Deadline(), kStart + milliseconds(250));
}

TEST(TickSchedule, NewIntervalCountsFromTheLastTick)
{
    TickSchedule schedule(false);
    schedule.Start(kStart, milliseconds(100));
    // The last tick was the start at 0, so the deadline becomes 0 + 25 instead of the old 100.
    schedule.ChangeInterval(milliseconds(25));
    EXPECT_EQ(schedule.Deadline(), kStart + milliseconds(25));
}

// --- keys -------------------------------------------------------------------

TerminalPlayer Player(int32_t count, int32_t start = 1, int interval = 50, bool once = false)
{
    // count frames starting at start, each interval ms apart; once stops after the last frame
    // instead of looping.
    glim::PlaySettings settings;
    settings.count = count;
    settings.start = start;
    settings.interval = interval;
    settings.once = once;
    return TerminalPlayer(settings, kStart);
}

TEST(TerminalPlayer, StartsAtTheStartFrameAndTicksOnLooping)
{
    TerminalPlayer player = Player(3, 3);
    EXPECT_EQ(player.Frame(), 3);
    EXPECT_EQ(player.Tick(kStart + milliseconds(10)), Effect::None);
    // Frame 3 of 3 wraps to frame 1 at the first deadline.
    EXPECT_EQ(player.Tick(kStart + milliseconds(50)), Effect::NewFrame);
    EXPECT_EQ(player.Frame(), 1);
}

TEST(TerminalPlayer, OnceEndsAfterTheLastFrame)
{
    TerminalPlayer player = Player(2, 1, 50, true);
    EXPECT_EQ(player.Tick(kStart + milliseconds(50)), Effect::NewFrame);
    // With once set, reaching the end quits instead of wrapping to frame 1.
    EXPECT_EQ(player.Tick(kStart + milliseconds(100)), Effect::Quit);
}

TEST(TerminalPlayer, SpacePausesAndResumes)
{
    TerminalPlayer player = Player(5);
    EXPECT_EQ(player.Press(Command::PlayPause, kStart), Effect::Redraw);
    EXPECT_TRUE(player.Paused());
    EXPECT_FALSE(player.Deadline());
    EXPECT_EQ(player.Tick(kStart + milliseconds(500)), Effect::None);
    player.Press(Command::PlayPause, kStart + milliseconds(500));
    // Pausing clears the deadline, and playing on counts a fresh interval from 500 with no
    // catch-up of the paused time.
    EXPECT_EQ(player.Deadline(), kStart + milliseconds(550));
}

TEST(TerminalPlayer, StepsPauseAndWrapHomeGoesToFrameOne)
{
    TerminalPlayer player = Player(3, 2);
    // A step pauses playing; steps wrap both ways, 2→3→1→3→2.
    EXPECT_EQ(player.Press(Command::StepForward, kStart), Effect::NewFrame);
    EXPECT_EQ(player.Frame(), 3);
    EXPECT_TRUE(player.Paused());
    player.Press(Command::StepForward, kStart);
    EXPECT_EQ(player.Frame(), 1);
    player.Press(Command::StepBack, kStart);
    EXPECT_EQ(player.Frame(), 3);
    player.Press(Command::StepBack, kStart);
    EXPECT_EQ(player.Frame(), 2);
    // Home reports a new frame, and the player stays paused from the earlier steps.
    EXPECT_EQ(player.Press(Command::Restart, kStart), Effect::NewFrame);
    EXPECT_EQ(player.Frame(), 1);
    EXPECT_TRUE(player.Paused()) << "Home does not start playing";
}

TEST(TerminalPlayer, SpeedKeysHalveAndDoubleWithinLimits)
{
    TerminalPlayer player = Player(3, 1, 3);
    // Faster halves the interval with integer division, 3 to 1, and never goes below 1 ms.
    player.Press(Command::Faster, kStart);
    EXPECT_EQ(player.Interval(), 1);
    player.Press(Command::Faster, kStart);
    EXPECT_EQ(player.Interval(), 1);
    TerminalPlayer slow = Player(3, 1, 600);
    // Slower doubles 600 to 1200, which is capped at 1000; Faster then halves that to 500.
    slow.Press(Command::Slower, kStart);
    EXPECT_EQ(slow.Interval(), 1000);
    slow.Press(Command::Faster, kStart);
    EXPECT_EQ(slow.Interval(), 500);
}

TEST(TerminalPlayer, StatusLineAndHelpDrawOverTheFrame)
{
    TerminalPlayer player = Player(9, 4);
    ScreenImage image(12, 80);
    player.Press(Command::ToggleStatus, kStart);
    player.Draw(Frame(30, 100), image);
    // Row 11 holds the status, leaving 11 rows. The window over 30x100 starts at column (100-80)/2
    // = 10 and row (30-11)/2 = 9, printed as columns 11-90 and rows 10-20.
    const std::string status = "frame 4 of 9 | 50 ms | playing | columns 11-90 of 100, rows 10-20 of 30";
    EXPECT_EQ(Row(image, 11), status + std::string(80 - status.size(), ' '));
    player.Press(Command::ShowHelp, kStart);
    player.Draw(Frame(30, 100), image);
    bool listed = false;
    for (int r = 0; r < image.Rows(); ++r)
        listed = listed || Row(image, r).find("Shift+arrows") != std::string::npos;
    EXPECT_TRUE(listed);
    // While the help shows, a key other than quit only closes it, so the frame stays at 4.
    EXPECT_EQ(player.Press(Command::StepForward, kStart), Effect::Redraw) << "a key only closes the help";
    EXPECT_EQ(player.Frame(), 4);
    player.Draw(Frame(30, 100), image);
    EXPECT_EQ(Row(image, 11), status + std::string(80 - status.size(), ' ')) << "help gone";
    player.Press(Command::ShowHelp, kStart);
    EXPECT_EQ(player.Press(Command::Quit, kStart), Effect::Quit) << "q quits even over the help";
}

// The status line and the key help are the player's own, in the pen's
// colours over a colour frame; the next frame without colours has none.
TEST(TerminalPlayer, StatusLineAndHelpStayInThePensColours)
{
    TerminalPlayer player = Player(9, 4);
    ScreenImage image(20, 80);
    player.Press(Command::ToggleStatus, kStart);
    player.Press(Command::ShowHelp, kStart);
    const glim::ColourGrid grid = LetterGrid(std::vector<std::string>(30, std::string(100, 'A')));
    player.Draw(Frame(30, 100), image, &grid);
    // Row 0 is all frame colour, and the help box in row 10 does not reach the first column.
    EXPECT_EQ(ColourRow(image, 0), std::string(80, 'A'));
    EXPECT_EQ(ColourRow(image, 19), std::string(80, '.')) << "status line";
    const std::string middle = ColourRow(image, 10);
    EXPECT_NE(middle.find('.'), std::string::npos) << "key help";
    EXPECT_EQ(middle.front(), 'A');
    player.Draw(Frame(30, 100), image);
    // Drawing without a grid leaves the image with no colours from the last colour frame.
    EXPECT_FALSE(image.HasColours());
}

TEST(TerminalPlayer, PanKeysMoveByAQuarterAndPageKeysByAScreen)
{
    TerminalPlayer player = Player(1);
    // The 100x300 frame starts at column 100 and row (100-7)/2 = 46.
    ScreenImage image(8, 100); // with the status line, 7 rows show the frame
    const std::string frame = Frame(100, 300);
    const auto partAfter = [&](std::initializer_list<Command> keys) {
        for (const Command key : keys)
            player.Press(key, kStart);
        player.Draw(frame, image);
        const std::string status = Row(image, 7);
        // Cuts the status from "columns" to its last non-blank character, which is the visible
        // part.
        return status.substr(status.find("columns"), status.find_last_not_of(' ') + 1 - status.find("columns"));
    };
    EXPECT_EQ(partAfter({Command::ToggleStatus}), "columns 101-200 of 300, rows 47-53 of 100") << "the centre";
    // PanRight moves a quarter of 100 columns (25), PageDown a screen of 7 rows (46 → 53), and
    // PanUp a quarter of 7 rows with integer division (1), ending at row 52, shown one-based as
    // 53-59.
    EXPECT_EQ(partAfter({Command::PanRight, Command::PageDown, Command::PanUp}), "columns 126-225 of 300, rows 53-59 of 100");
    EXPECT_EQ(partAfter({Command::PanLeft, Command::PageUp, Command::PanDown}), "columns 101-200 of 300, rows 47-53 of 100");
}

} // namespace
