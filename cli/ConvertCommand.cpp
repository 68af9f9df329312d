// glimtrace-cli convert: one reading of the options, then the form they ask
// for.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/ConvertOptions.h"

#include "batch/TQualitySetting.h"

#include <algorithm>
#include <limits>

namespace glimcli {

namespace {

constexpr std::string_view kStdoutFlag = "--stdout";
// Any resolution the converter takes; the folder form keeps to the
// window's qualities.
constexpr std::int32_t kMaxResolution = std::numeric_limits<std::uint8_t>::max();

bool AsksForStdout(const Args& args)
{
    return std::find(args.begin(), args.end(), kStdoutFlag) != args.end();
}

// The options only the --stdout form has.
bool TakeStdoutOption(const Args& args, std::size_t& i, ConvertOptions& options)
{
    const std::string& arg = args[i];
    if (arg == kStdoutFlag)
        return true;
    if (arg == "--fix-distortion" || arg == "--no-fix-distortion")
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

// The options only the folder form has.
bool TakeFolderOption(const Args& args, std::size_t& i, ConvertOptions& options)
{
    if (const auto value = TakeValue(args, i, "--quality")) {
        options.resolution =
            static_cast<std::uint8_t>(ParseWholeNumber(*value, glim::kMinQuality, glim::kMaxQuality, "--quality"));
        return true;
    }
    return false;
}

} // namespace

ConvertOptions ParseConvert(const Args& args)
{
    ConvertOptions options;
    options.toStdout = AsksForStdout(args);
    const auto takeOption = [&](std::size_t& i) {
        if (args[i] == "--help" || args[i] == "-h") {
            options.help = true;
            return true;
        }
        return options.toStdout ? TakeStdoutOption(args, i, options) : TakeFolderOption(args, i, options);
    };
    WalkArgumentsForOne(args, takeOption, options.operand, options.toStdout ? "picture" : "folder", options.help);
    return options;
}

int RunConvert(const Args& args)
{
    // The form is told by the arguments before they are read; its help,
    // usage and work go with it.
    if (AsksForStdout(args))
        return RunCommand(args, ParseConvert, kConvertStdoutHelp, kConvertStdoutUsage, ConvertToStandardOutput);
    return RunCommand(args, ParseConvert, kConvertFolderHelp, kConvertFolderUsage, ConvertFolder);
}

} // namespace glimcli
