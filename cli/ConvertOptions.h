// glimtrace-cli convert: its options, read once, and its two forms. With
// --stdout it writes one picture's text art to standard output; without,
// it converts every picture of a folder into frame files.
#pragma once

#include "batch/TQualitySetting.h"
#include "cli/Commands.h"

#include <cstdint>
#include <optional>
#include <string>

namespace glimcli {

struct ConvertOptions {
    bool toStdout = false; // --stdout: one picture to standard output
    // --resolution N (1..255) or --quality N (1..6)
    std::uint8_t resolution = static_cast<std::uint8_t>(glim::kDefaultQuality);
    bool fixDistortion = true;
    bool calcMedian = true;
    bool help = false;
    std::optional<std::string> operand; // the picture or the folder
};

// Reads the arguments after "convert" (throws UsageError).
ConvertOptions ParseConvert(const Args& args);

// The forms, each with its help and short usage.
int ConvertToStandardOutput(const ConvertOptions& options);
int ConvertFolder(const ConvertOptions& options);
extern const char* const kConvertStdoutHelp;
extern const char* const kConvertStdoutUsage;
extern const char* const kConvertFolderHelp;
extern const char* const kConvertFolderUsage;

} // namespace glimcli
