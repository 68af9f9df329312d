// glimtrace-cli play: shows a frame sequence in a terminal the way the
// window's player does, frame 1 to N in a loop, each frame read afresh, with
// keys to pause, step, change the speed and move over a large frame; or
// writes the frame texts as they are when standard output is no terminal.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/ConvertOptions.h"
#include "cli/ScreenPlayback.h"
#include "cli/MediaCalls.h"
#include "cli/TerminalSession.h"

#include "base/Errors.h"
#include "frames/FrameFile.h"
#include "frames/FolderListing.h"
#include "playback/FrameSequence.h"
#include "playback/IntervalLimits.h"
#include "playback/SequenceInterval.h"
#include "terminal/KeyDecoder.h"
#include "terminal/PlayerCommand.h"
#include "terminal/ScreenPen.h"
#include "terminal/TerminalPlayer.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>

#include <unistd.h>

namespace glimcli {
namespace {

// Written after each frame text in raw output, so a reader can tell where one frame ends and the
// next begins.
constexpr char kFormFeed = '\f';

// Its usage lines are repeated word for word in kShortUsage, so a change to the options belongs in
// both texts.
const char* const kHelp =
    "usage: glimtrace-cli play [--interval MS] [--start N] [--keep-time] [--once] [--terminal-colours]\n"
    "                          [--raw] FOLDER\n"
    "       glimtrace-cli play [--start T] [--duration T] [--fps F] [--columns N] [--quality N]\n"
    "                          [--style S] [--colour C] [--cell-aspect H:W] [--once]\n"
    "                          [--terminal-colours] SOURCE\n"
    "\n"
    "Plays the frame sequence in FOLDER: frames 1.frm, 2.frm, ... up to the\n"
    "number of *.frm files there, then from 1 again, each read afresh. A frame\n"
    "that cannot be read is skipped.\n"
    "\n"
    "Or plays SOURCE, a video, an animated GIF or a picture (anything convert\n"
    "reads), on the terminal at once: each frame is decoded and converted as it\n"
    "plays, and no frame files are made. The frames keep the source's own times;\n"
    "a frame that cannot be ready in time is passed over, so playback never\n"
    "drifts behind. The picture fills the terminal in its true shape (the cells'\n"
    "shape from the terminal's size in pixels where it tells it, else twice as\n"
    "tall as wide), fitted again when the terminal changes size. It plays again\n"
    "from the start after its end, a picture stays. There is no sound.\n"
    "\n"
    "options for a folder:\n"
    "  --interval MS   milliseconds per frame, 1 to 1000 (default: the sequence's\n"
    "                  own, which convert keeps beside the frames, else 50)\n"
    "  --start N       begin at frame N (default 1)\n"
    "  --keep-time     when drawing falls behind, skip frames to keep time (by\n"
    "                  default every frame is shown, each as soon as it can be)\n"
    "  --raw           write each frame text as read, byte for byte, followed by\n"
    "                  a form feed, without delay (also when standard output is\n"
    "                  not a terminal)\n"
    "\n"
    "options for a source, as for convert:\n"
    "  --start T       begin T into it: seconds (1.5) or [hh:]mm:ss[.s]\n"
    "  --duration T    play this long a stretch of it\n"
    "  --fps F         at most F frames a second\n"
    "  --columns N     the text N characters wide (default: fitted to the\n"
    "                  terminal)\n"
    "  --quality N     block width in pixels, 1 (finest) to 6 (default 3)\n"
    "  --style S       detail (default): the code page 437 glyph whose shape and\n"
    "                  tone best match each cell, matched to a terminal's font;\n"
    "                  ascii: the same over printable ASCII; ramp: the window's\n"
    "                  shades\n"
    "  --colour C      full (default where the terminal shows colour): an ink and\n"
    "                  a paper colour a cell, chosen with its glyph; ink: on\n"
    "                  black paper\n"
    "  --cell-aspect H:W  lay the lines out for cells H tall to W wide\n"
    "\n"
    "options for both:\n"
    "  --once          play up to the last frame once, then exit\n"
    "  --terminal-colours  keep the terminal's own colours and send no colour\n"
    "                  codes: colour frames show as text only (by default a frame\n"
    "                  shows as the window shows it, black ink on white paper,\n"
    "                  and a frame with a colour file beside it, n.colours from\n"
    "                  convert --colour, in its own colours; a source in its\n"
    "                  colours; in 24-bit colour when COLORTERM is truecolor or\n"
    "                  24bit, else from the 256-colour palette)\n"
    "  -h, --help      show this help and exit\n"
    "\n"
    "On a terminal playback uses the whole screen, and these keys work:\n"
    "  space           pause / play\n"
    "  <- ->           one frame back / on (and pause); a source steps back\n"
    "                  through the last frames shown, at most 64\n"
    "  Home            frame 1, the source's start\n"
    "  + = -           faster / slower: half / twice the interval (1 to 1000\n"
    "                  ms); a source twice / half the speed (1/8x to 8x)\n"
    "  Shift+arrows    move over a frame larger than the screen (PgUp, PgDn: a\n"
    "                  screen up or down); a smaller frame is centred\n"
    "  i               status line: frame, interval (a source: its time and\n"
    "                  speed), paused or playing, and the part shown of a frame\n"
    "                  larger than the screen\n"
    "  ?               these keys\n"
    "  q, Ctrl-C       quit (so does SIGTERM)\n"
    "Exit status: 0 done, 1 the folder cannot be opened or holds no frames, or\n"
    "the source cannot be read, 2 bad arguments.\n";

const char* const kShortUsage =
    "usage: glimtrace-cli play [--interval MS] [--start N] [--keep-time] [--once] [--terminal-colours]\n"
    "                          [--raw] FOLDER\n"
    "       glimtrace-cli play [--start T] [--duration T] [--fps F] [--columns N] [--quality N]\n"
    "                          [--style S] [--colour C] [--cell-aspect H:W] [--once]\n"
    "                          [--terminal-colours] SOURCE\n"
    "Run 'glimtrace-cli play --help' for details.\n";

// Everything play's arguments set; which fields matter depends on whether the operand turns out to
// be a folder or a source, which Play decides only after parsing.
struct PlayOptions {
    glim::PlaySettings play; // its count is the folder's, known once it is listed
    bool intervalGiven = false; // else the sequence's own, when it keeps one
    bool raw = false;
    bool terminalColours = false;
    bool help = false;
    std::optional<std::string> folder; // the folder, or the source
    // --start as given: a frame number for a folder, a time for a source.
    std::optional<std::string> start;
    // A source's conversion, read as convert reads it, and the first of its
    // options given (a folder takes none).
    ConvertOptions conversion;
    // Only the first source option given is kept, so a folder run with several is refused naming
    // that one.
    std::optional<std::string> conversionOption;
};

// Consumes the option at args[i], moving i past any value it took, and returns false when args[i]
// is none of play's options. --start is matched before the source options are tried, so it stays
// text until the operand's kind is known.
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
        // Range-checked here; intervalGiven keeps the sequence's stored interval from replacing
        // it, and lets a source refuse it.
        options.play.interval = ParseWholeNumber(*value, glim::kMinInterval, glim::kMaxInterval, "--interval");
        options.intervalGiven = true;
    } else if (const auto first = TakeValue(args, i, "--start"))
        options.start = *first;
    else if (const auto name = TakeSourceOption(args, i, options.conversion))
        options.conversionOption = options.conversionOption.value_or(*name);
    else
        return false;
    return true;
}

PlayOptions Parse(const Args& args)
{
    PlayOptions options;
    // The single operand, folder or source alike, lands in options.folder.
    WalkArgumentsForOne(
        args, [&](std::size_t& i) { return TakeOption(args, i, options); }, options.folder, "folder", options.help);
    return options;
}

// True when any key in the batch maps to Quit, so a q among several keys read at once still ends
// raw playback.
bool QuitPressed(const std::vector<glim::Key>& keys)
{
    return std::any_of(keys.begin(), keys.end(),
                       [](glim::Key key) { return glim::CommandOf(key) == glim::Command::Quit; });
}

// Frame texts as read, one after the other, as fast as the reader takes
// them; q on a terminal or a signal ends it.
int PlayRaw(const PlayOptions& options, const std::string& folder, int32_t count)
{
    // Held for the whole loop, so that StopSignal below can report a stop signal that arrived
    // during it.
    const PlaySignals signals;
    TerminalSession session(::isatty(STDIN_FILENO) != 0, false);
    glim::KeyDecoder keys;
    // Starts at --start and advances with NextFrameIndex; with --once the loop ends after frame
    // count, so a start of 3 in a 5-frame folder writes frames 3, 4 and 5.
    for (int32_t frame = options.play.start;; frame = glim::NextFrameIndex(frame, count)) {
        std::optional<std::string> text;
        try {
            // A frame that cannot be read leaves text empty, and then nothing is written for it,
            // not even the form feed.
            text = glim::ReadFrameFile(glim::FrameFilePath(folder, frame));
        } catch (const glim::Exception&) {
            // skipped, as the window's player skips it
        }
        // A failed write of either the text or its form feed ends playback at once with
        // WriteFailure's status.
        if (text && !(WriteAll(STDOUT_FILENO, *text) && WriteAll(STDOUT_FILENO, std::string_view(&kFormFeed, 1))))
            return PlaySignals::WriteFailure();
        // Checked only after the frame is written, so the --once frame and a frame already read
        // still go out before a stop.
        if ((options.play.once && frame == count) || PlaySignals::StopSignal() != 0 ||
            QuitPressed(keys.Feed(session.ReadKeys(0), glim::KeyDecoder::Clock::now())))
            break;
    }
    // 0 after --once or q; otherwise the number of the signal that stopped it, which Play raises
    // again.
    return PlaySignals::StopSignal();
}

int PlayOnScreen(const PlayOptions& options, const std::string& folder, int32_t count)
{
    // The frame count goes into a copy of the settings, since Parse could not know it before the
    // folder was listed.
    glim::PlaySettings settings = options.play;
    settings.count = count;
    // The colour depth comes from COLORTERM unless --terminal-colours is given, as for a source.
    const glim::ScreenPen pen(glim::ChooseColourDepth(std::getenv("COLORTERM"), options.terminalColours));
    ScreenPlayback playback(folder, settings, ::isatty(STDIN_FILENO) != 0, pen);
    return playback.Run();
}

// A listed frame folder: the path the frames are read from, and the number of frame files, which
// is also the last frame number.
struct FrameFolder {
    std::string path; // the folder the listing read, as the system resolves it
    int32_t count = 0;
};

// The folder's frames as Open Frame counts them; an error line otherwise.
std::optional<FrameFolder> CountFrames(const std::string& folder, const std::string& shownName)
{
    // Both a listing that fails and an empty listing are reported here with Fail, so the caller
    // only maps nothing to ExitFailure.
    glim::FolderListing frames;
    try {
        frames = glim::FolderListing::Read(folder, std::string(glim::kFrameMask));
    } catch (const glim::Exception& error) {
        Fail("cannot open folder '" + shownName + "': " + error.Message());
        return std::nullopt;
    }
    // Refused here because a count of 0 would otherwise surface as a misleading "--start 1 is past
    // the last frame, 0".
    if (frames.names.empty()) {
        Fail("no frame files (" + std::string(glim::kFrameMask) + ") in '" + shownName + "'");
        return std::nullopt;
    }
    // Frames are read from the folder that was counted, however the given
    // path reached it (a link followed by "..", say).
    return FrameFolder{frames.folder, static_cast<int32_t>(frames.names.size())};
}

// A source that cannot be opened as a picture or video: its line and
// status; nothing when it can (or is standard input, which is read once).
std::optional<int> CheckReadable(const std::string& source)
{
    if (source == "-")
        return std::nullopt;
    try {
        // Any glim::Exception it throws becomes the source's error line and status.
        CheckSource(source);
    } catch (const glim::Exception& error) {
        return FailAbout(source, error);
    }
    return std::nullopt;
}

// A source decoded as it plays, on a terminal: in the detail style and in
// colour where the terminal shows colour, unless the options say otherwise.
int PlayFromSource(PlayOptions options)
{
    // Checked before anything is opened or probed, since a source keeps its own frame times.
    if (options.intervalGiven) {
        return FailUsage(UsageError{"--interval applies to a folder; a video or GIF plays at its own speed "
                                    "(+ and - change it)"},
                         kShortUsage);
    }
    // A source needs a terminal: --raw or a redirected standard output end here as a usage error,
    // unless the source's read error is told first.
    if (options.raw || ::isatty(STDOUT_FILENO) == 0) {
        // What cannot be played anywhere is told as such first.
        if (const std::optional<int> unreadable = CheckReadable(*options.folder))
            return *unreadable;
        return FailUsage(UsageError{"a video, GIF or picture plays on a terminal only; 'convert' writes its "
                                    "frames as files, 'convert --stdout' one picture as text"},
                         kShortUsage);
    }
    // Edits the copy Play passed in; the operand becomes convert's, so the same option checks
    // apply as for convert.
    ConvertOptions& conversion = options.conversion;
    conversion.operand = options.folder;
    const glim::ScreenPen pen(glim::ChooseColourDepth(std::getenv("COLORTERM"), options.terminalColours));
    try {
        // Read as a time only now that the operand is known to be a source; a folder reads it as a
        // frame number in Play.
        if (options.start)
            conversion.media.start = ParseTime(*options.start, "--start");
        // Defaults differ from convert's: detail glyphs matched to a terminal font, and full
        // colour only when the pen built from COLORTERM and --terminal-colours sets colours.
        if (!conversion.styleGiven)
            conversion.glyphs = glim::GlyphStyle{glim::GlyphSet::Detail, glim::GlyphFace::Terminal};
        if (!conversion.colour && pen.SetsColours())
            conversion.colour = glim::ColourMode::Full;
        conversion.terminalColours = options.terminalColours;
        // Every option check happens before PlaySourceOnScreen, so a bad option is reported before
        // playback starts.
        CheckSourceOptions(conversion);
    } catch (const UsageError& error) {
        return FailUsage(error, kShortUsage);
    }
    int ended = 0;
    try {
        // In the program without FFmpeg this throws MediaHandOver, which is no glim::Exception and
        // so passes this catch on its way to main.
        ended = PlaySourceOnScreen(conversion, options.play.once, ::isatty(STDIN_FILENO) != 0, pen);
    } catch (const glim::Exception& error) {
        return FailAbout(*options.folder, error);
    }
    if (ended < 0 && errno != EPIPE)
        std::cerr << "glimtrace-cli: cannot write: " << std::strerror(errno) << '\n';
    // A positive result is the signal that stopped playback, raised again through
    // SignalScope::Reraise; 0 ends as ExitOk.
    if (ended > 0)
        glim::SignalScope::Reraise(ended);
    return ended < 0 ? ExitFailure : ExitOk;
}

// Decides folder or source from the file system: a directory plays its frame files, while "-" and
// any other existing path go to PlayFromSource.
int Play(PlayOptions options)
{
    // Taken with an error_code, so a path that cannot be looked at gives that error's message in
    // the line below instead of throwing.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(*options.folder, error);
    // "-" is exempt because it names standard input, not a file; its status is then not a
    // directory, so it plays as a source.
    if (*options.folder != "-" && !std::filesystem::exists(status))
        return Fail(*options.folder + ": " + (error ? error.message() : "not found"));
    if (!std::filesystem::is_directory(status))
        return PlayFromSource(std::move(options));
    // A folder's frames are already text, so any source option is an error here, reported by the
    // first one given.
    if (options.conversionOption) {
        return FailUsage(UsageError{*options.conversionOption +
                                    " applies to a video, GIF or picture; a folder's frames are text already"},
                         kShortUsage);
    }
    // A whole frame number from 1 up; it is held against the frame count only once the folder has
    // been listed.
    if (options.start) {
        try {
            options.play.start =
                ParseWholeNumber(*options.start, 1, std::numeric_limits<int32_t>::max(), "--start");
        } catch (const UsageError& usage) {
            return FailUsage(usage, kShortUsage);
        }
    }
    // The given path is both the folder to list and the name in messages; frames->path, as listed,
    // is what playback reads afterwards.
    const auto frames = CountFrames(*options.folder, *options.folder);
    if (!frames)
        return ExitFailure;
    // Read from frames->path, so the stored interval comes from the same folder the frames are
    // read from.
    if (!options.intervalGiven)
        options.play.interval = glim::SequenceInterval::Read(frames->path).value_or(glim::kDefaultInterval);
    // Checked after listing, because the count is known only then: --start 12 on a 10-frame folder
    // is a usage error naming 10.
    if (options.play.start > frames->count) {
        return FailUsage(UsageError{"--start " + std::to_string(options.play.start) + " is past the last frame, " +
                                    std::to_string(frames->count)},
                         kShortUsage);
    }
    // A standard output that is no terminal forces raw output even without --raw, so piping play
    // writes frame texts separated by form feeds.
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

// RunCommand parses with Parse and hands the options to Play, with kHelp and kShortUsage as the
// texts it shows.
int RunPlay(const Args& args)
{
    return RunCommand(args, Parse, kHelp, kShortUsage, Play);
}

// The operand, folder or source, that these arguments would play; nothing when OptionsToRun yields
// no options to run.
std::optional<std::string> PlaySource(const Args& args)
{
    const std::optional<PlayOptions> options = OptionsToRun(args, Parse);
    return options ? options->folder : std::nullopt;
}

} // namespace glimcli
