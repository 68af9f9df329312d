// glimtrace-cli convert --stdout: one picture's text art on standard output,
// byte for byte as the converter gives it.
#include "cli/CommandLine.h"
#include "cli/ConvertOptions.h"

#include "base/Errors.h"
#include "converter/TAsciiArt.h"
#include "media/AnyPicture.h"

#include <cerrno>
#include <cstdio>
#include <iostream>

namespace glimcli {

const char* const kConvertStdoutHelp =
    "usage: glimtrace-cli convert --stdout [options] PICTURE\n"
    "\n"
    "Converts the picture PICTURE into text art and writes it to standard output\n"
    "exactly as a frame file holds it: every line preceded by CR LF. A BMP file\n"
    "is read by the program itself; any other picture FFmpeg reads (PNG, JPEG,\n"
    "WebP, TIFF, GIF ...) through FFmpeg, and of a video or an animated GIF the\n"
    "first frame.\n"
    "Every character stands for a block of pixels of one row, from 'W' (dark)\n"
    "to ' ' (bright).\n"
    "\n"
    "options:\n"
    "  --resolution N        block width in pixels, 1 to 255 (default 3); the\n"
    "                        program's quality setting uses 1 (finest) to 6\n"
    "  --fix-distortion      skip N div 3 + 1 more rows per line, so the art keeps\n"
    "                        the picture's proportions (default)\n"
    "  --no-fix-distortion   one line for every N rows\n"
    "  --cell-aspect H:W     lay the lines out for character cells H tall to W\n"
    "                        wide (2:1 for most terminals; decimals allowed): a\n"
    "                        line stands for N x H / W rows, rounded, which must\n"
    "                        be 1 to 64; instead of the two options above\n"
    "  --median              shade each character by the mean of its N pixels\n"
    "                        (default)\n"
    "  --no-median           shade each character by its block's first pixel\n"
    "  -h, --help            show this help and exit\n"
    "\n"
    "On an error nothing is written to standard output; the error's message goes\n"
    "to standard error. Exit status: 0 done, 1 the picture could not be read or\n"
    "converted, 2 bad arguments.\n";

const char* const kConvertStdoutUsage =
    "usage: glimtrace-cli convert --stdout [--resolution N]\n"
    "                                     [--fix-distortion | --no-fix-distortion | --cell-aspect H:W]\n"
    "                                     [--median | --no-median] PICTURE\n"
    "Run 'glimtrace-cli convert --stdout --help' for details.\n";

namespace {

// How error lines name standard output.
const char* const kStandardOutput = "standard output";

} // namespace

int ConvertToStandardOutput(const ConvertOptions& options)
{
    glim::TAsciiArt art;
    try {
        glim::media::LoadAnyPicture(*options.operand, art.Bitmap());
        art.SetResolution(options.resolution);
        art.SetFixDistortion(options.fixDistortion);
        art.SetRowsPerLine(CellRowsPerLine(options));
        art.SetCalcMedian(options.calcMedian);
        art.Convert();
    } catch (const glim::Exception& error) {
        return FailAbout(*options.operand, error);
    }
    const std::string& text = art.Text();
    std::cout.flush();
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        return FailAbout(kStandardOutput, glim::EWriteError(errno));
    return ExitOk;
}

} // namespace glimcli
