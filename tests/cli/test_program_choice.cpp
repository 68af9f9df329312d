// Which program runs a command line: glimtrace-cli itself, or
// glimtrace-cli-media when the run may need FFmpeg. The choice over a table
// of command lines against a model of the disc, and what ProbePath makes of
// real paths.
#include "cli/PathKind.h"
#include "cli/ProgramChoice.h"
#include "support/BmpWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include <sys/stat.h>

namespace {

using glimcli::PathKind;
using glimcli::Program;

constexpr Program kWithout = Program::WithoutMedia;
constexpr Program kWith = Program::WithMedia;

// The disc the table's command lines name; anything else is not there.
const std::map<std::string, PathKind> kDisc = {
    {"frames", PathKind::Folder},
    {"pic.bmp", PathKind::BmpFile},
    {"pic.png", PathKind::Other},
    {"clip.mp4", PathKind::Other},
};

PathKind ModelProbe(const std::string& path)
{
    // Standard input is decided on unread.
    EXPECT_NE(path, "-") << "standard input was looked at";
    const auto found = kDisc.find(path);
    return found == kDisc.end() ? PathKind::Other : found->second;
}

struct ChoiceCase {
    glimcli::Args args;
    Program program;
};

std::string Shown(const glimcli::Args& args)
{
    std::string line;
    for (const std::string& arg : args)
        line += " " + arg;
    return line.empty() ? " (none)" : line;
}

TEST(ProgramChoice, OnlyCommandLinesThatMayDecodeOrEncodeGoToTheMediaProgram)
{
    const ChoiceCase cases[] = {
        // Printing alike in both programs: usage, version, help, bad arguments.
        {{}, kWithout},
        {{"--version"}, kWithout},
        {{"--help"}, kWithout},
        {{"unknown", "clip.mp4"}, kWithout},
        {{"convert", "--help"}, kWithout},
        {{"convert", "--stdout", "--help", "pic.png"}, kWithout},
        {{"play", "-h", "clip.mp4"}, kWithout},
        {{"export", "--help"}, kWithout},
        {{"convert"}, kWithout},
        {{"convert", "--bogus", "clip.mp4"}, kWithout},
        {{"play", "frames", "clip.mp4"}, kWithout},
        {{"export", "frames"}, kWithout},
        {{"export", "frames", "out.txt"}, kWithout}, // no such form: an error line
        // A folder of BMP pictures, a BMP file, frame files, text exports.
        {{"convert", "frames"}, kWithout},
        {{"convert", "--quality", "2", "--style", "detail", "--colour", "full", "frames"}, kWithout},
        {{"convert", "--columns", "80", "frames"}, kWithout}, // a usage error for a folder
        {{"convert", "pic.bmp"}, kWithout},
        {{"convert", "--columns=80", "--fps", "5", "--out", "x", "pic.bmp"}, kWithout}, // one picture, as read
        {{"convert", "--stdout", "pic.bmp"}, kWithout},
        {{"convert", "--stdout", "--style", "ascii", "--resolution", "2", "--utf8", "pic.bmp"}, kWithout},
        {{"play", "frames"}, kWithout},
        {{"play", "--raw", "--once", "--interval", "40", "frames"}, kWithout},
        {{"export", "frames", "out.cast"}, kWithout},
        {{"export", "--zoom", "2", "frames", "OUT.HTML"}, kWithout},
        // Decoded, scaled or encoded by FFmpeg, or in doubt.
        {{"convert", "--stdout", "pic.png"}, kWith},
        {{"convert", "--stdout", "--columns", "40", "pic.bmp"}, kWith},  // libswscale scales
        {{"convert", "--stdout", "--colour", "full", "pic.bmp"}, kWith}, // fitted to a terminal
        {{"convert", "--stdout", "-"}, kWith},
        {{"convert", "--stdout", "missing.bmp"}, kWith},
        {{"convert", "--stdout", "frames"}, kWith},
        {{"convert", "clip.mp4"}, kWith},
        {{"convert", "--mask", "*.png", "frames"}, kWith},
        {{"convert", "-"}, kWith},
        {{"play", "clip.mp4"}, kWith},
        {{"play", "pic.bmp"}, kWith},
        {{"play", "-"}, kWith},
        {{"play", "--once", "missing"}, kWith},
        {{"export", "frames", "out.gif"}, kWith},
        {{"export", "--zoom=2", "frames", "OUT.MP4"}, kWith},
        {{"export", "frames", "out.webm"}, kWith},
    };
    for (const ChoiceCase& c : cases)
        EXPECT_EQ(glimcli::ChooseProgram(c.args, ModelProbe), c.program) << Shown(c.args);
}

TEST(ProgramChoice, PlayNeedsMediaForAnySourceButAFolder)
{
    EXPECT_EQ(glimcli::PlayProgram(std::string("frames"), ModelProbe), kWithout);
    EXPECT_EQ(glimcli::PlayProgram(std::nullopt, ModelProbe), kWithout); // help or bad arguments
    for (const char* source : {"clip.mp4", "pic.bmp", "-", "missing"})
        EXPECT_EQ(glimcli::PlayProgram(std::string(source), ModelProbe), kWith) << source;
}

// A probe that opened a FIFO before looking at what it is would wait here
// for a writer for ever.
TEST(ProbePath, ReadsOnlyARegularFilesFirstBytes)
{
    const glimtest::TempDir dir;
    const std::string fifo = dir.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), S_IRUSR | S_IWUSR), 0);
    std::filesystem::create_directory(dir.File("folder"));
    std::filesystem::create_directory_symlink(dir.File("folder"), dir.File("link"));
    const struct {
        std::string path;
        PathKind kind;
    } cases[] = {
        {dir.File("folder"), PathKind::Folder},
        {dir.File("link"), PathKind::Folder},
        {dir.Write("pic.bmp", glimtest::MakeBmp24FromSums({{0, 765}, {765, 0}})), PathKind::BmpFile},
        {dir.Write("empty", ""), PathKind::BmpFile}, // the BMP loader's, as an empty picture
        {dir.Write("b", "B"), PathKind::Other},
        {dir.Write("pic.png", "\x89PNG\r\n\x1a\n"), PathKind::Other},
        {fifo, PathKind::Other},
        {"/dev/null", PathKind::Other},
        {dir.File("missing"), PathKind::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(glimcli::ProbePath(c.path), c.kind) << c.path;
}

} // namespace
