// glimtrace-cli play: shows a frame sequence in a terminal the way the
// window's player does, frame 1 to N in a loop, each frame read afresh, with
// keys to pause, step, change the speed and move over a large frame; or
// writes the frame texts as they are when standard output is no terminal.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/ScreenPlayback.h"
#include "cli/TerminalSession.h"

#include "base/Errors.h"
#include "frames/FrameFile.h"
#include "frames/TFileList.h"
#include "player/FrameSequence.h"
#include "player/IntervalLimits.h"
#include "player/SequenceInterval.h"
#include "terminal/KeyDecoder.h"
#include "terminal/ScreenPen.h"
#include "terminal/TerminalPlayer.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <optional>

#include <unistd.h>

namespace glimcli {
namespace {

constexpr char kFormFeed = '\f';

const char* const kHelp =
    "usage: glimtrace-cli play [--interval MS] [--start N] [--keep-time] [--once] [--terminal-colours]\n"
    "                          [--raw] FOLDER\n"
    "\n"
    "Plays the frame sequence in FOLDER: frames 1.frm, 2.frm, ... up to the\n"
    "number of *.frm files there, then from 1 again, each read afresh. A frame\n"
    "that cannot be read is skipped.\n"
    "\n"
    "options:\n"
    "  --interval MS   milliseconds per frame, 1 to 1000 (default: the sequence's\n"
    "                  own, which convert keeps beside the frames, else 50)\n"
    "  --start N       begin at frame N (default 1)\n"
    "  --keep-time     when drawing falls behind, skip frames to keep time (by\n"
    "                  default every frame is shown, each as soon as it can be)\n"
    "  --once          play up to the last frame once, then exit\n"
    "  --terminal-colours  keep the terminal's own colours and send no colour\n"
    "                  codes: colour frames show as text only (by default a frame\n"
    "                  shows as the window shows it, black ink on white paper,\n"
    "                  and a frame with a colour file beside it, n.colours from\n"
    "                  convert --colour, in its own colours; in 24-bit colour\n"
    "                  when COLORTERM is truecolor or 24bit, else from the\n"
    "                  256-colour palette)\n"
    "  --raw           write each frame text as read, byte for byte, followed by\n"
    "                  a form feed, without delay (also when standard output is\n"
    "                  not a terminal)\n"
    "  -h, --help      show this help and exit\n"
    "\n"
    "On a terminal playback uses the whole screen, and these keys work:\n"
    "  space           pause / play\n"
    "  <- ->           one frame back / on (and pause)\n"
    "  Home            frame 1\n"
    "  + = -           faster / slower: half / twice the interval (1 to 1000 ms)\n"
    "  Shift+arrows    move over a frame larger than the screen (PgUp, PgDn: a\n"
    "                  screen up or down); a smaller frame is centred\n"
    "  i               status line: frame, interval, paused or playing, and the\n"
    "                  part shown of a frame larger than the screen\n"
    "  ?               these keys\n"
    "  q, Ctrl-C       quit (so does SIGTERM)\n"
    "Exit status: 0 done, 1 the folder cannot be opened or holds no frames,\n"
    "2 bad arguments.\n";

const char* const kShortUsage =
    "usage: glimtrace-cli play [--interval MS] [--start N] [--keep-time] [--once] [--terminal-colours]\n"
    "                          [--raw] FOLDER\n"
    "Run 'glimtrace-cli play --help' for details.\n";

struct PlayOptions {
    glim::PlaySettings play; // its count is the folder's, known once it is listed
    bool intervalGiven = false; // else the sequence's own, when it keeps one
    bool raw = false;
    bool terminalColours = false;
    bool help = false;
    std::optional<std::string> folder;
};

bool TakeOption(const Args& args, std::size_t& i, PlayOptions& options)
{
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h")
        options.help = true;
    else if (arg == "--once")
        options.play.once = true;
    else if (arg == "--raw")
        options.raw = true;
    else if (arg == "--terminal-colours")
        options.terminalColours = true;
    else if (arg == "--keep-time")
        options.play.keepTime = true;
    else if (const auto value = TakeValue(args, i, "--interval"))
    {
        options.play.interval = ParseWholeNumber(*value, glim::kMinInterval, glim::kMaxInterval, "--interval");
        options.intervalGiven = true;
    } else if (const auto first = TakeValue(args, i, "--start"))
        options.play.start = ParseWholeNumber(*first, 1, std::numeric_limits<int32_t>::max(), "--start");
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

bool QuitPressed(const std::vector<glim::Key>& keys)
{
    return std::find(keys.begin(), keys.end(), glim::Key::Quit) != keys.end();
}

// Frame texts as read, one after the other, as fast as the reader takes
// them; q on a terminal or a signal ends it.
int PlayRaw(const PlayOptions& options, const std::string& folder, int32_t count)
{
    const PlaySignals signals;
    TerminalSession session(::isatty(STDIN_FILENO) != 0, false);
    glim::KeyDecoder keys;
    for (int32_t frame = options.play.start;; frame = glim::NextFrameIndex(frame, count)) {
        std::optional<std::string> text;
        try {
            text = glim::ReadFrameFile(glim::FrameFilePath(folder, frame));
        } catch (const glim::Exception&) {
            // skipped, as the window's player skips it
        }
        if (text && !(WriteAll(STDOUT_FILENO, *text) && WriteAll(STDOUT_FILENO, std::string_view(&kFormFeed, 1))))
            return PlaySignals::WriteFailure();
        if ((options.play.once && frame == count) || PlaySignals::StopSignal() != 0 ||
            QuitPressed(keys.Feed(session.ReadKeys(0), glim::KeyDecoder::Clock::now())))
            break;
    }
    return PlaySignals::StopSignal();
}

int PlayOnScreen(const PlayOptions& options, const std::string& folder, int32_t count)
{
    glim::PlaySettings settings = options.play;
    settings.count = count;
    const glim::ScreenPen pen(glim::ChooseColourDepth(std::getenv("COLORTERM"), options.terminalColours));
    ScreenPlayback playback(folder, settings, ::isatty(STDIN_FILENO) != 0, pen);
    return playback.Run();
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

int Play(PlayOptions options)
{
    const auto frames = CountFrames(*options.folder, *options.folder);
    if (!frames)
        return ExitFailure;
    if (!options.intervalGiven)
        options.play.interval = glim::SequenceInterval::Read(frames->path).value_or(glim::kDefaultInterval);
    if (options.play.start > frames->count) {
        return FailUsage(UsageError{"--start " + std::to_string(options.play.start) + " is past the last frame, " +
                                    std::to_string(frames->count)},
                         kShortUsage);
    }
    const bool raw = options.raw || ::isatty(STDOUT_FILENO) == 0;
    // The terminal is given back before this returns, on every way out.
    const int ended = raw ? PlayRaw(options, frames->path, frames->count)
                          : PlayOnScreen(options, frames->path, frames->count);
    if (ended < 0 && errno != EPIPE) // a reader that went away is no error worth a line
        std::cerr << "glimtrace-cli: cannot write: " << std::strerror(errno) << '\n';
    if (ended > 0)
        glim::SignalScope::Reraise(ended);
    return ended < 0 ? ExitFailure : ExitOk;
}

} // namespace

int RunPlay(const Args& args)
{
    return RunCommand(args, Parse, kHelp, kShortUsage, Play);
}

std::optional<std::string> PlaySource(const Args& args)
{
    const std::optional<PlayOptions> options = OptionsToRun(args, Parse);
    return options ? options->folder : std::nullopt;
}

} // namespace glimcli
