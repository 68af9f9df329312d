// glimtrace-cli play, run as a separate program: the frame texts it writes
// when standard output is no terminal, its error exits, and terminal
// playback on a pseudo-terminal, in its colours, which must be given back
// with the rest of the terminal on every way out.
#include "frames/FrameFile.h"
#include "support/FfmpegFiles.h"
#include "support/ProcessRun.h"
#include "support/TempDir.h"
#include "terminal/FrameView.h"
#include "terminal/ScreenPen.h"
#include "terminal/TerminalModel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char** environ;

namespace {

using glimtest::TempDir;
using Files = std::map<std::string, std::string>;

void Fill(const TempDir& dir, const Files& files)
{
    for (const auto& [name, bytes] : files)
        dir.Write(name, bytes);
}

using RunResult = glimtest::ProcessResult;

// Runs "glimtrace-cli play ARGS" in cwd with standard output and error in files.
RunResult RunPlay(std::vector<std::string> args, const std::string& cwd = "")
{
    args.insert(args.begin(), {GLIM_CLI_PATH, "play"});
    glimtest::ProcessOptions options;
    options.cwd = cwd;
    return glimtest::RunProcess(args, options);
}

struct RawCase {
    const char* name;
    Files files;
    const char* options;
    std::string out;
};

void PrintTo(const RawCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlayRaw : public testing::TestWithParam<RawCase> {};

TEST_P(PlayRaw, WritesEachFrameTextOnceFollowedByFormFeed)
{
    TempDir dir;
    Fill(dir, GetParam().files);
    std::vector<std::string> args;
    if (*GetParam().options != '\0')
        args.push_back(GetParam().options);
    args.push_back("--once");
    args.push_back(dir.Path().string());
    const RunResult r = RunPlay(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, GetParam().out);
    EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Play, PlayRaw,
    testing::Values(
        RawCase{"NumericOrderNotListingOrder",
                {{"1.frm", "one"}, {"2.frm", "two"}, {"10.frm", "ten"}, {"3.frm", "3"}, {"4.frm", "4"},
                 {"5.frm", "5"}, {"6.frm", "6"}, {"7.frm", "7"}, {"8.frm", "8"}, {"9.frm", "9"}},
                "",
                "\r\none\f\r\ntwo\f\r\n3\f\r\n4\f\r\n5\f\r\n6\f\r\n7\f\r\n8\f\r\n9\f\r\nten\f"},
        RawCase{"FrameTextAsReadNotFileBytes", {{"1.frm", "ab\ncd\r\n"}}, "", "\r\nab\r\ncd\f"},
        RawCase{"BytesPassUnchanged", {{"1.frm", std::string("\0\xB0\xFF\x1b[31m", 8)}}, "",
                std::string("\r\n\0\xB0\xFF\x1b[31m\f", 11)},
        RawCase{"EmptyFrameIsJustTheFormFeed", {{"1.frm", ""}, {"2.frm", "x"}}, "", "\f\r\nx\f"},
        RawCase{"UnreadableNameIsSkipped", {{"1.frm", "A"}, {"2.frm", "B"}, {"intro.frm", "not read"}}, "",
                "\r\nA\f\r\nB\f"},
        RawCase{"UpperCaseNameIsFound", {{"1.FRM", "u"}}, "", "\r\nu\f"},
        RawCase{"RawFlagAndSlowIntervalAddNoDelay", {{"1.frm", "A"}}, "--raw", "\r\nA\f"},
        RawCase{"StartFrameToTheLast", {{"1.frm", "A"}, {"2.frm", "B"}, {"3.frm", "C"}}, "--start=2", "\r\nB\f\r\nC\f"},
        RawCase{"KeepTimeChangesNothingRaw", {{"1.frm", "A"}, {"2.frm", "B"}}, "--keep-time", "\r\nA\f\r\nB\f"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(Play, RelativeFolderStillFoundAfterListingEntersIt)
{
    TempDir parent;
    std::filesystem::create_directory(parent.Path() / "seq");
    parent.Write("seq/1.frm", "A");
    parent.Write("seq/2.frm", "B");
    const RunResult r = RunPlay({"--once", "seq"}, parent.Path().string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "\r\nA\f\r\nB\f");
}

// "link/.." is the folder above the link's target, not the folder holding
// the link: frames must come from the folder that was counted.
TEST(Play, FramesComeFromTheFolderThatWasCounted)
{
    TempDir root;
    std::filesystem::create_directories(root.Path() / "real" / "sub");
    std::filesystem::create_directory(root.Path() / "work");
    root.Write("real/1.frm", "real one");
    root.Write("real/2.frm", "real two");
    root.Write("work/1.frm", "work one");
    std::filesystem::create_directory_symlink("../real/sub", root.Path() / "work" / "link");
    const RunResult r = RunPlay({"--once", "link/.."}, (root.Path() / "work").string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "\r\nreal one\f\r\nreal two\f");
}

TEST(Play, IntervalOptionIsNoDelayWhenRaw)
{
    TempDir dir;
    for (int i = 1; i <= 20; ++i)
        dir.Write(std::to_string(i) + ".frm", "x");
    const auto start = std::chrono::steady_clock::now();
    const RunResult r = RunPlay({"--interval", "1000", "--once", dir.Path().string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "20 frames at 1 s would take 20 s";
}

struct ErrorCase {
    const char* name;
    std::vector<std::string> args; // "@" stands for a prepared folder
    int status;
    const char* message; // part of the one line on standard error
};

void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlayError : public testing::TestWithParam<ErrorCase> {};

TEST_P(PlayError, OneLineOnStandardErrorAndNothingPlayed)
{
    TempDir dir;
    dir.Write("1.frm", "A");
    dir.Write("picture.bmp", "not a frame");
    glimtest::RunFfmpeg({"-f", "lavfi", "-i", "color=c=red:size=8x8", "-frames:v", "1", dir.File("square.png")});
    std::filesystem::create_directory(dir.Path() / "empty");
    std::vector<std::string> args;
    for (const std::string& a : GetParam().args)
        args.push_back(a[0] == '@' ? dir.Path().string() + a.substr(1) : a);
    const RunResult r = RunPlay(args);
    EXPECT_EQ(r.status, GetParam().status);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_EQ(r.err.rfind("glimtrace-cli: ", 0), 0u) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Play, PlayError,
    testing::Values(ErrorCase{"MissingFolder", {"@/nope"}, 1, "nope: No such file or directory"},
                    ErrorCase{"SourceOffATerminal", {"@/square.png"}, 2, "plays on a terminal only"},
                    ErrorCase{"IntervalForASource", {"--interval", "40", "@/square.png"}, 2, "--interval applies to a folder"},
                    ErrorCase{"StyleForAFolder", {"--style", "detail", "@"}, 2, "--style applies to a video"},
                    ErrorCase{"StartTimeForAFolder", {"--start", "1.5", "@"}, 2, "--start wants a whole number"},
                    ErrorCase{"FolderIsAFile", {"@/1.frm"}, 1, "1.frm: "},
                    ErrorCase{"NoFrames", {"@/empty"}, 1, "no frame files (*.frm)"},
                    ErrorCase{"NoFolder", {"--once"}, 2, "no folder given"},
                    ErrorCase{"TwoFolders", {"@", "@"}, 2, "one folder only"},
                    ErrorCase{"IntervalZero", {"--interval", "0", "@"}, 2, "from 1 to 1000"},
                    ErrorCase{"IntervalTooLong", {"--interval=1001", "@"}, 2, "from 1 to 1000"},
                    ErrorCase{"IntervalNotANumber", {"--interval", "fast", "@"}, 2, "not 'fast'"},
                    ErrorCase{"IntervalWithoutValue", {"@", "--interval"}, 2, "wants a value"},
                    ErrorCase{"UnknownOption", {"--loop", "@"}, 2, "unknown option '--loop'"},
                    ErrorCase{"StartZero", {"--start", "0", "@"}, 2, "--start wants a whole number from 1"},
                    ErrorCase{"StartPastTheLastFrame", {"--start=2", "@"}, 2, "--start 2 is past the last frame, 1"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(Play, HelpGoesToStandardOutput)
{
    const RunResult r = RunPlay({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("usage: glimtrace-cli play", 0), 0u);
}

// --- on a terminal ------------------------------------------------------------

constexpr const char* kEnterScreen = "\x1b[?1049h";
constexpr const char* kHideCursor = "\x1b[?25l";
constexpr const char* kGiveBack = "\x1b[?25h\x1b[?1049l";
constexpr const char* kResetColours = "\x1b[0m";
// Black ink on white paper, every other attribute off: from the palette's
// fixed entries, and in 24 bits.
constexpr const char* kPalettePen = "\x1b[0;38;5;16;48;5;231m";
constexpr const char* kTrueColourPen = "\x1b[0;38;2;0;0;0;48;2;255;255;255m";

// True when text holds an SGR sequence (ESC [ digits and semicolons m).
bool HasSgr(const std::string& text)
{
    for (std::size_t at = text.find("\x1b["); at != std::string::npos; at = text.find("\x1b[", at + 1)) {
        const std::size_t end = text.find_first_not_of("0123456789;", at + 2);
        if (end != std::string::npos && text[end] == 'm')
            return true;
    }
    return false;
}

// glimtrace-cli play on a pseudo-terminal: its standard input, output and
// error are the terminal, as when a user starts it in a terminal window. A
// small stand-in for the shell leads the terminal's session and runs the
// player as its foreground job, in a process group of its own (Ctrl-Z only
// stops jobs whose group a shell still watches), and ends as the job ended.
class PtyRun {
public:
    // colorterm: COLORTERM for the player; nullptr leaves it unset.
    PtyRun(std::vector<std::string> args, int rows = 24, int columns = 80, const char* colorterm = nullptr)
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            return;
        const std::string slave = ptsname(master_);
        winsize size = {};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        ioctl(master_, TIOCSWINSZ, &size);
        args.insert(args.begin(), {GLIM_CLI_PATH, "play"});
        auto argv = glimtest::PointerArray(args);
        pid_ = fork();
        if (pid_ == 0) {
            if (colorterm != nullptr)
                setenv("COLORTERM", colorterm, 1);
            else
                unsetenv("COLORTERM");
            RunAsShell(slave, argv.data());
        }
    }

    ~PtyRun()
    {
        if (pid_ > 0 && !ended_) {
            Signal(SIGKILL);
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0)
            close(master_);
    }

    bool Started() const { return master_ >= 0 && pid_ > 0; }

    // Reads what the program wrote until it contains text (or time runs out).
    bool ReadUntil(const std::string& text, int timeoutMs = 5000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (output.find(text) == std::string::npos && std::chrono::steady_clock::now() < end)
            ReadSome(50);
        return output.find(text) != std::string::npos;
    }

    void Type(const std::string& keys) { (void)!write(master_, keys.data(), keys.size()); }
    // The terminal changes size, as when its window does (SIGWINCH).
    void Resize(int rows, int columns)
    {
        winsize size = {};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        ioctl(master_, TIOCSWINSZ, &size);
    }
    // Reads for as long as the program keeps writing, up to timeoutMs.
    void ReadWhileWriting(int quietMs = 300, int timeoutMs = 5000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (ReadSome(quietMs) && std::chrono::steady_clock::now() < end) {
        }
    }
    // Signals the foreground job, as kill or the terminal would.
    void Signal(int sig)
    {
        const pid_t job = tcgetpgrp(master_);
        kill(job > 0 ? -job : pid_, sig);
    }

    // Waits for the program to end and reads the rest; the wait status.
    int Wait(int timeoutMs = 5000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end)
                return -1;
            ReadSome(20);
        }
        ended_ = true;
        while (ReadSome(20)) {
        }
        return status;
    }

    // The terminal's modes as the program left them.
    termios Modes() const
    {
        termios t = {};
        tcgetattr(master_, &t);
        return t;
    }

    std::string output;

private:
    [[noreturn]] static void RunAsShell(const std::string& slave, char** argv)
    {
        setsid();
        const int tty = open(slave.c_str(), O_RDWR); // becomes the controlling terminal
        const pid_t job = fork();
        if (job == 0) {
            const rlimit noCore = {0, 0}; // the crash cases leave no core file
            setrlimit(RLIMIT_CORE, &noCore);
            setpgid(0, 0);
            signal(SIGTTOU, SIG_IGN); // take the foreground from the background
            tcsetpgrp(tty, getpid());
            signal(SIGTTOU, SIG_DFL);
            dup2(tty, 0);
            dup2(tty, 1);
            dup2(tty, 2);
            execv(GLIM_CLI_PATH, argv);
            _exit(127);
        }
        setpgid(job, job);
        int status = 0;
        while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFSIGNALED(status)) {
            signal(WTERMSIG(status), SIG_DFL);
            kill(getpid(), WTERMSIG(status));
        }
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
    }

    bool ReadSome(int timeoutMs)
    {
        pollfd p = {master_, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0 || (p.revents & POLLIN) == 0)
            return false;
        char buffer[4096];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        output.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    int master_ = -1;
    pid_t pid_ = -1;
    bool ended_ = false;
};

// colours: playback set colours of its own, which must be reset before the
// main screen comes back.
void ExpectGivenBack(const PtyRun& run, bool colours = true)
{
    const std::string& out = run.output;
    const std::string last = colours ? std::string(kResetColours) + kGiveBack : kGiveBack;
    ASSERT_GE(out.size(), last.size());
    EXPECT_EQ(out.substr(out.size() - last.size()), last) << "colours, cursor and main screen come back last";
    const termios modes = run.Modes();
    EXPECT_TRUE(modes.c_lflag & ICANON) << "line input restored";
    EXPECT_TRUE(modes.c_lflag & ECHO) << "echo restored";
}

TEST(PlayOnTerminal, OnceShowsGlyphsOnTheAlternateScreenAndGivesItBack)
{
    TempDir dir;
    dir.Write("1.frm", "\xB0\xDB");
    dir.Write("2.frm", "\x80");
    PtyRun run({"--once", "--interval", "1", dir.Path().string()});
    ASSERT_TRUE(run.Started());
    const int status = run.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(run.output.rfind(std::string(kEnterScreen) + kHideCursor, 0), 0u);
    EXPECT_NE(run.output.find("\u2591\u2588"), std::string::npos) << "bytes 176 and 219 as UTF-8 glyphs";
    EXPECT_NE(run.output.find("\u00C7"), std::string::npos);
    ExpectGivenBack(run);
}

// Given no --interval, the sequence plays at its own interval, which
// convert keeps beside the frames: three frames 300 ms apart take at least
// 600 ms to show once (at the default 50 ms they would take 100).
TEST(PlayOnTerminal, WithoutAnIntervalTheSequencesOwnIsTaken)
{
    constexpr auto kOwnInterval = std::chrono::milliseconds(300);
    TempDir dir;
    for (const char* frame : {"1.frm", "2.frm", "3.frm"})
        dir.Write(frame, frame);
    dir.Write("frames.interval", std::to_string(kOwnInterval.count()) + "\n");
    const auto start = std::chrono::steady_clock::now();
    PtyRun run({"--once", dir.Path().string()});
    ASSERT_TRUE(run.Started());
    const int status = run.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 2 * kOwnInterval);
}

struct ColourCase {
    const char* name;
    const char* colorterm;
    bool terminalColours;
    const char* pen; // nullptr: no colour at all
};

void PrintTo(const ColourCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlayOnTerminalColours : public testing::TestWithParam<ColourCase> {};

// The frame in black ink on white paper, the pen set before the first
// glyph; or with --terminal-colours no colour at all.
TEST_P(PlayOnTerminalColours, DrawsInkOnPaperOrTheTerminalsOwnColours)
{
    TempDir dir;
    dir.Write("1.frm", "WWW");
    std::vector<std::string> args = {"--once", dir.Path().string()};
    if (GetParam().terminalColours)
        args.insert(args.begin(), "--terminal-colours");
    PtyRun run(args, 24, 80, GetParam().colorterm);
    ASSERT_TRUE(run.Started());
    const int status = run.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    const std::size_t art = run.output.find("WWW");
    ASSERT_NE(art, std::string::npos);
    if (GetParam().pen == nullptr) {
        EXPECT_FALSE(HasSgr(run.output)) << run.output;
    } else {
        EXPECT_LT(run.output.find(GetParam().pen), art) << run.output;
    }
    ExpectGivenBack(run, GetParam().pen != nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Play, PlayOnTerminalColours,
    testing::Values(ColourCase{"PaletteWithoutColorterm", nullptr, false, kPalettePen},
                    ColourCase{"PaletteForOtherColorterms", "yes", false, kPalettePen},
                    ColourCase{"TrueColour", "truecolor", false, kTrueColourPen},
                    ColourCase{"TwentyFourBit", "24bit", false, kTrueColourPen},
                    ColourCase{"TerminalColoursSetNone", "truecolor", true, nullptr}),
    [](const auto& tc) { return std::string(tc.param.name); });

// A frame with a colour file of its own shows each cell in its ink and
// paper (in 24 bits, or the palette's nearest), the margin in the pen's;
// with --terminal-colours, or when the colour file was made for another
// text, the frame draws as a frame without colours does.
struct ColourFileCase {
    const char* name;
    const char* colorterm;
    bool terminalColours;
    bool fileOfAnotherText;
};

void PrintTo(const ColourFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlayOnTerminalColourFile : public testing::TestWithParam<ColourFileCase> {};

TEST_P(PlayOnTerminalColourFile, ShowsTheFramesOwnColoursWhereTheyAreDrawn)
{
    constexpr int kRows = 6;
    constexpr int kColumns = 10;
    constexpr int kTop = 2; // a frame of 2 x 2, centred
    constexpr int kLeft = 4;
    constexpr glim::CellColours kCell{0x102030, 0xC08040};
    constexpr glim::CellColours kCorner{0xF0F0F0, 0x40C0F0};
    const ColourFileCase& c = GetParam();
    TempDir dir;
    const std::string text = "\r\nWW\r\nWW";
    glim::WriteFrameFile(dir.Path().string(), 1, text, {2, 2, {kCell, kCell, kCell, kCorner}});
    if (c.fileOfAnotherText)
        dir.Write("1.frm", "\r\nWW\r\nWX");
    std::vector<std::string> args = {"--once", dir.Path().string()};
    if (c.terminalColours)
        args.insert(args.begin(), "--terminal-colours");
    PtyRun run(args, kRows, kColumns, c.colorterm);
    ASSERT_TRUE(run.Started());
    run.Wait();
    if (c.terminalColours) {
        EXPECT_FALSE(HasSgr(run.output)) << run.output;
        return;
    }
    const glim::ScreenPen pen(glim::ChooseColourDepth(c.colorterm, false));
    const auto shown = [&](std::uint32_t colour) -> std::optional<std::uint32_t> {
        if (c.colorterm == nullptr)
            return glimtest::ModelColour{glimtest::ModelColour::Kind::Palette,
                                         static_cast<std::uint32_t>(glim::Palette256Index(colour))}
                .Shown();
        return colour;
    };
    glimtest::TerminalModel terminal(kRows, kColumns);
    terminal.Feed(run.output);
    const glim::CellColours frameCell = c.fileOfAnotherText ? pen.Colours() : kCell;
    const glim::CellColours cornerCell = c.fileOfAnotherText ? pen.Colours() : kCorner;
    EXPECT_EQ(terminal.InkAt(kTop, kLeft).Shown(), shown(frameCell.ink));
    EXPECT_EQ(terminal.PaperAt(kTop, kLeft).Shown(), shown(frameCell.paper));
    EXPECT_EQ(terminal.InkAt(kTop + 1, kLeft + 1).Shown(), shown(cornerCell.ink));
    EXPECT_EQ(terminal.PaperAt(kTop + 1, kLeft + 1).Shown(), shown(cornerCell.paper));
    // Black around a frame shown in its colours, the pen's around one shown
    // without.
    const std::uint32_t margin = c.fileOfAnotherText ? pen.Colours().paper : glim::kAroundColourFrame.paper;
    EXPECT_EQ(terminal.PaperAt(0, 0).Shown(), shown(margin)) << "the margin";
}

INSTANTIATE_TEST_SUITE_P(
    Play, PlayOnTerminalColourFile,
    testing::Values(ColourFileCase{"TrueColour", "truecolor", false, false},
                    ColourFileCase{"Palette", nullptr, false, false},
                    ColourFileCase{"TerminalColoursDrawTextOnly", "truecolor", true, false},
                    ColourFileCase{"ColourFileOfAnotherTextIsNotShown", "truecolor", false, true}),
    [](const auto& tc) { return std::string(tc.param.name); });

// The file's line break and the reader's before the art take no row: five
// lines of art fill a screen of five rows.
TEST(PlayOnTerminal, ArtStartsAtItsFirstLine)
{
    TempDir dir;
    dir.Write("1.frm", "\r\nV\r\nW\r\nX\r\nY\r\nZ");
    PtyRun run({"--once", dir.Path().string()}, 5, 10);
    ASSERT_TRUE(run.Started());
    run.Wait();
    for (const char* line : {"V", "W", "X", "Y", "Z"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << " shows";
}

TEST(PlayOnTerminal, FrameBytesCannotDriveTheTerminal)
{
    TempDir dir;
    dir.Write("1.frm", "\x1b]0;owned\x07\x1b[2J");
    PtyRun run({"--once", dir.Path().string()});
    ASSERT_TRUE(run.Started());
    run.Wait();
    EXPECT_EQ(run.output.find("\x1b]0;"), std::string::npos);
    EXPECT_EQ(run.output.find('\x07'), std::string::npos);
    EXPECT_NE(run.output.find("\u2190]0;owned\u2022\u2190[2J"), std::string::npos) << "shown as glyphs instead";
}

TEST(PlayOnTerminal, FrameIsCutToTheScreenAroundItsCentre)
{
    TempDir dir;
    std::string frame;
    for (int i = 0; i < 20; ++i)
        frame += std::string(30, '#') + "\r\n";
    dir.Write("1.frm", frame);
    PtyRun run({"--once", dir.Path().string()}, 5, 10);
    ASSERT_TRUE(run.Started());
    run.Wait();
    EXPECT_EQ(run.output.find(std::string(11, '#')), std::string::npos) << "no line wider than 10 columns";
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = run.output.find(std::string(10, '#'), at)) != std::string::npos; ++at)
        ++lines;
    EXPECT_EQ(lines, 5u) << "5 rows from the middle of the frame's 20 lines";
}

struct StopCase {
    const char* name;
    void (*stop)(PtyRun& run);
    int signal; // 0: ends by itself with status 0
};

void PrintTo(const StopCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlayOnTerminalStop : public testing::TestWithParam<StopCase> {};

TEST_P(PlayOnTerminalStop, GivesTheTerminalBack)
{
    TempDir dir;
    dir.Write("1.frm", "first");
    dir.Write("2.frm", "second");
    PtyRun run({"--interval", "20", dir.Path().string()});
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.ReadUntil("second")) << "playback loops";
    GetParam().stop(run);
    const int status = run.Wait();
    if (GetParam().signal == 0) {
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
    } else {
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), GetParam().signal);
    }
    ExpectGivenBack(run);
}

INSTANTIATE_TEST_SUITE_P(
    Play, PlayOnTerminalStop,
    testing::Values(StopCase{"KeyQ", [](PtyRun& r) { r.Type("q"); }, 0},
                    StopCase{"CtrlC", [](PtyRun& r) { r.Type("\x03"); }, SIGINT},
                    StopCase{"Sigterm", [](PtyRun& r) { r.Signal(SIGTERM); }, SIGTERM},
                    StopCase{"Sighup", [](PtyRun& r) { r.Signal(SIGHUP); }, SIGHUP},
                    // Crash signals: the handler gives the terminal back, then
                    // the process ends by the signal as it would have.
                    StopCase{"CrashSigsegv", [](PtyRun& r) { r.Signal(SIGSEGV); }, SIGSEGV},
                    StopCase{"CrashSigbus", [](PtyRun& r) { r.Signal(SIGBUS); }, SIGBUS},
                    StopCase{"CrashSigfpe", [](PtyRun& r) { r.Signal(SIGFPE); }, SIGFPE},
                    StopCase{"CrashSigill", [](PtyRun& r) { r.Signal(SIGILL); }, SIGILL},
                    StopCase{"CrashSigabrt", [](PtyRun& r) { r.Signal(SIGABRT); }, SIGABRT}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(PlayOnTerminal, SuspendGivesTheTerminalBackAndContinueTakesItAgain)
{
    TempDir dir;
    dir.Write("1.frm", "first");
    dir.Write("2.frm", "second");
    PtyRun run({"--interval", "20", dir.Path().string()});
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.ReadUntil("second"));
    run.Type("\x1a"); // Ctrl-Z
    ASSERT_TRUE(run.ReadUntil(std::string(kResetColours) + kGiveBack)) << "the colours given back too";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(run.Modes().c_lflag & ECHO) << "a stopped player leaves the shell a working terminal";
    run.output.clear();
    run.Signal(SIGCONT);
    ASSERT_TRUE(run.ReadUntil(kEnterScreen)) << "the screen is taken again";
    ASSERT_TRUE(run.ReadUntil("first"));
    EXPECT_LT(run.output.find(kPalettePen), run.output.find("first")) << "and drawn in its colours again";
    run.Type("q");
    run.Wait();
    ExpectGivenBack(run);
}

// --- a source, decoded as it plays ---------------------------------------------

// The cells whose paper is red: where a red picture is drawn.
struct Box {
    int top = -1, left = -1, rows = 0, columns = 0;
};

Box RedCells(const std::string& output, int rows, int columns)
{
    glimtest::TerminalModel model(rows, columns);
    model.Feed(output);
    int bottom = -1, right = -1;
    Box box;
    constexpr std::uint32_t kByte = 0xFF;
    constexpr std::uint32_t kLow = 0x40, kHigh = 0xC0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const std::optional<std::uint32_t> rgb = model.PaperAt(r, c).Shown();
            if (!rgb || ((*rgb >> 16) & kByte) < kHigh || ((*rgb >> 8) & kByte) > kLow || (*rgb & kByte) > kLow)
                continue;
            box.top = box.top < 0 ? r : box.top;
            box.left = box.left < 0 ? c : std::min(box.left, c);
            bottom = r;
            right = std::max(right, c);
        }
    }
    box.rows = bottom - box.top + 1;
    box.columns = right - box.left + 1;
    return box;
}

// A square picture fills the screen's height in its true shape for cells
// twice as tall as wide (at quality 3 a line stands for 6 rows): 47 columns
// of 24 lines on 80 x 24 (142 rows scaled), 79 of 40 on 100 x 40 (238).
TEST(PlaySource, FillsTheScreenInItsShapeAndFitsAgainWhenTheScreenChanges)
{
    TempDir dir;
    glimtest::RunFfmpeg({"-f", "lavfi", "-i", "color=c=red:size=60x60", "-frames:v", "1", "-pix_fmt", "rgb24",
                         dir.File("square.png")});
    PtyRun run({dir.File("square.png")}, 24, 80, "truecolor");
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.ReadUntil("48;2;"));
    run.ReadWhileWriting();
    const Box first = RedCells(run.output, 24, 80);
    EXPECT_EQ(first.rows, 24);
    EXPECT_EQ(first.columns, 47);
    EXPECT_EQ(first.left, (80 - 47) / 2);
    run.output.clear();
    run.Resize(40, 100);
    ASSERT_TRUE(run.ReadUntil("48;2;"));
    run.ReadWhileWriting();
    const Box second = RedCells(run.output, 40, 100);
    EXPECT_EQ(second.rows, 40);
    EXPECT_EQ(second.columns, 79);
    run.Type("q");
    const int status = run.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ExpectGivenBack(run);
}

TEST(PlaySource, OnceEndsAfterTheLastFrameAndGivesTheTerminalBack)
{
    TempDir dir;
    glimtest::RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=64x48:rate=10", "-frames:v", "5", "-pix_fmt",
                         "yuv420p", dir.File("clip.mp4")});
    PtyRun run({"--once", dir.File("clip.mp4")}, 24, 80, "truecolor");
    ASSERT_TRUE(run.Started());
    const int status = run.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(run.output.rfind(std::string(kEnterScreen) + kHideCursor, 0), 0u);
    EXPECT_NE(run.output.find("48;2;"), std::string::npos) << "in colour";
    ExpectGivenBack(run);
}

TEST(PlaySource, AnUnreadableSourceGivesTheTerminalBackThenItsLine)
{
    TempDir dir;
    dir.Write("broken.mp4", "not a video at all");
    PtyRun run({dir.File("broken.mp4")}, 24, 80, "truecolor");
    ASSERT_TRUE(run.Started());
    const int status = run.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::size_t givenBack = run.output.find(kGiveBack);
    ASSERT_NE(givenBack, std::string::npos);
    EXPECT_NE(run.output.find("broken.mp4: ", givenBack), std::string::npos) << run.output;
}

} // namespace
