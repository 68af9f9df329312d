// glimtrace-cli convert with a stream for its source: standard input ("-"
// or /dev/stdin) and a FIFO give what the same file gives, standard input
// needs a folder to be named for its frames, and a stop signal ends a run
// that waits for its input's next bytes, its frames so far kept whole.
#include "support/FfmpegFiles.h"
#include "support/FrameTexts.h"
#include "support/PipeFeed.h"
#include "support/ProcessRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <thread>

#include <sys/stat.h>

namespace {

using glimtest::PipeFeed;
using glimtest::ProcessOptions;
using glimtest::ProcessResult;
using glimtest::TempDir;
using Clock = std::chrono::steady_clock;

constexpr int kExitInterrupted = 130;
// A stop may take a second; a run still going long after is ended.
constexpr auto kStopWithin = std::chrono::milliseconds(1500);
constexpr auto kKillAfter = std::chrono::seconds(10);

ProcessResult Convert(const std::vector<std::string>& args, const ProcessOptions& options = {})
{
    std::vector<std::string> argv{GLIM_CLI_PATH, "convert"};
    argv.insert(argv.end(), args.begin(), args.end());
    return glimtest::RunProcess(argv, options);
}

// The same with standard input from a pipe fed the bytes.
ProcessResult ConvertFed(const std::vector<std::string>& args, const std::string& bytes)
{
    PipeFeed feed(bytes, PipeFeed::After::Close);
    ProcessOptions options;
    options.input = feed.ReadEnd();
    return Convert(args, options);
}

std::string MakeClip(const TempDir& dir, const std::string& name, int frames,
                     const std::vector<std::string>& outputArgs = {})
{
    std::vector<std::string> args = {"-f", "lavfi", "-i", "testsrc2=size=48x36:rate=10", "-frames:v",
                                     std::to_string(frames), "-pix_fmt", "yuv420p"};
    args.insert(args.end(), outputArgs.begin(), outputArgs.end());
    args.push_back(dir.File(name));
    glimtest::RunFfmpeg(args);
    return dir.File(name);
}
using glimtest::FrameTexts;

TEST(ConvertStreams, APictureOnStandardInputGivesTheTextOfItsFile)
{
    const TempDir dir;
    for (const std::string name : {"picture.png", "picture.bmp"}) {
        const std::string file = MakeClip(dir, name, 1, {"-update", "1"});
        const ProcessResult fromFile = Convert({"--stdout", file});
        ASSERT_EQ(fromFile.status, 0) << fromFile.err;
        for (const std::string operand : {"-", "/dev/stdin"}) {
            SCOPED_TRACE(name + " as " + operand);
            const ProcessResult r = ConvertFed({"--stdout", operand}, TempDir::Read(file));
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.out, fromFile.out);
        }
    }
}

TEST(ConvertStreams, AVideoOnStandardInputOrThroughAFifoGoesToTheFolderNamed)
{
    const TempDir dir;
    const std::string clip = MakeClip(dir, "clip.ts", 12);
    ASSERT_EQ(Convert({"--out", dir.File("from-file"), clip}).status, 0);
    const std::vector<std::string> expected = FrameTexts(dir.Path() / "from-file");
    ASSERT_EQ(expected.size(), 12U);

    const ProcessResult fed = ConvertFed({"--out", dir.File("from-stdin"), "-"}, TempDir::Read(clip));
    EXPECT_EQ(fed.status, 0) << fed.err;
    EXPECT_EQ(FrameTexts(dir.Path() / "from-stdin"), expected);

    // The writer comes once the FIFO is opened, and goes after the clip.
    const std::string fifo = dir.File("clip.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << TempDir::Read(clip); });
    const ProcessResult fromFifo = Convert({"--out", dir.File("from-fifo"), fifo});
    writer.join();
    EXPECT_EQ(fromFifo.status, 0) << fromFifo.err;
    EXPECT_EQ(FrameTexts(dir.Path() / "from-fifo"), expected);

    // No folder is beside standard input.
    const ProcessResult refused = ConvertFed({"-"}, TempDir::Read(clip));
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "glimtrace-cli: -: standard input needs --out FOLDER\n");
}

// Ends the child by SIGKILL if it has not ended long after the stop signal,
// so a run that ignores it fails the test instead of hanging it.
class Watchdog {
public:
    ~Watchdog()
    {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }
    void Watch(pid_t child)
    {
        thread_ = std::thread([this, child] {
            std::unique_lock lock(mutex_);
            if (!changed_.wait_for(lock, kKillAfter, [this] { return done_; }))
                ::kill(child, SIGKILL);
        });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    std::thread thread_;
};

TEST(ConvertStreams, AStopSignalEndsARunWaitingForItsInput)
{
    constexpr int kFrames = 80; // past FFmpeg's 5 s look ahead at 10 a second
    const TempDir dir;
    const std::string clip = MakeClip(dir, "clip.ts", kFrames);
    ASSERT_EQ(Convert({"--out", dir.File("from-file"), clip}).status, 0);
    const std::vector<std::string> whole = FrameTexts(dir.Path() / "from-file");

    // The clip, then a writer that stays: the run converts what came and waits.
    PipeFeed feed(TempDir::Read(clip), PipeFeed::After::KeepOpen);
    ProcessOptions options;
    options.input = feed.ReadEnd();
    options.err = glimtest::ErrorOutput::Pipe;
    Watchdog watchdog;
    Clock::time_point sentAt{};
    options.onError = [&](pid_t child, const std::string& err) {
        if (sentAt != Clock::time_point{} || err.find("frame 1:") == std::string::npos)
            return;
        // Time to convert every frame that came.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        ::kill(child, SIGINT);
        sentAt = Clock::now();
        watchdog.Watch(child);
    };
    const ProcessResult r = Convert({"--out", dir.File("from-pipe"), "-"}, options);
    const Clock::time_point endedAt = Clock::now();

    ASSERT_NE(sentAt, Clock::time_point{}) << r.err;
    EXPECT_LT(endedAt - sentAt, kStopWithin);
    EXPECT_EQ(r.status, kExitInterrupted);
    std::smatch last;
    ASSERT_TRUE(std::regex_search(r.err, last, std::regex("glimtrace-cli: stopped; (\\d+) frames? written\n$"))) << r.err;
    const auto written = static_cast<std::size_t>(std::stoi(last[1]));
    EXPECT_GT(written, 1U);
    const std::vector<std::string> frames = FrameTexts(dir.Path() / "from-pipe");
    ASSERT_EQ(frames.size(), written);
    EXPECT_EQ(frames, std::vector<std::string>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(written)));
}

} // namespace
