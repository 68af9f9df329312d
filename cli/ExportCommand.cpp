// glimtrace-cli export: a frame sequence written as one file others can
// play: an asciinema recording, a web page, a GIF or a video.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/ConvertProgress.h"
#include "cli/MediaCalls.h"
#include "cli/StopSignalCatcher.h"

#include "base/Errors.h"
#include "base/Paths.h"
#include "display/InstalledFaces.h"
#include "export/CastWriter.h"
#include "export/ExportForm.h"
#include "export/ExportRun.h"
#include "export/FrameWalk.h"
#include "export/HtmlWriter.h"
#include "export/PixelWriter.h"
#include "frames/FrameFile.h"
#include "frames/ReplacementFile.h"
#include "frames/FolderListing.h"
#include "playback/IntervalLimits.h"
#include "playback/SequenceInterval.h"

#include <iostream>
#include <limits>
#include <memory>
#include <optional>

#include <unistd.h>

namespace glimcli {
namespace {

// Used when --zoom is not given; the option itself is checked against PixelWriter's zoom limits.
constexpr int kDefaultZoom = 1;
// The upper bound for --first and --last; whether they fit the sequence is checked later, against
// the frames actually listed.
constexpr std::int32_t kLargestFrameNumber = std::numeric_limits<std::int32_t>::max();
// A folder and an output file; a third operand is refused as soon as it is met.
constexpr std::size_t kOperands = 2;

const char* const kHelp =
    "usage: glimtrace-cli export [--interval MS] [--zoom N] [--face NAME] [--first N] [--last N]\n"
    "                            FOLDER OUTPUT\n"
    "\n"
    "Writes the frame sequence in FOLDER (frames 1.frm, 2.frm, ... up to the\n"
    "number of *.frm files there) into one file, each frame shown for one\n"
    "interval. OUTPUT's extension picks the form:\n"
    "  .cast   an asciinema recording (asciicast v2)\n"
    "  .html   one web page that plays the frames, with no outside resources\n"
    "  .gif    the frames drawn with a built-in face (--face), two colours, or a\n"
    "          palette of each frame's own when it has colours (n.colours)\n"
    "  .mp4    the same as H.264 video\n"
    "  .webm   the same as VP9 video\n"
    "A frame that cannot be read keeps its time and shows the frame before it.\n"
    "\n"
    "options:\n"
    "  --interval MS   milliseconds per frame, 1 to 1000 (default: the sequence's\n"
    "                  own, which convert keeps beside the frames, else 50); a GIF\n"
    "                  rounds it to hundredths of a second\n"
    "  --zoom N        pixels per face pixel, 1 to 4, for .gif, .mp4, .webm (default 1)\n"
    "  --face NAME     the face for .gif, .mp4, .webm: fixed, the 5 x 8 fixed face\n"
    "                  (default, as the window), or vga, the 8 x 8 VGA face\n"
    "  --first N       the first frame to take (default 1)\n"
    "  --last N        the last frame to take (default the last one)\n"
    "  -h, --help      show this help and exit\n"
    "\n"
    "OUTPUT is written under a temporary name beside it and renamed when\n"
    "whole. On a terminal a progress bar shows on standard error; Ctrl-C,\n"
    "SIGTERM and SIGHUP stop the export and leave no file. Exit status: 0\n"
    "done, 1 an error (no frames in FOLDER, an unknown extension, OUTPUT not\n"
    "writable), 2 bad arguments, 128 + the signal's number when stopped.\n";

const char* const kShortUsage =
    "usage: glimtrace-cli export [--interval MS] [--zoom N] [--face NAME] [--first N] [--last N]\n"
    "                            FOLDER OUTPUT\n"
    "Run 'glimtrace-cli export --help' for details.\n";

struct ExportOptions {
    std::optional<int> interval; // else the sequence's own, when it keeps one, else the default
    int zoom = kDefaultZoom;
    // The first of the installed faces unless --face names another.
    const glim::InstalledFace* face = &glim::kInstalledFaces.front();
    std::optional<std::int32_t> first;
    std::optional<std::int32_t> last;
    bool help = false;
    std::string folder;
    std::string output;
};

const glim::InstalledFace* ParseFace(const std::string& name)
{
    // When no face has this name, the error lists every installed face's name, joined by " or ".
    if (const glim::InstalledFace* face = glim::InstalledFaceNamed(name))
        return face;
    std::string names;
    for (const glim::InstalledFace& face : glim::kInstalledFaces)
        names += std::string(names.empty() ? "" : " or ") + face.name;
    throw UsageError{"--face wants " + names + ", not '" + ShownText(name) + "'"};
}

// Returns false for an argument that is none of these options, leaving it to the caller; true when
// the option was taken.
bool TakeOption(const Args& args, std::size_t& i, ExportOptions& options)
{
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h")
        options.help = true;
    else if (const auto interval = TakeValue(args, i, "--interval"))
        options.interval = ParseWholeNumber(*interval, glim::kMinInterval, glim::kMaxInterval, "--interval");
    else if (const auto zoom = TakeValue(args, i, "--zoom"))
        options.zoom = ParseWholeNumber(*zoom, glim::PixelWriter::kMinZoom, glim::PixelWriter::kMaxZoom, "--zoom");
    else if (const auto face = TakeValue(args, i, "--face"))
        options.face = ParseFace(*face);
    else if (const auto first = TakeValue(args, i, "--first"))
        options.first = ParseWholeNumber(*first, 1, kLargestFrameNumber, "--first");
    else if (const auto last = TakeValue(args, i, "--last"))
        options.last = ParseWholeNumber(*last, 1, kLargestFrameNumber, "--last");
    else
        return false;
    return true;
}

// Parses every argument first, so that -h anywhere wins over missing operands. Then it checks that
// there are two non-empty operands and that --first is not after --last; each of these is already
// bounded to 1 through the largest frame number.
ExportOptions Parse(const Args& args)
{
    ExportOptions options;
    std::vector<std::string> operands;
    WalkArguments(
        args, [&](std::size_t& i) { return TakeOption(args, i, options); },
        [&](const std::string& operand) {
            if (operands.size() == kOperands)
                throw UsageError{"a folder and an output only, not also '" + ShownText(operand) + "'"};
            operands.push_back(operand);
        });
    if (options.help)
        return options;
    if (operands.size() < kOperands || operands[0].empty() || operands[1].empty())
        throw UsageError{"a folder and an output file are wanted"};
    if (options.first && options.last && *options.first > *options.last)
        throw UsageError{"--first comes after --last"};
    options.folder = operands[0];
    options.output = operands[1];
    return options;
}


// The last part of a path, for the title ("/a/b/" gives "b").
std::string LastName(std::string path)
{
    // Trailing slashes are dropped, but a lone "/" stays. For example, "/a/b/" becomes "/a/b", the
    // last slash is at 2, and "b" is returned; "/" and a name with no slash come back whole.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos || path.size() == 1 ? path : path.substr(slash + 1);
}

// One export, from the parsed options to the renamed file.
class ExportJob {
public:
    // options_ is a reference, so the job must not outlive the options; Export keeps both alive
    // for the job's whole run.
    ExportJob(const ExportOptions& options, glim::ExportForm form) : options_(options), form_(form) {}

    int Run();

private:
    std::optional<glim::FrameRange> ListFrames();
    void MakeSink(const std::string& title);
    int Report(glim::ExportEnd end);

    const ExportOptions& options_;
    glim::ExportForm form_;
    std::string folder_; // as the listing resolved it
    int interval_ = glim::kDefaultInterval; // the one asked for, or the sequence's own
    // First in, last out: a picture form's encoder writes to its descriptor.
    std::optional<glim::ReplacementFile> file_;
    glim::CellExtent canvas_;
    // Declared after file_ and so destroyed before it: a picture encoder finishes with file_'s
    // descriptor while the file still exists.
    std::unique_ptr<glim::IFrameSink> sink_;
};

int ExportJob::Run()
{
    // Set up first, so a Ctrl-C, SIGTERM or SIGHUP during listing, measuring or writing is caught
    // and checked through KeepGoing rather than ending the process.
    const StopSignalCatcher catcher;
    const std::string folder = glim::FolderOfFile(options_.output);
    // The output's name is the part of the path after its folder, and the replacement file is made
    // in that same folder, so it can be renamed into place.
    file_.emplace(folder, options_.output.substr(folder.size()), options_.output);
    const std::optional<glim::FrameRange> range = ListFrames();
    if (!range)
        return ExitFailure;
    // The web page is written without a canvas; only the cast and the picture forms measure the
    // frames' extent first.
    if (form_ != glim::ExportForm::Html)
        canvas_ = glim::FrameWalk::Measure(folder_, *range);
    MakeSink(LastName(folder_));
    glim::FrameWalk walk(folder_, *range);
    // Made as a terminal bar, but Show is only called when standard error is a terminal, so
    // elsewhere nothing is drawn and Clear writes nothing.
    ConvertProgress progress(true, "frame");
    const bool terminal = ::isatty(STDERR_FILENO) != 0;
    const glim::ExportHooks hooks{
        .KeepGoing = [] { return StopSignalCatcher::StopSignal() == 0; },
        .Starting =
            [&](std::int32_t place, std::int32_t count) {
                if (terminal)
                    progress.Show({place, count, glim::FrameFileName(walk.Number() + 1)});
            },
    };
    // Starts as Stopped, so an EStopped from a busy encoder is reported as a stop and the file is
    // never committed.
    glim::ExportEnd end = glim::ExportEnd::Stopped;
    try {
        end = glim::RunExport(walk, *sink_, hooks);
    } catch (const glim::EStopped&) {
        // an encoder that was still busy when the stop came
    } catch (...) {
        // Any other error wipes the bar and goes up to Export, which names the output in its
        // message; the file is left uncommitted.
        progress.Clear();
        throw;
    }
    progress.Clear();
    return Report(end);
}

std::optional<glim::FrameRange> ExportJob::ListFrames()
{
    glim::FolderListing frames;
    try {
        frames = glim::FolderListing::Read(options_.folder, std::string(glim::kFrameMask));
    } catch (const glim::Exception& error) {
        // Fail prints the message; returning nothing makes Run exit with ExitFailure without
        // opening a sink.
        Fail("cannot open folder " + Quoted(options_.folder) + ": " + error.Message());
        return std::nullopt;
    }
    if (frames.names.empty()) {
        Fail("no frame files (" + std::string(glim::kFrameMask) + ") in " + Quoted(options_.folder));
        return std::nullopt;
    }
    // Later reads use the folder as the listing resolved it, not as typed.
    folder_ = frames.folder;
    const auto count = static_cast<std::int32_t>(frames.names.size());
    // Precedence: --interval, then the interval stored beside the frames, then the default.
    interval_ = options_.interval.value_or(glim::SequenceInterval::Read(folder_).value_or(glim::kDefaultInterval));
    // Each end defaults to the whole sequence: frame 1 and the count of frame files.
    const glim::FrameRange range{options_.first.value_or(1), options_.last.value_or(count)};
    // The option that names a frame past the sequence (with --last unset,
    // --first alone can).
    const bool firstPast = range.first > count;
    // Example: with 5 frames, --first 7 alone gives {7, 5}, and --first is named; --first 3 --last
    // 9 names --last. Both are checked before any sink or file is written.
    if (firstPast || range.last > count) {
        const std::string option = firstPast ? "--first " + std::to_string(range.first)
                                             : "--last " + std::to_string(range.last);
        Fail(option + " asks for a frame past the last: " + Quoted(options_.folder) + " holds " +
             std::to_string(count));
        return std::nullopt;
    }
    return range;
}

void ExportJob::MakeSink(const std::string& title)
{
    // The cast and web page writers append their bytes through the replacement file; the picture
    // forms are given its descriptor directly.
    const auto write = [this](std::string_view bytes) { file_->Write(bytes); };
    if (form_ == glim::ExportForm::Cast) {
        sink_ = std::make_unique<glim::CastWriter>(write, canvas_, title, interval_);
        return;
    }
    if (form_ == glim::ExportForm::Html) {
        sink_ = std::make_unique<glim::HtmlWriter>(write, title, interval_);
        return;
    }
    // The picture forms (GIF, MP4, WebM) draw with the chosen face's file, the measured canvas,
    // the zoom and the interval.
    sink_ = OpenPictureExport({.fd = file_->Fd(),
                               .form = form_,
                               .facePath = options_.face->path,
                               .canvas = canvas_,
                               .zoom = options_.zoom,
                               .interval = interval_});
}

int ExportJob::Report(glim::ExportEnd end)
{
    // Only a complete export commits, moving the temporary file onto OUTPUT; a stopped one returns
    // 128 + the signal with the output untouched.
    if (end == glim::ExportEnd::Complete) {
        file_->Commit();
        return ExitOk;
    }
    std::cerr << "glimtrace-cli: stopped; " << ShownText(options_.output) << " not written\n";
    return StopSignalCatcher::StoppedExitStatus();
}

int Export(const ExportOptions& options)
{
    // The form comes from the output's extension and is checked before anything is created, so an
    // unknown extension leaves no temporary file.
    const std::optional<glim::ExportForm> form = glim::FormOfPath(options.output);
    if (!form)
        return Fail("unknown form of " + Quoted(options.output) + ": name it .cast, .html, .gif, .mp4 or .webm");
    ExportJob job(options, *form);
    try {
        return job.Run();
    } catch (const std::exception& error) {
        // Any error from the job is reported against the output path and returns ExitFailure.
        return FailAbout(options.output, error);
    }
}

} // namespace

int RunExport(const Args& args)
{
    // Parses with Parse, shows kHelp or kShortUsage as RunCommand decides, and otherwise runs
    // Export.
    return RunCommand(args, Parse, kHelp, kShortUsage, Export);
}

std::optional<std::string> ExportOutput(const Args& args)
{
    // Parses the arguments as RunExport would and gives the output path, or nothing when
    // OptionsToRun gives no options.
    const std::optional<ExportOptions> options = OptionsToRun(args, Parse);
    return options ? std::optional(options->output) : std::nullopt;
}

} // namespace glimcli
