// glimtrace-cli convert --stdout, run as a separate program: the text on
// standard output, the one-line errors, the usage errors and --help.
#include "converter/LineRows.h"
#include "converter/TAsciiArt.h"
#include "display/Cp437.h"
#include "glyphs/GlyphArt.h"
#include "support/BmpWriter.h"
#include "support/FfmpegFiles.h"
#include "support/ProcessRun.h"
#include "support/TempDir.h"
#include "terminal/ScreenPen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>

namespace {

using glimtest::TempDir;

// Runs glimtrace-cli convert with the arguments.
// Error lines show names as the user's character set has them.
const glimtest::ProcessOptions kUtf8 = [] {
    glimtest::ProcessOptions options;
    options.environment = {"LC_ALL=C.UTF-8"};
    return options;
}();

glimtest::ProcessResult RunCli(std::vector<std::string> args, const glimtest::ProcessOptions& options = {})
{
    args.insert(args.begin(), {GLIM_CLI_PATH, "convert"});
    return glimtest::RunProcess(args, options);
}

// A picture whose text changes with every setting: a diagonal gradient
// with some noise, 40 x 31 pixels.
std::string Picture()
{
    std::vector<std::vector<unsigned>> sums;
    for (unsigned y = 0; y < 31; ++y) {
        sums.emplace_back();
        for (unsigned x = 0; x < 40; ++x)
            sums.back().push_back((x * 17 + y * 11 + (x * y * 7919) % 97) % 766);
    }
    return glimtest::MakeBmp24FromSums(sums);
}

std::string Reference(const std::string& file, int resolution, bool fix, bool median,
                      std::optional<std::int64_t> rowsPerLine = std::nullopt)
{
    glim::TAsciiArt art;
    art.Bitmap().LoadFromFile(file);
    art.SetResolution(static_cast<std::uint8_t>(resolution));
    art.SetFixDistortion(fix);
    art.SetCalcMedian(median);
    art.SetRowsPerLine(rowsPerLine);
    art.Convert();
    return art.Text();
}

TEST(ConvertStdout, WritesTheConverterTextForTheChosenSettings)
{
    TempDir dir;
    const std::string picture = dir.Write("picture.bmp", Picture());
    struct Case {
        std::vector<std::string> args;
        int resolution;
        bool fix;
        bool median;
        std::optional<std::int64_t> rowsPerLine = std::nullopt;
    };
    const Case cases[] = {
        {{"--stdout", picture}, 3, true, true}, // the program's own settings
        {{"--stdout", "--resolution", "1", "--no-fix-distortion", "--no-median", picture}, 1, false, false},
        {{picture, "--resolution=6", "--no-median", "--stdout"}, 6, true, false},
        {{"--stdout", "--no-fix-distortion", picture}, 3, false, true},
        {{"--stdout", "--no-median", "--median", "--resolution", "2", "--fix-distortion", picture}, 2, true, true},
        {{"--stdout", "--quality", "255", picture}, 255, true, true}, // the other forms' name for it
        // Lines for cells of a chosen shape: 3 x 2 / 1 and 2 x 2.5 / 1 rows.
        {{"--stdout", "--cell-aspect", "2:1", picture}, 3, true, true, 6},
        {{"--stdout", "--cell-aspect=2.5:1", "--no-median", "--resolution", "2", picture}, 2, true, false, 5},
    };
    std::set<std::string> distinct;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const std::string expected = Reference(picture, c.resolution, c.fix, c.median, c.rowsPerLine);
        distinct.insert(expected);
        const glimtest::ProcessResult run = RunCli(c.args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, expected);
    }
    EXPECT_EQ(distinct.size(), std::size(cases)) << "the picture should tell every setting apart";
}

std::vector<std::string> WithOperand(std::vector<std::string> args, const std::string& operand)
{
    args.push_back(operand);
    return args;
}

// The glyph style's text of the picture in the ramp's cells at a resolution
// and rows a line.
std::string GlyphReference(const std::string& file, glim::GlyphStyle style, int resolution, std::int64_t rowsPerLine)
{
    glim::TBitmap bitmap;
    bitmap.LoadFromFile(file);
    glim::GlyphArt art(style);
    art.Convert(bitmap, glim::TextLayout::For(bitmap, resolution, rowsPerLine, true));
    return art.Text();
}

bool HasByteAbove127(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > 127; });
}

// --style and --for choose the glyphs, their face and the layout; the
// picture's bytes reach a file or pipe unchanged.
TEST(ConvertStdout, StylesWriteTheGlyphTextOfTheChosenCells)
{
    TempDir dir;
    const std::string picture = dir.Write("picture.bmp", Picture());
    constexpr glim::GlyphStyle kDetail{glim::GlyphSet::Detail, glim::GlyphFace::Small};
    constexpr glim::GlyphStyle kAscii{glim::GlyphSet::Ascii, glim::GlyphFace::Small};
    constexpr glim::GlyphStyle kDetailTerminal{glim::GlyphSet::Detail, glim::GlyphFace::Terminal};
    constexpr glim::GlyphStyle kAsciiTerminal{glim::GlyphSet::Ascii, glim::GlyphFace::Terminal};
    const std::int64_t windowRows = glim::DistortionRowsPerLine(3, true);
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    const Case cases[] = {
        {{"--style", "detail"}, GlyphReference(picture, kDetail, 3, windowRows)},
        {{"--style=ascii"}, GlyphReference(picture, kAscii, 3, windowRows)},
        // A terminal's face, and its 2:1 cells: 3 x 2 rows a line.
        {{"--style", "detail", "--for", "terminal"}, GlyphReference(picture, kDetailTerminal, 3, 6)},
        {{"--for=terminal", "--style", "ascii", "--cell-aspect", "1:1", "--resolution", "4"},
         GlyphReference(picture, kAsciiTerminal, 4, 4)},
        {{"--style", "detail", "--no-fix-distortion", "--resolution", "2"}, GlyphReference(picture, kDetail, 2, 2)},
        // The ramp for a terminal is the ramp for 2:1 cells.
        {{"--style", "ramp", "--for", "terminal"}, Reference(picture, 3, true, true, 6)},
        {{"--style", "ramp"}, Reference(picture, 3, true, true)},
    };
    std::set<std::string> distinct;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        distinct.insert(c.expected);
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "--stdout");
        const glimtest::ProcessResult run = RunCli(WithOperand(args, picture));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, c.expected);
    }
    EXPECT_EQ(distinct.size(), std::size(cases)) << "the picture should tell every style apart";
    EXPECT_TRUE(HasByteAbove127(cases[0].expected)) << "the detail style should use code page 437's upper half";
    EXPECT_FALSE(HasByteAbove127(cases[1].expected));
}

// Frame bytes as a terminal should show them: CR and LF kept, every other
// byte its code page 437 glyph in UTF-8.
std::string AsUtf8(const std::string& frame)
{
    std::string utf8;
    for (const char c : frame) {
        if (c == '\r' || c == '\n')
            utf8 += c;
        else
            glim::AppendUtf8(utf8, glim::Cp437Glyph(static_cast<unsigned char>(c)));
    }
    return utf8;
}

// What reached a terminal, without the CR its line discipline puts before
// every LF.
std::string WithoutReturns(std::string text)
{
    std::erase(text, '\r');
    return text;
}

// UTF-8 text as a terminal is sent it with a pen: each line's glyphs
// between the pen's colours and the reset.
std::string Penned(const std::string& utf8, const glim::ScreenPen& pen)
{
    if (!pen.SetsColours())
        return utf8;
    std::string out;
    std::size_t start = 0;
    while (start <= utf8.size()) {
        const std::size_t end = std::min(utf8.find('\n', start), utf8.size());
        std::string line = utf8.substr(start, end - start);
        const bool breaks = !line.empty() && line.back() == '\r';
        if (breaks)
            line.pop_back();
        if (!line.empty())
            line = pen.Set() + line + std::string(glim::kResetPen);
        out += line + (breaks ? "\r" : "") + (end < utf8.size() ? "\n" : "");
        start = end + 1;
    }
    return out;
}

// On a terminal (under script) and with --utf8, bytes above 127 become
// their glyphs in UTF-8; into a file they stay the frame's bytes. A
// terminal gets the art black on white, as the window shows it, in the
// depth COLORTERM allows, unless --terminal-colours keeps its own.
TEST(ConvertStdout, ATerminalOrUtf8GetsTheGlyphsInUtf8)
{
    TempDir dir;
    const std::string picture = dir.Write("picture.bmp", Picture());
    struct TerminalCase {
        const char* colorterm;
        const char* flag;
        glim::ColourDepth depth;
    };
    const TerminalCase terminals[] = {
        {"truecolor", "", glim::ColourDepth::TrueColour},
        {"", "", glim::ColourDepth::Palette256},
        {"truecolor", "--terminal-colours", glim::ColourDepth::TerminalOwn},
    };
    for (const std::string style : {"detail", "ramp"}) {
        SCOPED_TRACE(style);
        const glimtest::ProcessResult bytes = RunCli({"--stdout", "--style", style, picture});
        ASSERT_EQ(bytes.status, 0) << bytes.err;
        const std::string utf8 = AsUtf8(bytes.out);
        EXPECT_EQ(utf8 != bytes.out, style == "detail") << "only the detail text has bytes above 127";

        const glimtest::ProcessResult forced = RunCli({"--stdout", "--utf8", "--style", style, picture});
        EXPECT_EQ(forced.status, 0);
        EXPECT_EQ(forced.out, utf8) << "a pipe gets no colours";

        for (const TerminalCase& t : terminals) {
            SCOPED_TRACE(std::string("COLORTERM=") + t.colorterm + " " + t.flag);
            const glimtest::ProcessResult terminal = glimtest::RunProcess(
                {GLIM_SCRIPT_PATH, "-q", "-e", "-c",
                 std::string("COLORTERM='") + t.colorterm + "' '" + GLIM_CLI_PATH + "' convert --stdout " + t.flag +
                     " --style " + style + " '" + picture + "'",
                 "/dev/null"});
            EXPECT_EQ(terminal.status, 0) << terminal.err;
            EXPECT_EQ(WithoutReturns(terminal.out), WithoutReturns(Penned(utf8, glim::ScreenPen(t.depth))));
        }
    }
}

TEST(ConvertStdout, PicturesFfmpegReadsGiveTheTextOfFfmpegsOwnBmpOfTheFirstFrame)
{
    TempDir dir;
    const std::vector<std::vector<std::string>> settings = {
        {},
        {"--resolution", "1", "--no-fix-distortion", "--no-median"},
        {"--resolution", "5", "--no-median"},
        {"--resolution", "2", "--no-fix-distortion"},
    };
    for (const auto& [name, frames] : {std::pair{"pattern.png", 1}, std::pair{"animated.gif", 2}}) {
        const std::string source = glimtest::MakeTestPattern(dir, name, frames);
        const std::vector<std::string> bmpFrames = glimtest::ExtractBmpFrames(dir, source);
        ASSERT_EQ(bmpFrames.size(), static_cast<std::size_t>(frames));
        for (std::vector<std::string> args : settings) {
            args.insert(args.begin(), "--stdout");
            SCOPED_TRACE(name + testing::PrintToString(args));
            const glimtest::ProcessResult fromBmp = RunCli(WithOperand(args, bmpFrames[0]));
            const glimtest::ProcessResult fromSource = RunCli(WithOperand(args, source));
            EXPECT_EQ(fromSource.status, 0);
            EXPECT_EQ(fromSource.err, "");
            ASSERT_EQ(fromBmp.status, 0);
            EXPECT_FALSE(fromBmp.out.empty());
            EXPECT_EQ(fromSource.out, fromBmp.out);
        }
    }
}

TEST(ConvertStdout, NamesThatLookLikeUrlsAreMissingFilesNeverFetched)
{
    TempDir dir;
    glimtest::MakeTestPattern(dir, "pattern.png", 1);
    glimtest::ProcessOptions inFolder = kUtf8;
    inFolder.cwd = dir.Path().string();
    // The full path the open error gives for each relative name.
    const std::pair<std::string, std::string> cases[] = {
        {"concat:pattern.png|pattern.png", dir.File("concat:pattern.png|pattern.png")},
        {"http://127.0.0.1:9/x.png", dir.File("http:/127.0.0.1:9/x.png")},
        {"file:pattern.png", dir.File("file:pattern.png")},
    };
    for (const auto& [name, fullPath] : cases) {
        SCOPED_TRACE(name);
        const glimtest::ProcessResult run = RunCli({"--stdout", name}, inFolder);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "glimtrace-cli: " + fullPath + ": No such file or directory\n");
    }
}

TEST(ConvertStdout, TakesPictureNamesThatLookLikeOptionsAfterDoubleDash)
{
    TempDir dir;
    const std::string picture = dir.Write("-picture.bmp", Picture());
    glimtest::ProcessOptions inFolder;
    inFolder.cwd = dir.Path().string();
    const glimtest::ProcessResult run = RunCli({"--stdout", "--", "-picture.bmp"}, inFolder);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, Reference(picture, 3, true, true));
}

TEST(ConvertStdout, ErrorsGiveOneLineOnStandardErrorAndNothingOnStandardOutput)
{
    TempDir dir;
    const std::string shortFile = dir.Write("short.bmp", "BM12345678");
    const std::string notBmp = dir.Write("photo.bmp", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(60, '\0'));
    const std::string oneRow = dir.Write("row.bmp", glimtest::MakeBmp24FromSums({{0, 100, 200, 300}}));
    const std::string empty = dir.Write("empty.bmp", "");
    const std::string escaped = dir.Write("esc\x1b[2J.bmp", "BM");
    const std::string noise = dir.Write("noise.png", std::string("\x01\x7f\x33 not a picture of any kind") +
                                                         std::string(200, '\x5a'));
    std::filesystem::create_directory(dir.Path() / "folder.bmp");
    struct Case {
        std::string picture;
        std::string message;
    };
    // The picture's name goes in front unless the message names it in full.
    const Case cases[] = {
        {dir.File("missing.bmp"), dir.File("missing.bmp") + ": No such file or directory"},
        {dir.File("folder.bmp"), dir.File("folder.bmp") + ": Is a directory"},
        // A terminal escape in the name is shown, not obeyed.
        {dir.File("gone\x1b[2J.bmp"), dir.File("gone?[2J.bmp") + ": No such file or directory"},
        {escaped, dir.File("esc?[2J.bmp") + ": Stream read error"},
        // So is the one-character CSI (U+009B), in UTF-8 and as a raw byte.
        {dir.File("c1\xc2\x9b" "2J\x9b" "2J.bmp"),
         dir.File("c1?2J?2J.bmp") + ": No such file or directory"},
        {shortFile, shortFile + ": Stream read error"},
        {notBmp, notBmp + ": neither a picture nor a video"},
        // Neither BMP nor anything FFmpeg reads.
        {noise, noise + ": neither a picture nor a video"},
        {oneRow, oneRow + ": Scan line index out of range (the picture has fewer than 2 rows)"},
        {empty, empty + ": Scan line index out of range (the picture has fewer than 2 rows)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const glimtest::ProcessResult run = RunCli({"--stdout", c.picture}, kUtf8);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "glimtrace-cli: " + c.message + "\n");
    }
}

TEST(ConvertStdout, BadArgumentsGiveUsageAndStatusTwo)
{
    TempDir dir;
    const std::string picture = dir.Write("picture.bmp", Picture());
    const std::vector<std::vector<std::string>> cases = {
        {"--stdout"},
        {"--stdout", picture, picture},
        {"--stdout", "--colour", picture},
        {"--stdout", picture, "--resolution"},
        {"--stdout", "--resolution", "0", picture},
        {"--stdout", "--resolution", "256", picture},
        {"--stdout", "--resolution", "-1", picture},
        {"--stdout", "--resolution", "3x", picture},
        {"--stdout", "--resolution=", picture},
        {"--stdout", "--cell-aspect", "0:1", picture},
        {"--stdout", "--cell-aspect", "2:1", "--no-fix-distortion", picture},
        {"--stdout", "--fix-distortion", "--cell-aspect", "2:1", picture},
        // 40 x 2 / 1 rows: more than 64.
        {"--stdout", "--cell-aspect", "2:1", "--resolution", "40", picture},
        {"--stdout", "--cell-aspect", "1:100", picture},
        {"--stdout", "--style", "fancy", picture},
        {"--stdout", "--style", picture},
        {"--stdout", "--for", "window", picture},
        {"--stdout", "--style", "detail", "--no-median", picture},
        {"--stdout", "--for", "terminal", "--no-fix-distortion", picture},
        {"--stdout", "--for", "terminal", "--resolution", "40", picture},
        // Ink alone needs glyphs chosen for black paper; colours need no
        // terminal's own.
        {"--stdout", "--colour", "ink", picture},
        {"--stdout", "--colour", "ink", "--style", "ramp", picture},
        {"--stdout", "--colour", "bright", "--style", "detail", picture},
        {"--stdout", "--colour", "full", "--terminal-colours", picture},
        {"--stdout", "--columns", "0", picture},
        {"--stdout", "--columns", "4001", picture},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        const glimtest::ProcessResult run = RunCli(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("glimtrace-cli: ", 0), 0U) << run.err;
        EXPECT_NE(run.err.find("usage: glimtrace-cli convert --stdout"), std::string::npos) << run.err;
    }
}

TEST(ConvertStdout, HelpExplainsEveryOption)
{
    for (const auto& args : std::vector<std::vector<std::string>>{{"--stdout", "--help"}, {"--help", "--stdout"},
                                                                  {"--stdout", "-h", "any.bmp"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        const glimtest::ProcessResult run = RunCli(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        for (const char* option : {"--resolution N", "--fix-distortion", "--no-fix-distortion", "--cell-aspect H:W", "--median",
                                   "--no-median", "--style S", "detail", "ascii", "--for terminal", "--utf8",
                                   "--colour C", "full", "ink", "--columns N",
                                   "--help", "PICTURE"})
            EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
}

TEST(ConvertStdout, AFailedWriteIsAnError)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "/dev/full is absent";
    TempDir dir;
    const std::string picture = dir.Write("picture.bmp", Picture());
    // Standard output on a device that is always full.
    const glimtest::ProcessResult run = glimtest::RunProcess(
        {"/bin/sh", "-c", "exec \"$0\" convert --stdout \"$1\" > /dev/full", GLIM_CLI_PATH, picture});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "glimtrace-cli: standard output: Stream write error (No space left on device)\n");
}

} // namespace
