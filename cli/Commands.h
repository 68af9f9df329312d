// The subcommands of glimtrace-cli. Each takes the arguments after its name
// and returns the process's exit status.
#pragma once

#include <string>
#include <vector>

namespace glimcli {

using Args = std::vector<std::string>;

enum ExitStatus : int { ExitOk = 0, ExitFailure = 1, ExitUsage = 2 };

int RunConvert(const Args& args); // convert --stdout ... PICTURE, convert [options] FILE or FOLDER
int RunPlay(const Args& args);    // play [--interval MS] [--start N] [--keep-time] [--once] [--raw] FOLDER
int RunExport(const Args& args);  // export [--interval MS] [--zoom N] [--first N] [--last N] FOLDER OUTPUT

} // namespace glimcli
