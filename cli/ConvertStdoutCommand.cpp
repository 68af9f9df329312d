// glimtrace-cli convert --stdout: one picture's text art on standard output,
// byte for byte as the converter gives it.
#include "cli/CommandLine.h"
#include "cli/Commands.h"

#include "base/Errors.h"
#include "batch/TQualitySetting.h"
#include "converter/TAsciiArt.h"

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <limits>
#include <optional>

namespace glimcli {

namespace {

// The program's own conversion settings; any resolution the converter takes.
constexpr auto kDefaultResolution = static_cast<std::uint8_t>(glim::kDefaultQuality);
constexpr std::int32_t kMaxResolution = std::numeric_limits<std::uint8_t>::max();

const char* const kHelp =
    "usage: glimtrace-cli convert --stdout [options] PICTURE\n"
    "\n"
    "Converts the BMP picture PICTURE into text art and writes it to standard\n"
    "output exactly as a frame file holds it: every line preceded by CR LF.\n"
    "Every character stands for a block of pixels of one row, from 'W' (dark)\n"
    "to ' ' (bright).\n"
    "\n"
    "options:\n"
    "  --resolution N        block width in pixels, 1 to 255 (default 3); the\n"
    "                        program's quality setting uses 1 (finest) to 6\n"
    "  --fix-distortion      skip N div 3 + 1 more rows per line, so the art keeps\n"
    "                        the picture's proportions (default)\n"
    "  --no-fix-distortion   one line for every N rows\n"
    "  --median              shade each character by the mean of its N pixels\n"
    "                        (default)\n"
    "  --no-median           shade each character by its block's first pixel\n"
    "  -h, --help            show this help and exit\n"
    "\n"
    "On an error nothing is written to standard output; the error's message goes\n"
    "to standard error. Exit status: 0 done, 1 the picture could not be read or\n"
    "converted, 2 bad arguments.\n";

const char* const kShortUsage =
    "usage: glimtrace-cli convert --stdout [--resolution N] [--fix-distortion | --no-fix-distortion]\n"
    "                                     [--median | --no-median] PICTURE\n"
    "Run 'glimtrace-cli convert --stdout --help' for details.\n";

struct Options {
    std::uint8_t resolution = kDefaultResolution;
    bool fixDistortion = true;
    bool calcMedian = true;
    bool help = false;
    std::optional<std::string> picture;
};

// Takes the option at args[i] (and its value); false when it is none.
bool TakeOption(const Args& args, std::size_t& i, Options& options)
{
    const std::string& arg = args[i];
    if (arg == "--stdout")
        return true;
    if (arg == "--help" || arg == "-h")
        options.help = true;
    else if (arg == "--fix-distortion" || arg == "--no-fix-distortion")
        options.fixDistortion = arg == "--fix-distortion";
    else if (arg == "--median" || arg == "--no-median")
        options.calcMedian = arg == "--median";
    else if (const auto value = TakeValue(args, i, "--resolution"))
        options.resolution =
            static_cast<std::uint8_t>(ParseWholeNumber(*value, glim::kMinQuality, kMaxResolution, "--resolution"));
    else
        return false;
    return true;
}

Options Parse(const Args& args)
{
    Options options;
    WalkArgumentsForOne(
        args, [&](std::size_t& i) { return TakeOption(args, i, options); }, options.picture, "picture", options.help);
    return options;
}

// How error lines name standard output.
const char* const kStandardOutput = "standard output";

int ConvertToStandardOutput(const Options& options)
{
    glim::TAsciiArt art;
    try {
        art.Bitmap().LoadFromFile(*options.picture);
        art.SetResolution(options.resolution);
        art.SetFixDistortion(options.fixDistortion);
        art.SetCalcMedian(options.calcMedian);
        art.Convert();
    } catch (const glim::Exception& error) {
        return FailAbout(*options.picture, error);
    }
    const std::string& text = art.Text();
    std::cout.flush();
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        return FailAbout(kStandardOutput, glim::EWriteError(errno));
    return ExitOk;
}

} // namespace

int RunConvertStdout(const Args& args)
{
    return RunCommand(args, Parse, kHelp, kShortUsage, ConvertToStandardOutput);
}

} // namespace glimcli
