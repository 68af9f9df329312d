// glimtrace-cli convert: its options, read once, and its forms. With
// --stdout it writes one picture's text art to standard output; without,
// it converts a file (a video, an animated GIF, a picture) or every picture
// of a folder into frame files.
#pragma once

#include "batch/TQualitySetting.h"
#include "cli/Commands.h"
#include "cli/TerminalSize.h"
#include "converter/LineRows.h"
#include "glyphs/ColourArt.h"
#include "glyphs/GlyphStyle.h"
#include "pictures/MediaRunOptions.h"

#include <cstdint>
#include <optional>
#include <string>

namespace glimcli {

struct ConvertOptions {
    bool toStdout = false; // --stdout: one picture to standard output
    // --resolution N (1..255) or --quality N (1..6)
    std::uint8_t resolution = static_cast<std::uint8_t>(glim::kDefaultQuality);
    bool fixDistortion = true;
    std::optional<std::string> distortionFlag; // --fix-distortion or --no-fix-distortion, when given
    bool calcMedian = true;
    std::optional<std::string> medianFlag; // --median or --no-median, when given
    // --cell-aspect H:W (a file's run, --stdout), or --for terminal without
    // it: lines laid out for cells of that shape instead of
    // FixDistortion's; checked against the resolution once every option is
    // read.
    struct CellAspectOption {
        glim::CellAspect cell;
        std::string given; // the option as typed ("--cell-aspect 2:1"), for its errors
        // Laid out for a terminal rather than by --cell-aspect: --stdout
        // onto a terminal that tells its size in pixels takes its cells.
        bool terminals = false;
    };
    std::optional<CellAspectOption> cellAspect;
    // --style detail|ascii: glyphs chosen by shape and tone (GlyphArt),
    // matched to the face --for names; none (--style ramp): the ramp.
    std::optional<glim::GlyphStyle> glyphs;
    bool styleGiven = false; // --style, ramp included
    bool forTerminal = false; // --for terminal
    bool utf8 = false;        // --utf8 (--stdout): bytes 128 to 255 as UTF-8 even into a file
    bool terminalColours = false; // --terminal-colours (--stdout): no pen on a terminal
    // --colour full|ink: an ink and a paper colour a cell (with --stdout in
    // 24-bit SGR codes, else in each frame's colour file); none: grey.
    std::optional<glim::ColourMode> colour;
    std::optional<std::int32_t> columns; // --columns N (--stdout): the text N characters wide
    bool help = false;
    std::optional<std::string> operand; // the picture, the file or the folder
    // A file's run: columns, frames a second, the stretch.
    glim::MediaRunOptions media;
    // Each option of a file's run that was given, for the error a folder
    // gives it ("--out applies to a file only").
    std::optional<std::string> fileOnlyOption;
    std::optional<std::string> out; // --out FOLDER
    bool replace = false;
    std::optional<std::string> mask; // --mask PATTERN, a folder's only
};

// Reads the arguments after "convert" (throws UsageError).
ConvertOptions ParseConvert(const Args& args);

// The conversion options of play SOURCE, meaning what they mean for
// convert: --style, --colour, --for, --columns, --quality (and its other
// name --resolution), --cell-aspect, --fps, --duration. Returns the
// option's name when it took one.
std::optional<std::string> TakeSourceOption(const Args& args, std::size_t& i, ConvertOptions& options);
// Checks them together once all are read (throws UsageError).
void CheckSourceOptions(ConvertOptions& options);

// The rows a line stands for by --cell-aspect, or nothing without it (the
// layout FixDistortion chooses). The parse made sure the rows fit.
std::optional<std::int64_t> CellRowsPerLine(const ConvertOptions& options);
// The same for --stdout, whose output shows on `screen` (nothing when it is
// no terminal): lines laid out for a terminal are laid out for that
// terminal's own cells where it tells their size in pixels and the
// resolution fits them.
std::optional<std::int64_t> CellRowsPerLineOn(const ConvertOptions& options,
                                              const std::optional<TerminalSize>& screen);
// The cell shape the lines are laid out for, or nothing for the window's.
std::optional<glim::CellAspect> CellOf(const ConvertOptions& options);
// The face the ramp's characters are coloured for: a terminal's with
// --for terminal, else the window's.
glim::GlyphFace RampFace(const ConvertOptions& options);

// Seconds as "90", "1.5", "1:30" or "0:01:30.5" (throws UsageError, which
// names the option).
double ParseTime(std::string_view text, std::string_view option);

// The forms, each with its help and short usage.
int ConvertToStandardOutput(const ConvertOptions& options);
// Whether the --stdout form may scale the picture before converting it:
// with --columns, and with --colour, which fits the text to a terminal.
bool MayScalePicture(const ConvertOptions& options);
// A file or a folder, told by what SOURCE is.
int ConvertSource(const ConvertOptions& options);
int ConvertFolder(const ConvertOptions& options);
int ConvertFile(const ConvertOptions& options);
extern const char* const kConvertStdoutHelp;
extern const char* const kConvertStdoutUsage;
extern const char* const kConvertHelp;
extern const char* const kConvertUsage;

} // namespace glimcli
