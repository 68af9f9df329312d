// glimtrace-cli convert --stdout: one picture's text art on standard output,
// byte for byte as the converter gives it.
#include "cli/CommandLine.h"
#include "cli/ConvertOptions.h"
#include "cli/FrameStyler.h"
#include "cli/MediaCalls.h"
#include "cli/TerminalSize.h"

#include "base/Errors.h"
#include "converter/TAsciiArt.h"
#include "display/Cp437.h"
#include "frames/FrameText.h"
#include "terminal/ColouredText.h"
#include "terminal/ScreenPen.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include <unistd.h>

namespace glimcli {

const char* const kConvertStdoutHelp =
    "usage: glimtrace-cli convert --stdout [options] PICTURE\n"
    "\n"
    "Converts the picture PICTURE into text art and writes it to standard output\n"
    "exactly as a frame file holds it: every line preceded by CR LF. A BMP file\n"
    "is read by the program itself; any other picture FFmpeg reads (PNG, JPEG,\n"
    "WebP, TIFF, GIF ...) through FFmpeg, and of a video or an animated GIF the\n"
    "first frame. PICTURE may be a pipe, or '-' for standard input.\n"
    "Every character stands for a block of pixels, in the style --style chooses.\n"
    "On a terminal, bytes 128 to 255 (the detail style's) are written as their\n"
    "code page 437 glyphs in UTF-8; into a file or a pipe as the frame's bytes.\n"
    "With --colour, every cell also gets an ink and a paper colour, chosen with its\n"
    "glyph, written as 24-bit colour codes (SGR 38;2 and 48;2, only where a colour\n"
    "changes, reset at each line's end) with the glyphs in UTF-8, each line ended\n"
    "by CR LF rather than begun by it, on a terminal and into a file or a pipe\n"
    "alike, as for 'cat' to a terminal later.\n"
    "\n"
    "options:\n"
    "  --style S             ramp (default): a shade of one row's pixels, from 'W'\n"
    "                        (dark) to ' ' (bright); detail: the code page 437\n"
    "                        glyph whose shape and tone best match the block of\n"
    "                        the line's rows; ascii: the same over printable ASCII\n"
    "  --for terminal        detail and ascii: match the glyphs to a terminal's\n"
    "                        font, not the window's 5 x 8 face; any style: lay the\n"
    "                        lines out for a terminal's cells unless --cell-aspect\n"
    "                        is given: on a terminal that tells its size in pixels\n"
    "                        (xterm does) for its own, else as --cell-aspect 2:1\n"
    "  --colour C            full: each cell's glyph, ink and paper chosen together\n"
    "                        to match its pixels (the ramp keeps its characters and\n"
    "                        gets the colours for them); ink (detail and ascii\n"
    "                        only): black paper, the glyph chosen for it and its\n"
    "                        ink coloured. Colour codes are for a terminal, so this\n"
    "                        also works as --for terminal, keeping a layout that\n"
    "                        --fix-distortion or --no-fix-distortion chooses. On a\n"
    "                        terminal without --columns the text is fitted to the\n"
    "                        terminal's width\n"
    "  --columns N           scale the picture first (area averaging, aspect kept)\n"
    "                        so its text is N characters wide, 1 to 4000; default:\n"
    "                        the picture's own size (with --colour on a terminal,\n"
    "                        the terminal's width)\n"
    "  --utf8                write bytes 128 to 255 as UTF-8 even into a file or\n"
    "                        a pipe\n"
    "  --terminal-colours    on a terminal, keep its own colours (by default the\n"
    "                        art is drawn as the window shows it, black ink on\n"
    "                        white paper, so a dark terminal does not show a\n"
    "                        negative)\n"
    "  --quality N           block width in pixels, 1 to 255 (default 3); the\n"
    "                        other forms take 1 (finest) to 6 (--resolution N is\n"
    "                        the same setting)\n"
    "  --fix-distortion      skip N div 3 + 1 more rows per line, so the art keeps\n"
    "                        the picture's proportions (default)\n"
    "  --no-fix-distortion   one line for every N rows\n"
    "  --cell-aspect H:W     lay the lines out for character cells H tall to W\n"
    "                        wide (2:1 for most terminals; decimals allowed): a\n"
    "                        line stands for N x H / W rows, rounded, which must\n"
    "                        be 1 to 64; instead of the two options above\n"
    "  --median              ramp: shade each character by the mean of its N\n"
    "                        pixels (default)\n"
    "  --no-median           ramp: shade each character by its block's first pixel\n"
    "  -h, --help            show this help and exit\n"
    "\n"
    "On an error nothing is written to standard output; the error's message goes\n"
    "to standard error. Exit status: 0 done, 1 the picture could not be read or\n"
    "converted, 2 bad arguments.\n";

const char* const kConvertStdoutUsage =
    "usage: glimtrace-cli convert --stdout [--style S] [--for terminal] [--colour C]\n"
    "                                     [--columns N] [--utf8]\n"
    "                                     [--terminal-colours] [--quality N]\n"
    "                                     [--fix-distortion | --no-fix-distortion | --cell-aspect H:W]\n"
    "                                     [--median | --no-median] PICTURE\n"
    "Run 'glimtrace-cli convert --stdout --help' for details.\n";

namespace {

// How error lines name standard output.
const char* const kStandardOutput = "standard output";

// The frame text as a terminal shows it: every line's bytes as their code
// page 437 glyphs in UTF-8, the CR LF before each line kept. A pen that
// sets colours is set before each line's glyphs and reset after them, so a
// line break never scrolls the paper colour into the lines below.
std::string FrameTextAsUtf8(std::string_view text, const glim::ScreenPen& pen)
{
    std::string utf8;
    while (!text.empty()) {
        const std::size_t end = text.find(glim::kLineBreak);
        const std::string_view line = text.substr(0, end);
        if (pen.SetsColours() && !line.empty())
            utf8 += pen.Set() + glim::Cp437LineToUtf8(line) + std::string(glim::kResetPen);
        else
            utf8 += glim::Cp437LineToUtf8(line);
        if (end == std::string_view::npos)
            break;
        utf8 += glim::kLineBreak;
        text.remove_prefix(end + glim::kLineBreak.size());
    }
    return utf8;
}

// A picture for a terminal as terminal programs write one: each line ended
// by its line break rather than begun by it, so it starts on the cursor's
// line and the shell's prompt comes below it.
std::string LinesEnded(std::string text)
{
    if (text.starts_with(glim::kLineBreak)) {
        text.erase(0, glim::kLineBreak.size());
        text += glim::kLineBreak;
    }
    return text;
}

// The text's width: --columns, or with colours on a terminal its width
// (as a colour picture is meant to fill it); nothing keeps the picture's
// own size.
std::optional<std::int32_t> ColumnsWanted(const ConvertOptions& options, const std::optional<TerminalSize>& screen)
{
    if (!MayScalePicture(options) || options.columns)
        return options.columns;
    if (!screen)
        return std::nullopt;
    return screen->columns > 0 ? screen->columns : kDefaultTerminalSize.columns;
}

void LoadPicture(const ConvertOptions& options, const std::optional<TerminalSize>& screen, glim::TBitmap& bitmap)
{
    if (const std::optional<std::int32_t> columns = ColumnsWanted(options, screen))
        LoadPictureForColumns(*options.operand, bitmap, *columns, options.resolution);
    else
        LoadAnyPicture(*options.operand, bitmap);
}

} // namespace

bool MayScalePicture(const ConvertOptions& options)
{
    return options.columns || options.colour;
}

int ConvertToStandardOutput(const ConvertOptions& options)
{
    glim::TAsciiArt art;
    std::string text;
    // The terminal standard output is, if it is one: its width and cells.
    const std::optional<TerminalSize> screen = QueryTerminalSize(STDOUT_FILENO);
    try {
        LoadPicture(options, screen, art.Bitmap());
        art.SetResolution(options.resolution);
        art.SetFixDistortion(options.fixDistortion);
        art.SetRowsPerLine(CellRowsPerLineOn(options, screen));
        art.SetCalcMedian(options.calcMedian);
        StyledFrame styled = FrameStyler(options.glyphs, options.colour, RampFace(options)).Convert(art);
        text = styled.colours ? LinesEnded(glim::ColouredText(styled.text, *styled.colours)) : std::move(styled.text);
    } catch (const glim::Exception& error) {
        return FailAbout(*options.operand, error);
    }
    // A terminal shows the bytes above 127 as its own character set would
    // (UTF-8 nearly everywhere), not as the face the text was made for.
    const bool terminal = ::isatty(STDOUT_FILENO) != 0;
    if (!options.colour && (options.utf8 || terminal)) {
        const bool ownColours = !terminal || options.terminalColours;
        text = FrameTextAsUtf8(text, glim::ScreenPen(glim::ChooseColourDepth(std::getenv("COLORTERM"), ownColours)));
    }
    std::cout.flush();
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        return FailAbout(kStandardOutput, glim::EWriteError(errno));
    return ExitOk;
}

} // namespace glimcli
