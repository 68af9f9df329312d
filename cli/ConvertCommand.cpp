// glimtrace-cli convert: one reading of the options, then the form they ask
// for.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/ConvertOptions.h"
#include "converter/ScreenFit.h"

#include "batch/TQualitySetting.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>

namespace glimcli {

// Full help for the FILE and FOLDER forms, handed to RunCommand by RunConvert; the --stdout form
// has its own help and usage, which RunConvert picks instead when that flag appears anywhere in
// the arguments.
const char* const kConvertHelp =
    "usage: glimtrace-cli convert [--style S] [--colour C] [--for terminal] [--quality N]\n"
    "                             [--columns N] [--cell-aspect H:W] [--fps F] [--start T]\n"
    "                             [--duration T] [--out FOLDER] [--replace] FILE\n"
    "       glimtrace-cli convert [--style S] [--colour C] [--for terminal] [--quality N]\n"
    "                             [--mask PATTERN] FOLDER\n"
    "       glimtrace-cli convert --stdout [options] PICTURE\n"
    "\n"
    "The first form converts every frame of FILE into text art: a video (mp4, mkv,\n"
    "webm, avi, mov ...), an animated GIF, or one picture of any kind FFmpeg reads\n"
    "(PNG, JPEG, WebP, TIFF, GIF ...; BMP is read by the program itself). Frame n\n"
    "becomes n.frm in the folder beside FILE named after it without its extension\n"
    "(clip.mp4 -> clip/), which is made when missing. A folder that already holds\n"
    "frame files is refused unless --replace is given; then the old frames numbered\n"
    "above the new ones are removed once the run is complete (never after a stop or\n"
    "an error). The interval that plays the frames at the source's speed is kept\n"
    "beside them in frames.interval, which play and export take when given no\n"
    "--interval, and told at the end: 'plays at 40 ms a frame (25 frames per\n"
    "second), kept in frames.interval for play and export'.\n"
    "FILE may be a pipe or a FIFO, or '-' for standard input (cat clip.ts |\n"
    "glimtrace-cli convert --out clip -), which needs --out; it is read once, in\n"
    "order (an MP4 then needs its index first, as -movflags +faststart writes it).\n"
    "Ctrl-C, SIGTERM or SIGHUP stop a run, also while it waits for a stream's\n"
    "next bytes, and keep the frames written so far.\n"
    "\n"
    "The second form converts every BMP picture (*.bmp) of FOLDER, or with --mask\n"
    "the pictures the pattern picks (of any kind, read through FFmpeg), and writes\n"
    "the frame sequence 1.frm, 2.frm, ... into FOLDER, numbered in the folder's\n"
    "natural order (1.bmp, 2.bmp, ..., 10.bmp). Frame files with higher numbers\n"
    "from an earlier run stay.\n"
    "\n"
    "Either sequence can then be played with 'glimtrace-cli play FOLDER' or opened\n"
    "in the window. The third form converts one picture to standard output; see\n"
    "'glimtrace-cli convert --stdout --help'.\n"
    "\n"
    "options:\n"
    "  --style S        how each block becomes a character: ramp (default), a shade\n"
    "                   from 'W' (dark) to ' ' (bright) by the block's mean; detail,\n"
    "                   the code page 437 glyph (letters, box drawing, shades) whose\n"
    "                   shape and tone best match the block's pixels; ascii, the\n"
    "                   same over printable ASCII alone\n"
    "  --colour C       full: each cell also gets an ink and a paper colour, chosen\n"
    "                   with its glyph (the ramp's characters stay as they are);\n"
    "                   ink: detail and ascii only, coloured ink on black paper.\n"
    "                   Frame n's colours go beside it in n.colours; the frame\n"
    "                   itself stays the same plain text\n"
    "  --for terminal   the text is to be seen in a terminal: detail and ascii match\n"
    "                   glyphs to a terminal's font instead of the window's 5 x 8\n"
    "                   face, and the lines are laid out as --cell-aspect 2:1\n"
    "                   unless --cell-aspect is given (FOLDER too)\n"
    "  --quality N      block size in pixels, 1 (finest) to 6 (coarsest); default 3\n"
    "  --columns N      FILE: scale each picture first (area averaging, aspect kept)\n"
    "                   so its text is N characters wide; default: no scaling\n"
    "  --cell-aspect H:W\n"
    "                   FILE: lay the lines out for character cells H tall to W\n"
    "                   wide, so the picture keeps its shape where they are shown:\n"
    "                   2:1 for most terminals (decimals too: 1.9:1). A line then\n"
    "                   stands for quality x H / W rows, rounded, 1 to 64. Default:\n"
    "                   the window's layout, quality + quality div 3 + 1 rows a\n"
    "                   line, made for cells of about 5:3\n"
    "  --fps F          FILE: at most F frames a second: the first frame of each\n"
    "                   1/F seconds is kept, none is repeated; default: every frame\n"
    "  --start T        FILE: begin T into the video; seconds (1.5) or hh:mm:ss\n"
    "  --duration T     FILE: convert T of it; seconds or hh:mm:ss\n"
    "  --out FOLDER     FILE: write the frames into FOLDER instead\n"
    "  --replace        FILE: replace the frame sequence the folder holds\n"
    "  --mask PATTERN   FOLDER: the pictures to convert, such as '*.png'; '*' any\n"
    "                   characters, '?' one, ';' between patterns; default *.bmp\n"
    "  -h, --help       show this help and exit\n"
    "\n"
    "Progress goes to standard error: a bar on a terminal, otherwise one line\n"
    "per picture. Ctrl-C, SIGTERM and SIGHUP stop between two pictures; every\n"
    "frame written is whole. Exit status: 0 complete (\"Complete.\" on standard\n"
    "output), 1 a picture, frame or file failed (its name and the reason are shown;\n"
    "the frames before stay), such as a file that is neither a picture nor a\n"
    "video, has no video stream, uses a codec FFmpeg cannot decode, or ends early\n"
    "as a cut file does ('FILE: ended early after frame K'), a folder that cannot\n"
    "be entered or holds no pictures, 2 bad arguments, 128 + the signal's number\n"
    "when a signal stopped the run (130 Ctrl-C, 143 SIGTERM, 129 SIGHUP).\n";

// The short text shown with a usage error, and by ConvertSource when an option belongs to the
// other kind of SOURCE; it lists the FILE and FOLDER forms only.
const char* const kConvertUsage =
    "usage: glimtrace-cli convert [--style S] [--colour C] [--for terminal] [--quality N]\n"
    "                             [--columns N] [--cell-aspect H:W] [--fps F] [--start T]\n"
    "                             [--duration T] [--out FOLDER] [--replace] FILE\n"
    "       glimtrace-cli convert [--style S] [--colour C] [--for terminal] [--quality N]\n"
    "                             [--mask PATTERN] FOLDER\n"
    "Run 'glimtrace-cli convert --help' for details.\n";

namespace {

// Both RunConvert and ParseConvert look for this flag anywhere in the arguments, before or after
// the operand, so it picks the form before any option is read.
constexpr std::string_view kStdoutFlag = "--stdout";
constexpr std::string_view kCellAspectFlag = "--cell-aspect";
constexpr std::string_view kStyleFlag = "--style";
constexpr std::string_view kForFlag = "--for";
constexpr std::string_view kUtf8Flag = "--utf8";
constexpr std::string_view kColourFlag = "--colour";
constexpr std::string_view kColumnsFlag = "--columns";
constexpr std::string_view kTerminalColoursFlag = "--terminal-colours";
constexpr std::string_view kFullColour = "full";
constexpr std::string_view kInkColour = "ink";
constexpr std::string_view kRampStyle = "ramp";
constexpr std::string_view kDetailStyle = "detail";
constexpr std::string_view kAsciiStyle = "ascii";
constexpr std::string_view kTerminalTarget = "terminal";
// Most terminal fonts: cells twice as tall as wide.
constexpr std::string_view kTerminalCell = "2:1";
// Splits H from W in --cell-aspect; only the first colon counts, so "2:1:1" fails because "1:1" is
// not a plain decimal.
constexpr char kAspectSeparator = ':';
// Any resolution the converter takes; the other forms keep to the
// window's qualities.
constexpr std::int32_t kMaxResolution = std::numeric_limits<std::uint8_t>::max();
// Text wider than a few thousand characters is no picture anyone reads,
// and its scaled picture would take gigabytes.
constexpr std::int32_t kMaxColumns = 4000;
// The upper bound ParseFramesPerSecond enforces, and the one its error message quotes.
constexpr double kMaxFramesPerSecond = 1000;
// Also the minutes in an hour: ParseTime multiplies by it once for each colon.
constexpr double kSecondsPerMinute = 60;
constexpr int kMostClockParts = 3; // hh:mm:ss

// Scans every argument, not just the leading ones, so "convert pic.png --stdout" picks the same
// form as "convert --stdout pic.png".
bool AsksForStdout(const Args& args)
{
    return std::find(args.begin(), args.end(), kStdoutFlag) != args.end();
}

// A plain decimal number, at least 0, without sign or exponent.
std::optional<double> ParseDecimal(std::string_view text)
{
    // The character filter rejects signs, exponents, spaces and hex before from_chars sees them,
    // so "-1", "+2" and "1e3" all give nothing.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos)
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A partial read fails too: "1.2.3" passes the filter, but from_chars stops at the second dot,
    // so end falls short of the text's end.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double ParseFramesPerSecond(std::string_view text)
{
    const std::optional<double> value = ParseDecimal(text);
    // Zero is refused as well as anything above 1000; "0.5" is accepted and keeps one frame every
    // two seconds.
    if (!value || *value <= 0 || *value > kMaxFramesPerSecond)
        throw UsageError{"--fps wants frames a second, more than 0 and at most 1000, not '" + ShownText(text) + "'"};
    return *value;
}

// "H:W": two plain decimal numbers, both more than 0.
ConvertOptions::CellAspectOption ParseCellAspect(std::string_view text)
{
    // Without a colon both halves stay empty, so "2" fails with the same message as "0:1" or
    // "2:x".
    const std::size_t colon = text.find(kAspectSeparator);
    const std::optional<double> height =
        colon == std::string_view::npos ? std::nullopt : ParseDecimal(text.substr(0, colon));
    const std::optional<double> width =
        colon == std::string_view::npos ? std::nullopt : ParseDecimal(text.substr(colon + 1));
    if (!height || !width || *height <= 0 || *width <= 0)
        throw UsageError{std::string(kCellAspectFlag) +
                         " wants HEIGHT:WIDTH, two numbers more than 0 such as 2:1, not '" + ShownText(text) + "'"};
    // The given text keeps the flag and its value together, so later error messages can name the
    // option exactly as it was typed.
    return {glim::CellAspect{*height, *width}, std::string(kCellAspectFlag) + " " + ShownText(text)};
}

std::optional<glim::GlyphStyle> ParseStyle(std::string_view text)
{
    // The ramp is the absence of a glyph style: options.glyphs stays empty, and ApplyTarget,
    // CheckMedian and CheckColour all test that emptiness to mean ramp.
    if (text == kRampStyle)
        return std::nullopt;
    // Both glyph sets start on the window's small face; ApplyTarget or CheckSourceOptions switches
    // the face to Terminal once the target is known, since --for may come after --style.
    if (text == kDetailStyle)
        return glim::GlyphStyle{glim::GlyphSet::Detail, glim::GlyphFace::Small};
    if (text == kAsciiStyle)
        return glim::GlyphStyle{glim::GlyphSet::Ascii, glim::GlyphFace::Small};
    throw UsageError{std::string(kStyleFlag) + " wants ramp, detail or ascii, not '" + ShownText(text) + "'"};
}

glim::ColourMode ParseColour(std::string_view text)
{
    if (text == kFullColour)
        return glim::ColourMode::Full;
    if (text == kInkColour)
        return glim::ColourMode::Ink;
    throw UsageError{std::string(kColourFlag) + " wants full or ink, not '" + ShownText(text) + "'"};
}

// The options every form has: the style, the face it is for, and colour.
bool TakeStyleOption(const Args& args, std::size_t& i, ConvertOptions& options)
{
    // Options are tried in turn, and the first one that matches consumes the argument; true tells
    // the caller the argument is taken. styleGiven records --style even when it chose the ramp,
    // which leaves glyphs empty.
    if (const auto style = TakeValue(args, i, kStyleFlag)) {
        options.glyphs = ParseStyle(*style);
        options.styleGiven = true;
        return true;
    }
    if (const auto colour = TakeValue(args, i, kColourFlag)) {
        options.colour = ParseColour(*colour);
        return true;
    }
    // Only the value "terminal" is accepted; anything else is a usage error, never silently
    // ignored.
    if (const auto target = TakeValue(args, i, kForFlag)) {
        if (*target != kTerminalTarget)
            throw UsageError{std::string(kForFlag) + " wants terminal, not '" + ShownText(*target) + "'"};
        options.forTerminal = true;
        return true;
    }
    return false;
}

// --for terminal: glyphs matched to a terminal's face, and lines laid out
// for its cells unless --cell-aspect chose others (the face alone, then).
// --stdout --colour writes colour codes, which only a terminal shows: it is
// for a terminal too, but keeps a layout --fix-distortion or
// --no-fix-distortion chose, and the window's where the resolution is too
// wide for a terminal's cells (a line would stand for more rows than any).
void ApplyTarget(ConvertOptions& options)
{
    // Colour codes count as a terminal target only with --stdout and only when --for terminal was
    // not already given; the two cases differ below only in the layout they default to.
    const bool colourCodes = options.toStdout && options.colour && !options.forTerminal;
    if (!options.forTerminal && !colourCodes)
        return;
    // Set for the colour-code case too, so RampFace later gives the ramp the terminal face.
    options.forTerminal = true;
    if (options.glyphs)
        options.glyphs->face = glim::GlyphFace::Terminal;
    // An explicit --cell-aspect is kept as given; only the face changes.
    if (options.cellAspect)
        return;
    ConvertOptions::CellAspectOption terminal = ParseCellAspect(kTerminalCell);
    // Colour codes alone leave the layout to --fix-distortion or --no-fix-distortion when either
    // was given, and fall back to the window's layout when 2:1 gives no fitting row count at this
    // resolution. --for terminal gets 2:1 regardless, and CheckCellAspect then reports any
    // conflict.
    if (colourCodes && (options.distortionFlag ||
                        glim::RowsPerLineForCell(options.resolution, terminal.cell).fit != glim::CellRowsFit::Fits))
        return;
    const std::string reason = colourCodes ? std::string(kColourFlag) + " for a terminal"
                                           : std::string(kForFlag) + " " + std::string(kTerminalTarget);
    // The implied aspect names its cause in errors: the reason comes first, followed by the 2:1
    // option text in parentheses.
    terminal.given = reason + " (" + terminal.given + ")";
    // Marks the aspect as implied by a terminal, so CellRowsPerLineOn may replace 2:1 with the
    // cell measured on the actual screen.
    terminal.terminals = true;
    options.cellAspect = std::move(terminal);
}

// The glyph styles choose each cell's glyph from all of its pixels: there
// is no first pixel to take instead of the mean.
void CheckMedian(const ConvertOptions& options)
{
    // Uses the flag's own text, so the message names whichever of --median or --no-median was
    // given.
    if (options.glyphs && options.medianFlag)
        throw UsageError{*options.medianFlag + " applies to --style ramp only"};
}

// Known only once every option is read: the cell's rows at the resolution
// chosen, and that no other option chooses them too.
void CheckCellAspect(const ConvertOptions& options)
{
    // Only called when cellAspect is set; given holds either the typed option or the terminal
    // reason ApplyTarget built.
    const std::string& given = options.cellAspect->given;
    // The explicit aspect and the distortion flags both decide the rows a line stands for, so
    // giving both is refused instead of letting one silently win.
    if (options.distortionFlag)
        throw UsageError{given + " and " + *options.distortionFlag +
                         " both choose the rows a line stands for; give one of them"};
    const glim::CellRows rows = glim::RowsPerLineForCell(options.resolution, options.cellAspect->cell);
    if (rows.fit == glim::CellRowsFit::Fits)
        return;
    // The number is called resolution under --stdout and quality elsewhere, so the message uses
    // whichever name the form shows.
    const std::string setting = options.toStdout ? "resolution" : "quality";
    // TooFew and TooMany name the bound the row count fell outside.
    const std::string bound = rows.fit == glim::CellRowsFit::TooFew
                                  ? "fewer than " + std::to_string(glim::kFewestCellRows) + " row"
                                  : "more than " + std::to_string(glim::kMostCellRows) + " rows";
    throw UsageError{given + " at " + setting + " " + std::to_string(options.resolution) +
                     " makes a line stand for " + bound + " (" + setting + " times height / width, rounded, must be " +
                     std::to_string(glim::kFewestCellRows) + " to " + std::to_string(glim::kMostCellRows) + ")"};
}


// Colour needs glyphs of its own for ink alone (the ramp's characters are
// ink on paper), and sets every cell's colours, which the terminal's own
// cannot keep.
void CheckColour(const ConvertOptions& options)
{
    if (!options.colour)
        return;
    // Ink on black paper needs glyphs chosen for that background; the ramp's shades assume ink on
    // paper, so ink mode needs detail or ascii.
    if (*options.colour == glim::ColourMode::Ink && !options.glyphs)
        throw UsageError{std::string(kColourFlag) + " ink applies to --style detail or ascii, whose glyphs are "
                                                    "chosen for black paper; the ramp takes --colour full"};
    // terminalColours is only set by TakeStdoutOption, so this clash can only happen in the
    // --stdout form.
    if (options.terminalColours)
        throw UsageError{std::string(kColourFlag) + " and " + std::string(kTerminalColoursFlag) +
                         " both choose the colours; give one of them"};
}

// The option --stdout and a file's run share.
bool TakeCellAspect(const Args& args, std::size_t& i, ConvertOptions& options)
{
    // Shared by the --stdout form, the file run and TakeSourceOption; it returns whether the
    // argument was this flag.
    const auto value = TakeValue(args, i, kCellAspectFlag);
    if (value)
        options.cellAspect = ParseCellAspect(*value);
    return value.has_value();
}

// The options only the --stdout form has.
bool TakeStdoutOption(const Args& args, std::size_t& i, ConvertOptions& options)
{
    const std::string& arg = args[i];
    // The form flag itself is consumed here, as AsksForStdout already acted on it.
    if (arg == kStdoutFlag)
        return true;
    if (arg == "--fix-distortion" || arg == "--no-fix-distortion") {
        // The flag's text is kept too, so CheckCellAspect and ApplyTarget can tell "not given"
        // apart from either choice.
        options.fixDistortion = arg == "--fix-distortion";
        options.distortionFlag = arg;
    } else if (TakeCellAspect(args, i, options))
        return true;
    else if (arg == "--median" || arg == "--no-median") {
        options.calcMedian = arg == "--median";
        options.medianFlag = arg;
    } else if (arg == kUtf8Flag)
        options.utf8 = true;
    else if (arg == kTerminalColoursFlag)
        options.terminalColours = true;
    else if (const auto columns = TakeValue(args, i, kColumnsFlag))
        options.columns = ParseWholeNumber(*columns, 1, kMaxColumns, kColumnsFlag);
    else if (const auto value = TakeValue(args, i, "--resolution"))
        options.resolution =
            static_cast<std::uint8_t>(ParseWholeNumber(*value, glim::kMinQuality, kMaxResolution, "--resolution"));
    else if (const auto quality = TakeValue(args, i, "--quality")) // one setting, one name in every form
        options.resolution =
            static_cast<std::uint8_t>(ParseWholeNumber(*quality, glim::kMinQuality, kMaxResolution, "--quality"));
    else
        return false;
    return true;
}

// The options of a file's run.
bool TakeFileOption(const Args& args, std::size_t& i, ConvertOptions& options)
{
    // The name is cut at the first '=', so "--fps=25" is recorded as "--fps" in fileOnlyOption.
    const std::string name = args[i].substr(0, args[i].find('='));
    if (const auto value = TakeValue(args, i, kColumnsFlag))
        options.media.columns = ParseWholeNumber(*value, 1, kMaxColumns, "--columns");
    else if (const auto fps = TakeValue(args, i, "--fps"))
        options.media.fps = ParseFramesPerSecond(*fps);
    else if (const auto start = TakeValue(args, i, "--start"))
        options.media.start = ParseTime(*start, "--start");
    else if (const auto duration = TakeValue(args, i, "--duration")) {
        options.media.duration = ParseTime(*duration, "--duration");
        // Zero or less is refused, while --start may be 0; ParseTime never returns a negative
        // value, so only 0 reaches this check.
        if (*options.media.duration <= 0)
            throw UsageError{"--duration wants a time longer than 0"};
    } else if (const auto out = TakeValue(args, i, "--out")) {
        // An empty folder name would leave no place to write the frames.
        if (out->empty())
            throw UsageError{"--out wants a folder"};
        options.out = *out;
    } else if (args[i] == "--replace")
        options.replace = true;
    else if (!TakeCellAspect(args, i, options))
        return false;
    // Every option matched here is recorded, the last one overwriting the others, so ConvertSource
    // can refuse it by name when SOURCE turns out to be a folder.
    options.fileOnlyOption = name;
    return true;
}

// The options of the file and folder forms.
bool TakeRunOption(const Args& args, std::size_t& i, ConvertOptions& options)
{
    // --resolution: the other name the --stdout form has for it, kept quiet.
    for (const char* name : {"--quality", "--resolution"}) {
        // Both names accept 1 to glim::kMaxQuality, narrower than the --stdout form's 255.
        if (const auto value = TakeValue(args, i, name)) {
            options.resolution =
                static_cast<std::uint8_t>(ParseWholeNumber(*value, glim::kMinQuality, glim::kMaxQuality, name));
            return true;
        }
    }
    if (const auto mask = TakeValue(args, i, "--mask")) {
        // --mask is not recorded in fileOnlyOption; ConvertSource refuses it separately when
        // SOURCE is a file.
        if (mask->empty())
            throw UsageError{"--mask wants a pattern, such as '*.png'"};
        options.mask = *mask;
        return true;
    }
    return TakeFileOption(args, i, options);
}

} // namespace

// Reads one source option and returns its flag name, cut at '=', when the argument matched; it
// returns nothing otherwise, leaving the argument to the caller. It covers the style options, the
// cell aspect, columns, quality, fps and duration, and has no --start, --out or --mask.
std::optional<std::string> TakeSourceOption(const Args& args, std::size_t& i, ConvertOptions& options)
{
    const std::string name = args[i].substr(0, args[i].find('='));
    // TakeStyleOption covers --style, --colour and --for, and TakeCellAspect covers --cell-aspect;
    // every one of them reports its name in the same way.
    if (TakeStyleOption(args, i, options) || TakeCellAspect(args, i, options))
        return name;
    if (const auto value = TakeValue(args, i, kColumnsFlag))
        options.media.columns = ParseWholeNumber(*value, 1, kMaxColumns, kColumnsFlag);
    else if (const auto quality = TakeValue(args, i, "--quality"))
        options.resolution =
            static_cast<std::uint8_t>(ParseWholeNumber(*quality, glim::kMinQuality, glim::kMaxQuality, "--quality"));
    else if (const auto resolution = TakeValue(args, i, "--resolution"))
        options.resolution = static_cast<std::uint8_t>(
            ParseWholeNumber(*resolution, glim::kMinQuality, glim::kMaxQuality, "--resolution"));
    else if (const auto fps = TakeValue(args, i, "--fps"))
        options.media.fps = ParseFramesPerSecond(*fps);
    else if (const auto duration = TakeValue(args, i, "--duration")) {
        options.media.duration = ParseTime(*duration, "--duration");
        if (*options.media.duration <= 0)
            throw UsageError{"--duration wants a time longer than 0"};
    } else
        return std::nullopt;
    return name;
}

// The checks that pair with TakeSourceOption. Unlike ParseConvert it never implies a 2:1 aspect:
// glyphs always get the terminal face, and the cells stay as given or absent.
void CheckSourceOptions(ConvertOptions& options)
{
    // A terminal shows it: the glyphs are matched to a terminal's face; the
    // cells are the screen's own unless --cell-aspect says otherwise.
    if (options.glyphs)
        options.glyphs->face = glim::GlyphFace::Terminal;
    // Colour runs before the aspect, so an ink-without-glyphs error is reported ahead of any
    // row-count error.
    CheckColour(options);
    if (options.cellAspect)
        CheckCellAspect(options);
}

// Reads seconds, mm:ss or hh:mm:ss into seconds. "1:02:03.5" gives 1, then 1×60+2=62, then
// 62×60+3.5=3723.5. A lone "90" is 90 seconds.
double ParseTime(std::string_view text, std::string_view option)
{
    // Each failure throws the same message quoting the whole text, never just the part that
    // failed.
    const auto bad = [&] {
        return UsageError{std::string(option) + " wants seconds or hh:mm:ss, not '" + ShownText(text) + "'"};
    };
    double seconds = 0;
    int parts = 0;
    std::string_view rest = text;
    for (;;) {
        // When there is no colon, substr takes the rest, and this part is the last one.
        const std::size_t colon = rest.find(':');
        const std::string_view part = rest.substr(0, colon);
        const std::optional<double> value = ParseDecimal(part);
        const bool last = colon == std::string_view::npos;
        // Only the seconds may have a fraction; minutes and seconds after
        // a larger unit stay below 60.
        if (!value || ++parts > kMostClockParts || (!last && part.find('.') != std::string_view::npos) ||
            (parts > 1 && *value >= kSecondsPerMinute))
            throw bad();
        // Horner-style: each colon moves what came before up one unit of 60.
        seconds = seconds * kSecondsPerMinute + *value;
        if (last)
            return seconds;
        rest = rest.substr(colon + 1);
    }
}

// Reads every argument into ConvertOptions and then runs the cross-option checks, which need all
// options known; bad input throws UsageError.
ConvertOptions ParseConvert(const Args& args)
{
    ConvertOptions options;
    // Set before the walk so each argument is read by the chosen form's rules, wherever --stdout
    // stands.
    options.toStdout = AsksForStdout(args);
    const auto takeOption = [&](std::size_t& i) {
        // Help is taken first and set on options; its flag is also passed to WalkArgumentsForOne.
        if (args[i] == "--help" || args[i] == "-h") {
            options.help = true;
            return true;
        }
        // Style, colour and --for come first because every form shares them; the rest depend on
        // the form.
        if (TakeStyleOption(args, i, options))
            return true;
        return options.toStdout ? TakeStdoutOption(args, i, options) : TakeRunOption(args, i, options);
    };
    WalkArgumentsForOne(args, takeOption, options.operand, options.toStdout ? "picture" : "source", options.help);
    // Must run before the checks: it may add the 2:1 aspect that CheckCellAspect then validates,
    // and it sets the terminal face on glyphs.
    ApplyTarget(options);
    // Median is checked once the style is known, since --median may come before --style.
    CheckMedian(options);
    CheckColour(options);
    if (options.cellAspect)
        CheckCellAspect(options);
    return options;
}

// After ParseConvert or CheckSourceOptions, any aspect present has already passed CheckCellAspect,
// so rows here is within kFewestCellRows to kMostCellRows.
std::optional<std::int64_t> CellRowsPerLine(const ConvertOptions& options)
{
    if (!options.cellAspect)
        return std::nullopt;
    return glim::RowsPerLineForCell(options.resolution, options.cellAspect->cell).rows;
}

// Returns the rows a line stands for on a given terminal. The measured cell is used only for an
// aspect implied by a terminal target, and only when a screen size is known.
std::optional<std::int64_t> CellRowsPerLineOn(const ConvertOptions& options,
                                              const std::optional<TerminalSize>& screen)
{
    // An aspect the user typed is never overridden by the screen's measurement.
    if (!options.cellAspect || !options.cellAspect->terminals || !screen)
        return CellRowsPerLine(options);
    const glim::CellAspect cell =
        glim::CellOfScreen({screen->columns, screen->rows}, screen->pixelHeight, screen->pixelWidth);
    const glim::CellRows rows = glim::RowsPerLineForCell(options.resolution, cell);
    // A measured cell with no fitting row count falls back to the 2:1 result that was already
    // checked.
    return rows.fit == glim::CellRowsFit::Fits ? rows.rows : CellRowsPerLine(options);
}

// Hands ConvertRun the cell to lay out for; empty keeps the window's default layout.
std::optional<glim::CellAspect> CellOf(const ConvertOptions& options)
{
    if (!options.cellAspect)
        return std::nullopt;
    return options.cellAspect->cell;
}

// The ramp has no glyph style to carry a face, so its face comes from forTerminal, which
// ApplyTarget also sets for --stdout colour codes.
glim::GlyphFace RampFace(const ConvertOptions& options)
{
    return options.forTerminal ? glim::GlyphFace::Terminal : glim::GlyphFace::Small;
}

// Chooses between folder and file after parsing, since which options apply depends on what the
// operand is on disk.
int ConvertSource(const ConvertOptions& options)
{
    std::error_code error;
    // The error_code overload does not throw: a missing or unreadable path counts as not a folder
    // and goes to ConvertFile, which reports it. "-" is handled the same way.
    if (std::filesystem::is_directory(*options.operand, error)) {
        // File-only options such as --fps or --out are refused on a folder, naming the last one
        // given.
        if (options.fileOnlyOption)
            return FailUsage(UsageError{*options.fileOnlyOption + " applies to a file SOURCE, not to a folder"},
                             kConvertUsage);
        return ConvertFolder(options);
    }
    // The mask only picks pictures inside a folder, so it is refused on a file.
    if (options.mask)
        return FailUsage(UsageError{"--mask applies to a folder SOURCE, not to a file"}, kConvertUsage);
    return ConvertFile(options);
}

// Runs the convert command and returns its exit status.
int RunConvert(const Args& args)
{
    // The form is told by the arguments before they are read; its help,
    // usage and work go with it.
    if (AsksForStdout(args))
        return RunCommand(args, ParseConvert, kConvertStdoutHelp, kConvertStdoutUsage, ConvertToStandardOutput);
    // The FILE and FOLDER forms share one parser and one help text; ConvertSource decides between
    // them only after the operand is known.
    return RunCommand(args, ParseConvert, kConvertHelp, kConvertUsage, ConvertSource);
}

} // namespace glimcli
