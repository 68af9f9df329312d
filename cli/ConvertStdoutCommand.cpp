// glimtrace-cli convert --stdout: one picture's text art on standard output,
// byte for byte as the converter gives it.
#include "cli/Commands.h"

#include "converter/Errors.h"
#include "converter/TAsciiArt.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string_view>

namespace glimcli {

namespace {

// The program's own conversion settings.
constexpr unsigned kDefaultResolution = 3;
constexpr unsigned kMaxResolution = 255;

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

class UsageError {
public:
    explicit UsageError(std::string text) : text_(std::move(text)) {}
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

std::uint8_t ParseResolution(std::string_view text)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > kMaxResolution)
        throw UsageError("--resolution wants a whole number from 1 to 255, not '" + std::string(text) + "'");
    return static_cast<std::uint8_t>(value);
}

// Takes the option at args[i] (and its value); false when it is none.
bool TakeOption(const Args& args, std::size_t& i, Options& options)
{
    const std::string& arg = args[i];
    const std::string_view valued = "--resolution=";
    if (arg == "--stdout")
        return true;
    if (arg == "--help" || arg == "-h")
        options.help = true;
    else if (arg == "--fix-distortion" || arg == "--no-fix-distortion")
        options.fixDistortion = arg == "--fix-distortion";
    else if (arg == "--median" || arg == "--no-median")
        options.calcMedian = arg == "--median";
    else if (arg.rfind(valued, 0) == 0)
        options.resolution = ParseResolution(std::string_view(arg).substr(valued.size()));
    else if (arg == "--resolution") {
        if (++i == args.size())
            throw UsageError("--resolution wants a value");
        options.resolution = ParseResolution(args[i]);
    } else
        return false;
    return true;
}

void TakePicture(const std::string& arg, Options& options)
{
    if (options.picture)
        throw UsageError("one picture only, not also '" + arg + "'");
    options.picture = arg;
}

Options Parse(const Args& args)
{
    Options options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-')
            TakePicture(arg, options);
        else if (arg == "--")
            optionsEnded = true;
        else if (!TakeOption(args, i, options))
            throw UsageError("unknown option '" + arg + "'");
    }
    if (!options.help && !options.picture)
        throw UsageError("no picture given");
    return options;
}

// Messages go on one line, also those that carry a line break (CR LF, CR
// or LF each become one space).
std::string OneLine(const std::string& text)
{
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        line += (c == '\r' || c == '\n') ? ' ' : c;
    }
    return line;
}

int Fail(const std::string& message)
{
    std::cerr << "glimtrace-cli: " << OneLine(message) << '\n';
    return ExitFailure;
}

} // namespace

int RunConvertStdout(const Args& args)
{
    Options options;
    try {
        options = Parse(args);
    } catch (const UsageError& error) {
        std::cerr << "glimtrace-cli: " << error.Text() << '\n' << kShortUsage;
        return ExitUsage;
    }
    if (options.help) {
        std::cout << kHelp;
        return ExitOk;
    }
    glim::TAsciiArt art;
    try {
        art.Bitmap().LoadFromFile(*options.picture);
        art.SetResolution(options.resolution);
        art.SetFixDistortion(options.fixDistortion);
        art.SetCalcMedian(options.calcMedian);
        art.Convert();
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
    const std::string& text = art.Text();
    std::cout.flush();
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        return Fail(glim::EWriteError().Message());
    return ExitOk;
}

} // namespace glimcli
