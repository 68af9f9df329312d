// The subcommands of glimtrace-cli. Each takes the arguments after its name
// and returns the process's exit status.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glimcli {

using Args = std::vector<std::string>;

enum ExitStatus : int { ExitOk = 0, ExitFailure = 1, ExitUsage = 2 };

inline constexpr std::string_view kConvertCommand = "convert";
inline constexpr std::string_view kPlayCommand = "play";
inline constexpr std::string_view kExportCommand = "export";

// The arguments after the program's name: the command they name, the
// usage, or the version.
int RunCommands(const Args& all);

int RunConvert(const Args& args); // convert --stdout ... PICTURE, convert [options] FILE or FOLDER
int RunPlay(const Args& args);    // play [--interval MS] [--start N] [--keep-time] [--once] [--raw] FOLDER
int RunExport(const Args& args);  // export [--interval MS] [--zoom N] [--first N] [--last N] FOLDER OUTPUT

// What a command would run on, read from its arguments alone; nothing when
// they ask for help or are bad.
std::optional<std::string> PlaySource(const Args& args);   // play's FOLDER
std::optional<std::string> ExportOutput(const Args& args); // export's OUTPUT

} // namespace glimcli
