// Terminal playback's output, the changed runs the player writes beside
// whole redraws of every frame, for these sequences in one run:
//   video  the frames of a folder (a converted clip), in order
//   still  the first of those frames, again and again
//   noise  random frames of the same size from the converter's characters
//   video-colour  the frames of a second folder, the same clip converted
//          with --colour full, each with the colours of its colour file
//          (when that folder is given)
// A tick is what `glimtrace-cli play` does: the frame is
// drawn into the screen image (TerminalPlayer::Draw), the ScreenWriter
// gives the bytes (in 24-bit colour, whose pen is the longest), and they are written into a pseudo-terminal of 200 x 60
// (output processing on, as the player leaves it) whose other side a child
// process reads, so the writes cost what they cost on a terminal. As a
// terminal between two ticks, the reader takes all before the next tick
// starts, so no write waits for room: waiting would put the scheduler's
// noise into the figures. Counters: cpu_us_per_tick, the CPU time of the
// tick's own work (this thread's, kernel time of the write included; not
// the wait for the reader) and bytes per tick, for changed runs and for
// whole redraws, and their ratios. Both are measured in the same
// iterations, a tick written one way then the other, so that the load of a
// shared machine weighs on both alike. least_bytes (and least_ratio, of
// whole redraws): the fewest bytes that any writer sending cells row by
// row, left to right, could send for the same change (LeastChangeBytes),
// a floor under the changed runs.
//
// usage: bench_terminal_output [benchmark options] FRAME_FOLDER [COLOUR_FOLDER]
#include "frames/ColourFile.h"
#include "frames/FrameFile.h"
#include "frames/TFileList.h"
#include "playback/FrameSequence.h"
#include "terminal/ScreenImage.h"
#include "terminal/ScreenPen.h"
#include "terminal/ScreenWriter.h"
#include "terminal/TerminalPlayer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kScreenRows = 60;
constexpr int kScreenColumns = 200;
constexpr int kNoiseFrames = 50;
constexpr unsigned kNoiseSeed = 16;
constexpr std::string_view kConverterCharacters = "W@#*+:., ";
constexpr std::size_t kDrainBuffer = 65536;
constexpr auto kDrainPoll = std::chrono::microseconds(20);
constexpr double kMicrosecondsPerSecond = 1e6;
// As play draws on a terminal with COLORTERM=truecolor: the longest pen.
constexpr glim::ColourDepth kColours = glim::ColourDepth::TrueColour;

// A pseudo-terminal of the bench's screen size; a child process reads and
// drops all that is written to it, as a terminal would take it, and counts
// the bytes it read in memory both processes share.
class DrainedTerminal {
public:
    DrainedTerminal()
    {
        void* shared = ::mmap(nullptr, sizeof(std::atomic<uint64_t>), PROT_READ | PROT_WRITE,
                              MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared == MAP_FAILED)
            throw std::runtime_error("no shared memory");
        read_ = new (shared) std::atomic<uint64_t>(0);
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            throw std::runtime_error("no pseudo-terminal");
        slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
        winsize size{};
        size.ws_row = kScreenRows;
        size.ws_col = kScreenColumns;
        ::ioctl(slave_, TIOCSWINSZ, &size);
        drain_ = ::fork();
        if (drain_ == 0) {
            ::close(slave_);
            std::vector<char> buffer(kDrainBuffer);
            for (ssize_t n = 0; (n = ::read(master_, buffer.data(), buffer.size())) > 0;)
                read_->fetch_add(static_cast<uint64_t>(n));
            ::_exit(0);
        }
    }
    DrainedTerminal(const DrainedTerminal&) = delete;
    DrainedTerminal& operator=(const DrainedTerminal&) = delete;
    ~DrainedTerminal()
    {
        ::close(slave_); // the reader sees the end and leaves
        ::close(master_);
        ::waitpid(drain_, nullptr, 0);
        ::munmap(read_, sizeof(std::atomic<uint64_t>));
    }

    void Write(std::string_view bytes)
    {
        // Output processing sends each line feed as CR LF.
        sent_ += bytes.size() + static_cast<uint64_t>(std::count(bytes.begin(), bytes.end(), '\n'));
        while (!bytes.empty()) {
            const ssize_t n = ::write(slave_, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw std::runtime_error("write to the pseudo-terminal failed");
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    // Returns once the reader has taken all that was written.
    void WaitUntilRead() const
    {
        while (read_->load() < sent_)
            ::usleep(static_cast<useconds_t>(kDrainPoll.count()));
    }

private:
    std::atomic<uint64_t>* read_ = nullptr;
    uint64_t sent_ = 0;
    int master_ = -1;
    int slave_ = -1;
    pid_t drain_ = -1;
};

double ThreadCpuMicroseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * kMicrosecondsPerSecond + static_cast<double>(now.tv_nsec) / 1e3;
}

// A sequence's frame texts, and each frame's colours (none for a frame
// without a colour file).
struct Frames {
    std::vector<std::string> texts;
    std::vector<std::optional<glim::ColourGrid>> colours;
};

Frames ReadFrames(const std::string& folder)
{
    glim::TFileList list{std::string(glim::kFrameMask)};
    list.ListFolder(folder);
    Frames frames;
    for (int32_t n = 1; n <= list.Count(); ++n) {
        const std::string path = glim::FrameFilePath(list.Folder(), n);
        frames.texts.push_back(glim::ReadFrameFile(path));
        frames.colours.push_back(glim::ColourFile::Read(glim::ColourFile::PathBeside(path), frames.texts.back()));
    }
    if (frames.texts.empty())
        throw std::runtime_error("no frames in " + folder);
    return frames;
}

// Frames of the same lines and line lengths as model, every character
// drawn at random from the converter's.
Frames NoiseLike(const std::string& model)
{
    std::mt19937 random(kNoiseSeed);
    std::uniform_int_distribution<std::size_t> pick(0, kConverterCharacters.size() - 1);
    Frames frames{std::vector<std::string>(kNoiseFrames, model), {}};
    frames.colours.resize(kNoiseFrames);
    for (std::string& frame : frames.texts)
        for (char& c : frame) {
            if (c != '\r' && c != '\n')
                c = kConverterCharacters[pick(random)];
        }
    return frames;
}

// The fewest bytes a writer can send that turns `before` into `after`
// cell by cell, row by row, left to right, with every glyph and colour
// exact: each changed cell's glyph (one byte at least), and the shortest
// SGR that gives it the colours it shows, unless the pen already has them
// from the cell last written or could have from the cell on its left
// (written again for it). Cursor moves cost nothing here, so no writer in
// that order sends less.
double LeastChangeBytes(const glim::ScreenImage& before, const glim::ScreenImage& after, const glim::ScreenPen& pen)
{
    // What a cell shows: a blank only its paper, whatever the pen's ink.
    const auto shown = [](const glim::ScreenImage& image, int row, int column, const glim::CellColours& ink) {
        glim::CellColours colours = image.ColoursAt(row, column);
        if (image.At(row, column) == glim::kBlank)
            colours.ink = ink.ink;
        return colours;
    };
    double bytes = 0;
    glim::CellColours last = pen.Colours();
    for (int row = 0; row < after.Rows(); ++row) {
        for (int column = 0; column < after.Columns(); ++column) {
            const bool same = before.At(row, column) == after.At(row, column) &&
                              shown(before, row, column, last) == shown(after, row, column, last);
            if (same)
                continue;
            std::size_t sgr = pen.ChangeBytes(last, shown(after, row, column, last));
            if (column > 0) {
                const glim::CellColours left = shown(after, row, column - 1, last);
                sgr = std::min(sgr, pen.ChangeBytes(left, shown(after, row, column, left)));
            }
            bytes += 1.0 + static_cast<double>(sgr);
            last = shown(after, row, column, last);
        }
    }
    return bytes;
}

// One way of writing: its own player, screen, writer and terminal, and
// what its ticks cost.
class Output {
public:
    Output(int32_t frames, glim::ScreenWriter::Mode mode)
        : player_(Settings(frames), glim::TerminalPlayer::Clock::now()), image_(kScreenRows, kScreenColumns),
          pen_(kColours), writer_(mode, pen_)
    {
    }

    void Tick(const std::string& frame, const std::optional<glim::ColourGrid>& colours)
    {
        const double start = ThreadCpuMicroseconds();
        player_.Draw(frame, image_, colours ? &*colours : nullptr);
        const std::string& out = writer_.Update(image_);
        terminal_.Write(out);
        cpu_ += ThreadCpuMicroseconds() - start;
        bytes_ += static_cast<double>(out.size());
        if (shown_.SameSize(image_))
            least_ += LeastChangeBytes(shown_, image_, pen_);
        else
            least_ += static_cast<double>(out.size()); // the first tick: the whole screen
        shown_ = image_;
    }

    void WaitUntilRead() const { terminal_.WaitUntilRead(); }
    double Cpu() const { return cpu_; }
    double Bytes() const { return bytes_; }
    double LeastBytes() const { return least_; }

private:
    static glim::PlaySettings Settings(int32_t frames)
    {
        glim::PlaySettings settings;
        settings.count = frames;
        return settings;
    }

    DrainedTerminal terminal_;
    glim::TerminalPlayer player_;
    glim::ScreenImage image_;
    glim::ScreenImage shown_; // the image of the tick before
    glim::ScreenPen pen_;
    glim::ScreenWriter writer_;
    double cpu_ = 0;
    double bytes_ = 0;
    double least_ = 0;
};

// Each iteration is one tick written both ways, in turns first, so that
// whatever else the machine does weighs on both alike.
void PlayTicks(benchmark::State& state, const Frames& frames)
{
    const auto count = static_cast<int32_t>(frames.texts.size());
    Output changed(count, glim::ScreenWriter::Mode::ChangedRuns);
    Output full(count, glim::ScreenWriter::Mode::FullRedraw);
    std::size_t next = 0;
    bool changedFirst = true;
    for (auto _ : state) {
        Output& first = changedFirst ? changed : full;
        Output& second = changedFirst ? full : changed;
        first.Tick(frames.texts[next], frames.colours[next]);
        second.Tick(frames.texts[next], frames.colours[next]);
        state.PauseTiming();
        changed.WaitUntilRead();
        full.WaitUntilRead();
        state.ResumeTiming();
        next = (next + 1) % frames.texts.size();
        changedFirst = !changedFirst;
    }
    const auto perTick = benchmark::Counter::kAvgIterations;
    state.counters["changed_cpu_us"] = benchmark::Counter(changed.Cpu(), perTick);
    state.counters["full_cpu_us"] = benchmark::Counter(full.Cpu(), perTick);
    state.counters["cpu_ratio"] = changed.Cpu() / full.Cpu();
    state.counters["changed_bytes"] = benchmark::Counter(changed.Bytes(), perTick);
    state.counters["full_bytes"] = benchmark::Counter(full.Bytes(), perTick);
    state.counters["bytes_ratio"] = changed.Bytes() / full.Bytes();
    state.counters["least_bytes"] = benchmark::Counter(changed.LeastBytes(), perTick);
    state.counters["least_ratio"] = changed.LeastBytes() / full.Bytes();
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s [benchmark options] FRAME_FOLDER [COLOUR_FOLDER]\n", argv[0]);
        return 2;
    }
    static Frames video;
    static Frames still;
    static Frames noise;
    static Frames videoColour;
    try {
        video = ReadFrames(argv[1]);
        if (argc == 3)
            videoColour = ReadFrames(argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    still = {{video.texts.front()}, {video.colours.front()}};
    noise = NoiseLike(video.texts.front());
    std::vector<std::pair<const char*, const Frames*>> sequences = {
        {"video", &video}, {"still", &still}, {"noise", &noise}};
    if (argc == 3)
        sequences.emplace_back("video-colour", &videoColour);
    for (const auto& [sequence, frames] : sequences) {
        benchmark::RegisterBenchmark((std::string("BM_TerminalTick/") + sequence).c_str(),
                                     [frames = frames](benchmark::State& state) { PlayTicks(state, *frames); })
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
