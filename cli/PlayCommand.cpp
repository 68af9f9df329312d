// glimtrace-cli play: shows a frame sequence in a terminal the way the
// window's player does, frame 1 to N in a loop, each frame read afresh; or
// writes the frame texts as they are when standard output is no terminal.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/TerminalSession.h"

#include "base/Errors.h"
#include "display/Cp437.h"
#include "display/FrameLines.h"
#include "frames/FrameFile.h"
#include "frames/TFileList.h"
#include "player/FrameSequence.h"
#include "player/IntervalLimits.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <optional>

#include <unistd.h>

namespace glimcli {
namespace {

constexpr char kFormFeed = '\f';

// Draw from the top-left, clear what the previous frame left, and let
// terminals that can show the frame at once.
constexpr std::string_view kBeginFrame = "\x1b[?2026h\x1b[H";
constexpr std::string_view kEndFrame = "\x1b[J\x1b[?2026l";
constexpr std::string_view kClearLineEnd = "\x1b[K";
constexpr std::string_view kNewLine = "\r\n";

const char* const kHelp =
    "usage: glimtrace-cli play [--interval MS] [--once] [--raw] FOLDER\n"
    "\n"
    "Plays the frame sequence in FOLDER: frames 1.frm, 2.frm, ... up to the\n"
    "number of *.frm files there, then from 1 again, each read afresh. A frame\n"
    "that cannot be read is skipped.\n"
    "\n"
    "options:\n"
    "  --interval MS   milliseconds per frame, 1 to 1000 (default 50)\n"
    "  --once          play frames 1 to N once, then exit\n"
    "  --raw           write each frame text as read, byte for byte, followed by\n"
    "                  a form feed, without delay (also when standard output is\n"
    "                  not a terminal)\n"
    "  -h, --help      show this help and exit\n"
    "\n"
    "On a terminal playback uses the whole screen; q, Ctrl-C or SIGTERM end it.\n"
    "Exit status: 0 done, 1 the folder cannot be opened or holds no frames,\n"
    "2 bad arguments.\n";

const char* const kShortUsage =
    "usage: glimtrace-cli play [--interval MS] [--once] [--raw] FOLDER\n"
    "Run 'glimtrace-cli play --help' for details.\n";

struct PlayOptions {
    int interval = glim::kDefaultInterval;
    bool once = false;
    bool raw = false;
    bool help = false;
    std::optional<std::string> folder;
};

bool TakeOption(const Args& args, std::size_t& i, PlayOptions& options)
{
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h")
        options.help = true;
    else if (arg == "--once")
        options.once = true;
    else if (arg == "--raw")
        options.raw = true;
    else if (const auto value = TakeValue(args, i, "--interval"))
        options.interval = ParseWholeNumber(*value, glim::kMinInterval, glim::kMaxInterval, "--interval");
    else
        return false;
    return true;
}

PlayOptions Parse(const Args& args)
{
    PlayOptions options;
    WalkArgumentsForOne(
        args, [&](std::size_t& i) { return TakeOption(args, i, options); }, options.folder, "folder", options.help);
    return options;
}

// The frame as the terminal shows it: lines from the top-left, cut to the
// screen so that nothing wraps or scrolls.
std::string TerminalFrame(const std::string& text, int rows, int columns)
{
    std::string out(kBeginFrame);
    const auto lines = glim::SplitFrameLines(text);
    const std::size_t shown = std::min(lines.size(), static_cast<std::size_t>(rows));
    for (std::size_t row = 0; row < shown; ++row) {
        int cells = 0;
        out += glim::Cp437LineToUtf8(lines[row], columns, &cells);
        // A full line leaves the cursor waiting to wrap, where clearing would
        // erase its last glyph.
        if (cells < columns)
            out += kClearLineEnd;
        if (row + 1 < shown)
            out += kNewLine;
    }
    out += kEndFrame;
    return out;
}

class Playback {
public:
    Playback(const PlayOptions& options, std::string folder, int32_t count)
        : options_(options), folder_(std::move(folder)), count_(count),
          raw_(options.raw || ::isatty(STDOUT_FILENO) == 0),
          session_(::isatty(STDIN_FILENO) != 0, !raw_)
    {
    }

    // 0 when playback ended normally, the signal number when a signal ended it.
    int Run();

private:
    bool ShowNext();
    bool Wait(std::chrono::steady_clock::time_point until);
    void ReportWriteError() const;

    const PlayOptions& options_;
    std::string folder_;
    int32_t count_;
    int32_t index_ = 0;
    bool raw_;
    PlaySignals signals_;
    TerminalSession session_;
};

int Playback::Run()
{
    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::milliseconds(options_.interval);
    auto next = Clock::now();
    for (int32_t played = 0; !options_.once || played < count_; ++played) {
        if (!ShowNext())
            return PlaySignals::StopSignal() != 0 ? PlaySignals::StopSignal() : (ReportWriteError(), -1);
        if (raw_) {
            if (session_.WaitForQuit(0) || PlaySignals::StopSignal() != 0)
                break;
            continue;
        }
        // Like a timer: frames keep their pace unless one falls behind.
        next = std::max(next + interval, Clock::now());
        if (Wait(next))
            break;
    }
    return PlaySignals::StopSignal();
}

// The player's tick: the number moves on, then the frame is read.
bool Playback::ShowNext()
{
    index_ = glim::NextFrameIndex(index_, count_);
    std::string text;
    try {
        text = glim::ReadFrameFile(glim::FrameFilePath(folder_, index_));
    } catch (const glim::Exception&) {
        return true; // skipped, as the window's player skips it
    }
    if (raw_)
        return WriteAll(STDOUT_FILENO, text) && WriteAll(STDOUT_FILENO, std::string_view(&kFormFeed, 1));
    if (PlaySignals::TakeResize())
        session_.ReadSize();
    return WriteAll(STDOUT_FILENO, TerminalFrame(text, session_.Rows(), session_.Columns()));
}

// True when playback is to end (q or a signal).
bool Playback::Wait(std::chrono::steady_clock::time_point until)
{
    for (;;) {
        if (PlaySignals::StopSignal() != 0)
            return true;
        if (PlaySignals::TakeSuspend())
            session_.Suspend(signals_);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        if (session_.WaitForQuit(static_cast<int>(left.count())))
            return true;
    }
}

void Playback::ReportWriteError() const
{
    if (errno != EPIPE) // a reader that went away is no error worth a line
        std::cerr << "glimtrace-cli: cannot write: " << std::strerror(errno) << '\n';
}

struct FrameFolder {
    std::string path; // the folder the listing entered
    int32_t count = 0;
};

// The folder's frames as Open Frame counts them; an error line otherwise.
std::optional<FrameFolder> CountFrames(const std::string& folder, const std::string& shownName)
{
    glim::TFileList frames{std::string(glim::kFrameMask)};
    try {
        frames.ListFolder(folder);
    } catch (const glim::Exception& error) {
        Fail("cannot open folder '" + shownName + "': " + error.Message());
        return std::nullopt;
    }
    if (frames.Count() == 0) {
        Fail("no frame files (" + std::string(glim::kFrameMask) + ") in '" + shownName + "'");
        return std::nullopt;
    }
    // Frames are read from the folder that was counted, however the given
    // path reached it (a link followed by "..", say).
    return FrameFolder{frames.Folder(), frames.Count()};
}

int Play(const PlayOptions& options)
{
    const auto frames = CountFrames(*options.folder, *options.folder);
    if (!frames)
        return ExitFailure;
    int ended = 0;
    {
        Playback playback(options, frames->path, frames->count);
        ended = playback.Run();
    } // the terminal is given back here, on every way out
    if (ended > 0)
        glim::SignalScope::Reraise(ended);
    return ended < 0 ? ExitFailure : ExitOk;
}

} // namespace

int RunPlay(const Args& args)
{
    return RunCommand(args, Parse, kHelp, kShortUsage, Play);
}

} // namespace glimcli
