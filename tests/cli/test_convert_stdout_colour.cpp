// glimtrace-cli convert --stdout --colour and --columns, run as a separate
// program: what it writes, replayed into the model terminal, shows every
// cell's glyph, ink and paper as the colour art chose them; --columns and
// a terminal's width set the text's width; the grey text stays as it was.
#include "terminal/TerminalModel.h"

#include "converter/TAsciiArt.h"
#include "display/Cp437.h"
#include "glyphs/ColourArt.h"
#include "support/BmpWriter.h"
#include "support/FfmpegFiles.h"
#include "support/ProcessRun.h"
#include "converter/LineRows.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using glimtest::ModelColour;
using glimtest::TempDir;

glimtest::ProcessResult RunCli(std::vector<std::string> args)
{
    args.insert(args.begin(), {GLIM_CLI_PATH, "convert", "--stdout"});
    return glimtest::RunProcess(args);
}

// A colour picture, 46 x 37 pixels: gradients of every channel, a red
// disc and a blue bar, so that cells of one colour, of two and of many
// all occur.
std::string ColourPicture()
{
    std::vector<std::vector<glimtest::Bgr>> rows;
    for (int y = 0; y < 37; ++y) {
        rows.emplace_back();
        for (int x = 0; x < 46; ++x) {
            glimtest::Bgr pixel{static_cast<std::uint8_t>(5 * x), static_cast<std::uint8_t>(6 * y),
                                static_cast<std::uint8_t>(128 + 2 * (x - y))};
            if ((x - 14) * (x - 14) + (y - 15) * (y - 15) < 64)
                pixel = {0, 0, 255};
            if (x >= 30 && x < 36)
                pixel = {255, 0, 0};
            rows.back().push_back(pixel);
        }
    }
    return glimtest::MakeBmp24(rows);
}

struct Reference {
    std::string text;
    glim::ColourGrid colours;
};

// What the colour art makes of the picture in the ramp's cells.
// Colour codes are for a terminal: the ramp's characters are coloured for
// a terminal's face.
Reference ColourReference(const std::string& file, std::optional<glim::GlyphStyle> glyphs, glim::ColourMode mode,
                          int resolution, std::int64_t rowsPerLine)
{
    glim::TAsciiArt ramp;
    ramp.Bitmap().LoadFromFile(file);
    ramp.SetResolution(static_cast<std::uint8_t>(resolution));
    ramp.SetRowsPerLine(rowsPerLine);
    ramp.SetCalcMedian(true); // the command's default
    glim::ColourArt art;
    if (glyphs) {
        art.Convert(ramp.Bitmap(), ramp.Layout(), *glyphs, mode);
    } else {
        ramp.Convert();
        art.ColourText(ramp.Bitmap(), ramp.Layout(), ramp.Text(), glim::GlyphFace::Terminal);
    }
    return {art.Text(), art.Colours()};
}

// Replays the output into a model terminal one row taller than the text
// (for the prompt after its last line break) and checks every cell against
// the reference: the picture starts on the cursor's line.
void ExpectCellsOf(const std::string& sent, const Reference& reference)
{
    const auto lines = static_cast<int>(reference.colours.lines);
    const auto columns = static_cast<int>(reference.colours.columns);
    ASSERT_GT(lines * columns, 0);
    glimtest::TerminalModel terminal(lines + 1, columns + 1);
    terminal.Feed(sent);
    EXPECT_EQ(terminal.Errors(), std::vector<std::string>{});
    const glim::ScreenImage screen = terminal.Screen();
    int wrong = 0;
    for (int line = 0; line < lines; ++line)
        for (int c = 0; c < columns; ++c) {
            const glim::CellColours& cell = reference.colours.cells[static_cast<std::size_t>(line * columns + c)];
            const char glyph = reference.text[static_cast<std::size_t>(line * (columns + 2) + 2 + c)];
            const bool same = screen.At(line, c) == glyph &&
                              terminal.InkAt(line, c) == ModelColour{ModelColour::Kind::Rgb, cell.ink} &&
                              terminal.PaperAt(line, c) == ModelColour{ModelColour::Kind::Rgb, cell.paper};
            if (!same && ++wrong <= 3)
                ADD_FAILURE() << "cell " << line << ", " << c;
        }
    EXPECT_EQ(wrong, 0);
    // The prompt comes on the line below, and takes none of its colours.
    terminal.Feed("$");
    EXPECT_EQ(terminal.Screen().At(lines, 0), '$');
    EXPECT_EQ(terminal.PaperAt(lines, 0), ModelColour{});
}

TEST(ConvertStdoutColour, EveryCellShowsTheGlyphInkAndPaperChosenForIt)
{
    TempDir dir;
    const std::string picture = dir.Write("colour.bmp", ColourPicture());
    constexpr glim::GlyphStyle kDetailTerminal{glim::GlyphSet::Detail, glim::GlyphFace::Terminal};
    constexpr glim::GlyphStyle kAsciiTerminal{glim::GlyphSet::Ascii, glim::GlyphFace::Terminal};
    // Into a file: laid out for the usual terminal's cells, 2:1.
    constexpr std::int64_t kTerminalRows = 6;
    const std::int64_t windowRows = glim::DistortionRowsPerLine(3, true);
    struct Case {
        std::vector<std::string> args;
        Reference expected;
    };
    const Case cases[] = {
        {{"--colour", "full", "--style", "detail"},
         ColourReference(picture, kDetailTerminal, glim::ColourMode::Full, 3, kTerminalRows)},
        {{"--colour=ink", "--style", "detail"},
         ColourReference(picture, kDetailTerminal, glim::ColourMode::Ink, 3, kTerminalRows)},
        {{"--colour", "full", "--style", "ascii", "--for", "terminal", "--resolution", "2"},
         ColourReference(picture, kAsciiTerminal, glim::ColourMode::Full, 2, 4)},
        {{"--colour", "ink", "--style", "ascii", "--for", "terminal"},
         ColourReference(picture, kAsciiTerminal, glim::ColourMode::Ink, 3, kTerminalRows)},
        {{"--colour", "full"}, ColourReference(picture, std::nullopt, glim::ColourMode::Full, 3, kTerminalRows)},
        {{"--colour", "full", "--style", "detail", "--fix-distortion"},
         ColourReference(picture, kDetailTerminal, glim::ColourMode::Full, 3, windowRows)},
        {{"--colour", "full", "--style", "ramp", "--no-fix-distortion", "--resolution", "1"},
         ColourReference(picture, std::nullopt, glim::ColourMode::Full, 1, 1)},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back(picture);
        SCOPED_TRACE(testing::PrintToString(args));
        const glimtest::ProcessResult run = RunCli(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        ExpectCellsOf(run.out, c.expected);
    }
}

// The width of the text each line of output shows, in cells.
std::vector<int> LineWidths(const std::string& sent)
{
    std::vector<int> widths;
    std::string line;
    for (std::size_t at = 0; at <= sent.size(); ++at) {
        if (at == sent.size() || sent[at] == '\n') {
            std::string glyphs;
            for (std::size_t i = 0; i < line.size(); ++i) {
                if (line[i] == '\x1b')
                    i = line.find('m', i);
                else if (line[i] != '\r' && (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80)
                    glyphs += line[i];
            }
            if (!glyphs.empty())
                widths.push_back(static_cast<int>(glyphs.size()));
            line.clear();
        } else {
            line += sent[at];
        }
    }
    return widths;
}

// --columns scales every kind of picture so its text, grey or coloured, is
// that wide; with colours on a terminal and no --columns, the terminal's
// width; into a pipe, the picture's own size.
TEST(ConvertStdoutColour, ColumnsAndATerminalsWidthSetTheTextsWidth)
{
    TempDir dir;
    const std::string bmp = dir.Write("colour.bmp", ColourPicture());
    const std::string png = glimtest::MakeTestPattern(dir, "pattern.png", 1);
    for (const std::string& picture : {bmp, png}) {
        SCOPED_TRACE(picture);
        for (const std::vector<std::string>& style :
             {std::vector<std::string>{}, {"--style", "detail", "--colour", "full"}, {"--colour", "full"}}) {
            for (const int columns : {1, 23, 64}) {
                std::vector<std::string> args = style;
                args.insert(args.end(), {"--columns", std::to_string(columns), picture});
                SCOPED_TRACE(testing::PrintToString(args));
                const glimtest::ProcessResult run = RunCli(args);
                ASSERT_EQ(run.status, 0) << run.err;
                const std::vector<int> widths = LineWidths(run.out);
                ASSERT_FALSE(widths.empty());
                EXPECT_TRUE(std::all_of(widths.begin(), widths.end(), [&](int w) { return w == columns; }));
            }
        }
    }
    // The BMP's own 46 x 37 pixels make 7 lines of 15 characters at
    // resolution 3, laid out for 2:1 cells: 6 rows a line.
    const glimtest::ProcessResult own = RunCli({"--colour", "full", bmp});
    EXPECT_EQ(LineWidths(own.out), std::vector<int>(7, 15));
    // On a terminal 52 columns wide, under script.
    const glimtest::ProcessResult terminal = glimtest::RunProcess(
        {GLIM_SCRIPT_PATH, "-q", "-e", "-c",
         std::string("stty cols 52 rows 20; '") + GLIM_CLI_PATH + "' convert --stdout --colour full '" + bmp + "'",
         "/dev/null"});
    ASSERT_EQ(terminal.status, 0) << terminal.err;
    const std::vector<int> widths = LineWidths(terminal.out);
    ASSERT_FALSE(widths.empty());
    EXPECT_TRUE(std::all_of(widths.begin(), widths.end(), [](int w) { return w == 52; })) << widths.front();
}

// A small run-length file of one colour loads as 16320 x 8000 pixels
// within its budget; a copy of them to scale would pass it.
TEST(ConvertStdoutColour, ABmpTooLargeToScaleWithinItsBudgetIsRefused)
{
    TempDir dir;
    const std::string picture = dir.Write("large.bmp", glimtest::OneColourRle8(16320, 8000, 8000));
    const glimtest::ProcessResult scaled = RunCli({"--columns", "100", picture});
    EXPECT_EQ(scaled.status, 1);
    EXPECT_EQ(scaled.out, "");
    EXPECT_EQ(scaled.err, "glimtrace-cli: " + picture + ": Bitmap image is not valid\n");
}

} // namespace
