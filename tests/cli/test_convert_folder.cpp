// glimtrace-cli convert FOLDER, run as a separate program: the frames it
// writes, its progress and last lines, its exit status, Ctrl-C between
// pictures, and the bar on a terminal.
#include "base/UniqueFd.h"
#include "support/BmpWriter.h"
#include "support/ProcessRun.h"
#include "support/RunText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <regex>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

using glimtest::ErrorOutput;
using glimtest::ProcessOptions;
using glimtest::ProcessResult;
using glimtest::TempDir;

constexpr int kExitInterrupted = 130;
constexpr unsigned kMaxSum = 765;
constexpr int kDefaultQuality = 3;
const std::string kUsage =
    "usage: glimtrace-cli convert [--style S] [--colour C] [--for terminal] [--quality N]\n"
    "                             [--columns N] [--cell-aspect H:W] [--fps F] [--start T]\n"
    "                             [--duration T] [--out FOLDER] [--replace] FILE\n"
    "       glimtrace-cli convert [--style S] [--colour C] [--for terminal] [--quality N]\n"
    "                             [--mask PATTERN] FOLDER\n"
    "Run 'glimtrace-cli convert --help' for details.\n";

ProcessResult Convert(const std::vector<std::string>& args, const ProcessOptions& options = {})
{
    std::vector<std::string> argv{GLIM_CLI_PATH, "convert"};
    argv.insert(argv.end(), args.begin(), args.end());
    return glimtest::RunProcess(argv, options);
}

// A gradient picture whose text differs between seeds and qualities.
std::string Picture(unsigned seed, unsigned width = 40, unsigned height = 31)
{
    std::vector<std::vector<unsigned>> sums;
    for (unsigned y = 0; y < height; ++y) {
        sums.emplace_back();
        for (unsigned x = 0; x < width; ++x)
            sums.back().push_back((x * 17 + y * 11 + seed * 97 + (x * y * 7919) % 97) % (kMaxSum + 1));
    }
    return glimtest::MakeBmp24FromSums(sums);
}

// The frame the program's converter makes of a picture file at a quality.
std::string Expected(const std::string& file, int quality)
{
    return glimtest::RunTextOfBmp(file, quality);
}

bool Exists(const TempDir& dir, const std::string& name)
{
    return std::filesystem::exists(dir.Path() / name);
}

// Every name in the folder, hidden ones included, sorted.
std::vector<std::string> Entries(const TempDir& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Frame(int n)
{
    return std::to_string(n) + ".frm";
}

// "{dir}" in an argument stands for the picture folder.
std::vector<std::string> WithDir(std::vector<std::string> args, const TempDir& dir)
{
    for (std::string& a : args) {
        if (const auto at = a.find("{dir}"); at != std::string::npos)
            a.replace(at, 5, dir.Path().string());
    }
    return args;
}

struct DoneCase {
    std::string what;
    std::vector<std::string> args;
    std::vector<std::string> order; // the pictures, in the order their frames must come
    int quality;
    std::string err; // all of standard error
};

TEST(ConvertFolder, CompleteRuns)
{
    const std::vector<DoneCase> cases{
        {"default quality, numbered names in numeric order",
         {"{dir}"},
         {"1.bmp", "2.bmp", "10.bmp"},
         kDefaultQuality,
         "picture 1 of 3: 1.bmp\npicture 2 of 3: 2.bmp\npicture 3 of 3: 10.bmp\n"},
        {"--quality N", {"--quality", "1", "{dir}"}, {"a.bmp", "B.bmp"}, 1,
         "picture 1 of 2: a.bmp\npicture 2 of 2: B.bmp\n"},
        {"--quality=N after the folder", {"{dir}", "--quality=6"}, {"a.bmp"}, 6, "picture 1 of 1: a.bmp\n"},
        {"a trailing slash, and -- before the folder", {"--", "{dir}/"}, {"a.bmp"}, kDefaultQuality,
         "picture 1 of 1: a.bmp\n"},
        {"a name that would steer the terminal is shown harmless", {"{dir}"}, {"x\x1b]0;owned\a.bmp"},
         kDefaultQuality, "picture 1 of 1: x?]0;owned?.bmp\n"},
    };
    for (const DoneCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir dir;
        // Written in reverse, so the listing, not the creation, sets the order.
        for (std::size_t i = c.order.size(); i-- > 0;)
            dir.Write(c.order[i], Picture(static_cast<unsigned>(i)));
        dir.Write("notes.txt", "not a picture");
        dir.Write(Frame(static_cast<int>(c.order.size()) + 1), "older frame");

        const ProcessResult r = Convert(WithDir(c.args, dir));

        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "Complete.\n");
        EXPECT_EQ(r.err, c.err);
        for (std::size_t i = 0; i < c.order.size(); ++i) {
            const std::string frame = Frame(static_cast<int>(i + 1));
            ASSERT_TRUE(Exists(dir, frame)) << frame;
            EXPECT_EQ(TempDir::Read(dir.Path() / frame), Expected(dir.File(c.order[i]), c.quality)) << frame;
        }
        EXPECT_EQ(TempDir::Read(dir.Path() / Frame(static_cast<int>(c.order.size()) + 1)), "older frame");
    }
}

// --style and --for terminal: every picture's frame is the text convert
// --stdout gives it with the same style and layout (--for terminal lays a
// folder's pictures out for 2:1 cells too).
TEST(ConvertFolder, StylesConvertEachPictureAsStdoutDoes)
{
    struct Case {
        std::vector<std::string> run;
        std::vector<std::string> picture; // the same choice for --stdout
    };
    const Case cases[] = {
        {{"--style", "detail"}, {"--style", "detail"}},
        {{"--style=ascii", "--quality", "2"}, {"--style", "ascii", "--resolution", "2"}},
        {{"--style", "detail", "--for", "terminal"}, {"--style", "detail", "--for", "terminal"}},
        {{"--for", "terminal"}, {"--cell-aspect", "2:1"}},
    };
    const std::vector<std::string> names = {"a.bmp", "b.bmp"};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.run));
        const TempDir dir;
        for (std::size_t i = 0; i < names.size(); ++i)
            dir.Write(names[i], Picture(static_cast<unsigned>(i)));
        std::vector<std::string> run = c.run;
        run.push_back(dir.Path().string());
        const ProcessResult r = Convert(run);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "Complete.\n");
        for (std::size_t i = 0; i < names.size(); ++i) {
            std::vector<std::string> picture = c.picture;
            picture.insert(picture.begin(), "--stdout");
            picture.push_back(dir.File(names[i]));
            const ProcessResult expected = Convert(picture);
            ASSERT_EQ(expected.status, 0) << expected.err;
            const std::string frame = TempDir::Read(dir.Path() / Frame(static_cast<int>(i + 1)));
            EXPECT_EQ(frame, expected.out) << names[i];
            EXPECT_NE(frame, Expected(dir.File(names[i]), kDefaultQuality)) << "the ramp in the window's layout";
        }
    }
}

TEST(ConvertFolder, RelativeFolderFromTheWorkingDirectory)
{
    const TempDir dir;
    std::filesystem::create_directory(dir.Path() / "pics");
    dir.Write("pics/a.bmp", Picture(1));

    ProcessOptions options;
    options.cwd = dir.Path().string();
    const ProcessResult r = Convert({"pics"}, options);

    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(TempDir::Read(dir.Path() / "pics/1.frm"), Expected(dir.File("pics/a.bmp"), kDefaultQuality));
}

struct FailCase {
    std::string what;
    std::vector<std::string> args;
    // In front of a name: "!" the file is no picture, "~" it is empty, "-" a
    // picture of one row.
    std::vector<std::string> pictures;
    int status;
    std::string errEnd;           // how standard error ends
    std::vector<std::string> frames{}; // frames that must be there afterwards
    std::vector<std::string> absent{};
};

void WriteCasePicture(const TempDir& dir, const std::string& spec, unsigned seed)
{
    const std::string name = spec.substr(1);
    switch (spec.front()) {
    case '!':
        dir.Write(name, "BM, but nothing more");
        break;
    case '~':
        dir.Write(name, "");
        break;
    case '-':
        dir.Write(name, Picture(seed, 40, 1));
        break;
    default:
        dir.Write(spec, Picture(seed));
    }
}

TEST(ConvertFolder, FailuresSayWhatAndWhere)
{
    const std::vector<FailCase> cases{
        {"a bad second picture: its name and the error, earlier frames stay",
         {"{dir}"}, {"a.bmp", "!b.bmp", "c.bmp"}, 1,
         "picture 2 of 3: b.bmp\nglimtrace-cli: b.bmp: Bitmap image is not valid\n", {"1.frm"},
         {"2.frm", "3.frm"}},
        {"an empty second picture: the error says why it cannot be converted",
         {"{dir}"}, {"a.bmp", "~b.bmp"}, 1,
         "picture 2 of 2: b.bmp\n"
         "glimtrace-cli: b.bmp: Scan line index out of range (the picture has fewer than 2 rows)\n", {"1.frm"},
         {"2.frm"}},
        {"a picture of one row", {"{dir}"}, {"-a.bmp"}, 1,
         "glimtrace-cli: a.bmp: Scan line index out of range (the picture has fewer than 2 rows)\n", {}, {"1.frm"}},
        {"no pictures", {"{dir}"}, {}, 1, "glimtrace-cli: no pictures (*.bmp) in folder '{dir}'\n"},
        // Neither a folder nor a file: the file form cannot open it.
        {"a missing folder", {"{dir}/gone"}, {"a.bmp"}, 1,
         "glimtrace-cli: {dir}/gone: No such file or directory\n", {}, {"1.frm"}},
        {"a file's option", {"--out", "{dir}/x", "{dir}"}, {"a.bmp"}, 2,
         "glimtrace-cli: --out applies to a file SOURCE, not to a folder\n" + kUsage, {}, {"1.frm"}},
        {"a file's switch", {"{dir}", "--replace"}, {"a.bmp"}, 2, "details.\n", {}, {"1.frm"}},
        {"a cell aspect, which a folder's run does not take", {"--cell-aspect", "2:1", "{dir}"}, {"a.bmp"}, 2,
         "glimtrace-cli: --cell-aspect applies to a file SOURCE, not to a folder\n" + kUsage, {}, {"1.frm"}},
        {"a style not known", {"--style", "dots", "{dir}"}, {"a.bmp"}, 2,
         "--style wants ramp, detail or ascii, not 'dots'\n" + kUsage, {}, {"1.frm"}},
        {"quality 0", {"--quality", "0", "{dir}"}, {"a.bmp"}, 2,
         "--quality wants a whole number from 1 to 6, not '0'\n" + kUsage, {}, {"1.frm"}},
        {"quality 7", {"--quality=7", "{dir}"}, {"a.bmp"}, 2, "details.\n", {}, {"1.frm"}},
        {"quality not a number", {"--quality", "3x", "{dir}"}, {"a.bmp"}, 2, "details.\n", {}, {"1.frm"}},
        {"quality without a value", {"{dir}", "--quality"}, {"a.bmp"}, 2, "details.\n", {}, {"1.frm"}},
        {"no folder", {}, {}, 2, "glimtrace-cli: no source given\n" + kUsage},
        {"two folders", {"{dir}", "{dir}"}, {"a.bmp"}, 2, "details.\n", {}, {"1.frm"}},
        {"an unknown option", {"--fast", "{dir}"}, {"a.bmp"}, 2, "unknown option '--fast'\n" + kUsage, {}, {"1.frm"}},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir dir;
        for (std::size_t i = 0; i < c.pictures.size(); ++i)
            WriteCasePicture(dir, c.pictures[i], static_cast<unsigned>(i));

        const ProcessResult r = Convert(WithDir(c.args, dir));

        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        const std::string end = WithDir({c.errEnd}, dir).front();
        ASSERT_GE(r.err.size(), end.size()) << r.err;
        EXPECT_EQ(r.err.substr(r.err.size() - end.size()), end);
        for (const std::string& frame : c.frames)
            EXPECT_TRUE(Exists(dir, frame)) << frame;
        for (const std::string& frame : c.absent)
            EXPECT_FALSE(Exists(dir, frame)) << frame;
    }
}

// A file size limit (ulimit -f) smaller than the frame: the write fails as
// on a full disk, with an error line, instead of SIGXFSZ ending the run, and
// no temporary file stays. Standard error is a pipe, which the limit spares.
TEST(ConvertFolder, AFileSizeLimitIsAWriteError)
{
    constexpr long kRoomForAFewBytes = 16;
    const TempDir dir;
    dir.Write("a.bmp", Picture(1));
    dir.Write("b.bmp", Picture(2));
    ASSERT_GT(Expected(dir.File("a.bmp"), kDefaultQuality).size(), static_cast<std::size_t>(kRoomForAFewBytes));

    ProcessOptions options;
    options.err = ErrorOutput::Pipe;
    options.fileSizeLimit = kRoomForAFewBytes;
    const ProcessResult r = Convert({dir.Path().string()}, options);

    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "picture 1 of 2: a.bmp\nglimtrace-cli: 1.frm: Stream write error (File too large)\n");
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"a.bmp", "b.bmp"})) << "no frame, no temporary file";
}

TEST(ConvertFolder, HelpNamesBothFormsOfConvert)
{
    for (const char* flag : {"--help", "-h"}) {
        const ProcessResult r = Convert({flag});
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find("[--mask PATTERN] FOLDER\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("  --style S "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("  --colour C "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("  --for terminal "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("[--out FOLDER] [--replace] FILE"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("  --cell-aspect H:W\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("glimtrace-cli convert --stdout"), std::string::npos) << r.out;
        EXPECT_EQ(r.err, "");
    }
}

// Ctrl-C while the run is busy: the picture in hand is finished and written
// whole, no further picture is started, and no temporary file is left. The
// child's progress lines go into a small pipe, so it cannot run far ahead of
// the test: the interrupt always arrives long before the last picture.
TEST(ConvertFolder, CtrlCStopsBetweenPictures)
{
    constexpr int kPictures = 300;
    constexpr int kSmallPipe = 4096;
    constexpr unsigned kSide = 16;
    const TempDir dir;
    for (int i = 1; i <= kPictures; ++i)
        dir.Write(std::to_string(i) + ".bmp", Picture(static_cast<unsigned>(i), kSide, kSide));

    ProcessOptions options;
    options.err = ErrorOutput::Pipe;
    options.pipeCapacity = kSmallPipe;
    bool sent = false;
    options.onError = [&sent](pid_t child, const std::string& err) {
        if (!sent && err.find("picture 1 of") != std::string::npos) {
            ::kill(child, SIGINT);
            sent = true;
        }
    };
    const ProcessResult r = Convert({dir.Path().string()}, options);

    ASSERT_TRUE(sent);
    EXPECT_EQ(r.status, kExitInterrupted) << r.err.substr(r.err.size() > 200 ? r.err.size() - 200 : 0);
    EXPECT_EQ(r.out, "");
    std::smatch last;
    ASSERT_TRUE(std::regex_search(r.err, last, std::regex("picture (\\d+) of 300: \\d+\\.bmp\n"
                                                          "glimtrace-cli: stopped; (\\d+) frames? written\n$")))
        << r.err.substr(r.err.size() > 200 ? r.err.size() - 200 : 0);
    const int written = std::stoi(last[2]);
    EXPECT_EQ(std::stoi(last[1]), written);
    EXPECT_LT(written, kPictures);
    for (int n = 1; n <= written; ++n)
        ASSERT_EQ(TempDir::Read(dir.Path() / Frame(n)), Expected(dir.File(std::to_string(n) + ".bmp"), kDefaultQuality)) << n;
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, kPictures + written) << "only pictures and whole frames";
}

// A 1-bit picture of 8192 x 8192 pixels: 8 MB of file, but at quality 1 a
// frame of 33 MB, whose write lasts long enough for a signal to land in it.
std::string PictureWithALargeFrame()
{
    constexpr std::int32_t kSide = 8192;
    constexpr std::size_t kRowBytes = kSide / 8;
    glimtest::BmpSpec spec;
    spec.bitsPerPixel = 1;
    spec.palette = {{0, 0, 0}, {255, 255, 255}};
    spec.width = kSide;
    spec.height = kSide;
    spec.pixelData = std::string(kRowBytes * kSide, '\x5a');
    return glimtest::MakeBmp(spec);
}

// Wakes the test as soon as a hidden temporary file appears in a folder,
// that is when a frame write has begun.
class TempFileWatch {
public:
    explicit TempFileWatch(const TempDir& dir) : fd_(::inotify_init1(IN_CLOEXEC))
    {
        if (!fd_.IsOpen() || ::inotify_add_watch(fd_.Get(), dir.Path().c_str(), IN_CREATE) < 0)
            throw std::runtime_error("no inotify watch");
    }

    // False when none appeared within timeoutMs.
    bool Wait(int timeoutMs) const
    {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            pollfd ready{fd_.Get(), POLLIN, 0};
            if (::poll(&ready, 1, timeoutMs) <= 0)
                return false;
            const ssize_t got = ::read(fd_.Get(), buffer, sizeof buffer);
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                const std::string name = event->len > 0 ? event->name : "";
                if (name.size() > 4 && name.front() == '.' && name.ends_with(".tmp"))
                    return true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    glim::UniqueFd fd_;
};

std::vector<std::string> HiddenEntries(const TempDir& dir)
{
    std::vector<std::string> hidden;
    for (const std::string& name : Entries(dir))
        if (name.front() == '.')
            hidden.push_back(name);
    return hidden;
}

struct WriteSignalCase {
    int signal;
    bool stopsTheRun; // noted, so the run stops after the frame; else it ends the process
};

// A signal that lands while frame 1 is being written. SIGINT, SIGTERM and
// SIGHUP let the frame be finished and stop the run there; the others end
// the process, but only after the temporary file is removed. The signal is
// sent once the temporary file exists; when the test wakes too late for
// that (the process has got past frame 1), the run is tried again.
TEST(ConvertFolder, SignalsDuringAFrameWriteLeaveNoTemporaryFile)
{
    constexpr int kAttempts = 8;
    constexpr int kWatchTimeoutMs = 120000;
    const std::vector<WriteSignalCase> cases{{SIGINT, true},   {SIGTERM, true},  {SIGHUP, true},
                                             {SIGQUIT, false}, {SIGABRT, false}, {SIGSEGV, false},
                                             {SIGPIPE, false}, {SIGALRM, false}, {SIGUSR1, false}};
    const std::string large = PictureWithALargeFrame();
    std::size_t frameSize = 0;
    for (const WriteSignalCase& c : cases) {
        SCOPED_TRACE(::strsignal(c.signal));
        bool landed = false;
        for (int attempt = 0; attempt < kAttempts && !landed; ++attempt) {
            const TempDir dir;
            dir.Write("1.bmp", large);
            dir.Write("2.bmp", Picture(2));
            if (frameSize == 0)
                frameSize = Expected(dir.File("1.bmp"), 1).size();
            const TempFileWatch watch(dir);
            ProcessOptions options;
            options.err = ErrorOutput::Pipe;
            bool sent = false;
            options.onError = [&](pid_t child, const std::string& err) {
                if (!sent && err.find("picture 1 of 2") != std::string::npos && watch.Wait(kWatchTimeoutMs))
                    sent = ::kill(child, c.signal) == 0;
            };

            const ProcessResult r = Convert({"--quality", "1", dir.Path().string()}, options);

            ASSERT_TRUE(sent) << r.err;
            EXPECT_EQ(HiddenEntries(dir), std::vector<std::string>{});
            // Too late when the run had got past frame 1 meanwhile: then a
            // stopping signal lets it go on to picture 2, an ending one finds
            // frame 1 in place.
            landed = c.stopsTheRun ? r.err.find("picture 2 of 2") == std::string::npos : !Exists(dir, "1.frm");
            if (!landed)
                continue;
            EXPECT_EQ(r.status, 128 + c.signal) << r.err;
            if (c.stopsTheRun) {
                EXPECT_EQ(r.err, "picture 1 of 2: 1.bmp\nglimtrace-cli: stopped; 1 frame written\n");
                EXPECT_EQ(Entries(dir), (std::vector<std::string>{"1.bmp", "1.frm", "2.bmp"}));
                const bool written = Exists(dir, "1.frm");
                EXPECT_EQ(written ? std::filesystem::file_size(dir.Path() / "1.frm") : 0, frameSize) << "a whole frame";
            } else {
                EXPECT_EQ(Entries(dir), (std::vector<std::string>{"1.bmp", "2.bmp"}));
            }
        }
        EXPECT_TRUE(landed) << "the signal never reached the process during the write";
    }
}

TEST(ConvertFolder, TerminalShowsOneBarRedrawnInPlace)
{
    const TempDir dir;
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
        dir.Write(name, Picture(1));

    ProcessOptions options;
    options.err = ErrorOutput::Terminal;
    options.terminalColumns = 100;
    const ProcessResult r = Convert({dir.Path().string()}, options);

    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Complete.\n");
    const std::string clear = "\r\x1b[K";
    EXPECT_EQ(r.err.find('\n'), std::string::npos) << "no line feeds: the bar stays on one line";
    EXPECT_NE(r.err.find(clear + "[                    ] 1/3 a.bmp estimating"), std::string::npos) << r.err;
    EXPECT_TRUE(std::regex_search(r.err, std::regex("\\[#{6}\\s{14}\\] 2/3 b\\.bmp \\d+:\\d\\d left")))
        << r.err;
    EXPECT_TRUE(std::regex_search(r.err, std::regex("\\[#{13}\\s{7}\\] 3/3 c\\.bmp \\d+:\\d\\d left"))) << r.err;
    ASSERT_GE(r.err.size(), clear.size());
    EXPECT_EQ(r.err.substr(r.err.size() - clear.size()), clear) << "the bar is wiped at the end";
    EXPECT_TRUE(Exists(dir, "3.frm"));
}

TEST(ConvertFolder, TerminalBarFitsANarrowScreen)
{
    constexpr int kColumns = 40; // too narrow for the bar itself
    const TempDir dir;
    const std::string longName = std::string(60, 'n') + ".bmp";
    dir.Write(longName, Picture(1));

    ProcessOptions options;
    options.err = ErrorOutput::Terminal;
    options.terminalColumns = kColumns;
    const ProcessResult r = Convert({dir.Path().string()}, options);

    EXPECT_EQ(r.status, 0);
    // 39 columns, the last one kept free so the cursor never wraps.
    const std::string clear = "\r\x1b[K";
    const std::string expected = clear + "1/1 ..." + std::string(17, 'n') + ".bmp estimating";
    ASSERT_EQ(expected.size() - clear.size(), static_cast<std::size_t>(kColumns - 1));
    EXPECT_EQ(r.err.substr(0, expected.size() + clear.size()), expected + clear);
}

// The bar measures names in the terminal's columns under the locale's
// character set, so a name of wide characters (two columns each) is cut to
// fit and the bar stays on one line. What the terminal would not print as
// a character (a C1 control, a byte that is no character, any non-ASCII
// byte under the C locale) shows as '?' of one column.
TEST(ConvertFolder, TerminalBarMeasuresNamesInColumns)
{
    constexpr int kColumns = 70;
    const std::string picture = "\xe7\x94\xbb\xe5\x83\x8f"; // two wide characters, 6 bytes
    std::string wideName;
    for (int i = 0; i < 10; ++i)
        wideName += picture;
    std::string sixWide; // 12 columns
    for (int i = 0; i < 3; ++i)
        sixWide += picture;
    const std::string oddName = "a\xc2\x9b\xff\xc3\xa9.bmp"; // U+009B (a control), a stray byte, e-acute
    struct Case {
        std::string locale;
        std::string name;
        std::string shown; // the name as the bar shows it
    };
    const std::vector<Case> cases{
        // 27 columns of bar and counter, 11 of " estimating", one kept free:
        // 31 for the name, "..." and 28 columns of its end.
        {"C.UTF-8", wideName + ".bmp", "..." + sixWide + sixWide + ".bmp"},
        {"C", wideName + ".bmp", "..." + std::string(24, '?') + ".bmp"},
        {"C.UTF-8", oddName, "a??\xc3\xa9.bmp"},
        {"C", oddName, "a?????.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale + " " + c.shown);
        const TempDir dir;
        dir.Write(c.name, Picture(1));

        ProcessOptions options;
        options.err = ErrorOutput::Terminal;
        options.terminalColumns = kColumns;
        options.environment = {"LC_ALL=" + c.locale};
        const ProcessResult r = Convert({dir.Path().string()}, options);

        EXPECT_EQ(r.status, 0);
        const std::string clear = "\r\x1b[K";
        EXPECT_EQ(r.err, clear + "[                    ] 1/1 " + c.shown + " estimating" + clear);
    }
}

} // namespace
