// glimtrace-cli's commands, the same in both of its programs: the one that
// starts without FFmpeg and the one that has it.
#include "cli/Commands.h"
#include "frames/FrameWriterSignals.h"

#include <iostream>

namespace {

// Printed to standard output when asked for with --help, and to standard error after an empty or
// unknown command.
const char* const kUsage =
    "usage: glimtrace-cli convert --stdout [options] PICTURE\n"
    "       glimtrace-cli convert [--quality N] [--columns N] [--fps F] [--start T] [--duration T]\n"
    "                             [--out FOLDER] [--replace] FILE\n"
    "       glimtrace-cli convert [--quality N] [--mask PATTERN] FOLDER\n"
    "       glimtrace-cli play [--interval MS] [--start N] [--keep-time] [--once] [--raw] FOLDER\n"
    "       glimtrace-cli export [--interval MS] [--zoom N] [--first N] [--last N] FOLDER OUTPUT\n"
    "       glimtrace-cli --version | --help\n"
    "\n"
    "Run 'glimtrace-cli COMMAND --help' for a command's options.\n";

} // namespace

namespace glimcli {

int RunCommands(const Args& all)
{
    // Constructed before any branch below, so it lives through every command, the usage and the
    // version included.
    const glim::FrameWriterSignals writerSignals;
    // No arguments at all is a usage error, not a request for help.
    if (all.empty()) {
        std::cerr << kUsage;
        return ExitUsage;
    }
    const std::string& command = all.front();
    const Args rest(all.begin() + 1, all.end());
    // Only the first argument is checked here; a command's own --help stays in rest and reaches
    // its runner.
    if (command == "--help" || command == "-h") {
        std::cout << kUsage;
        return ExitOk;
    }
    if (command == "--version") {
        std::cout << "glimtrace-cli " << GLIM_VERSION << "\n";
        return ExitOk;
    }
    if (command == kConvertCommand)
        return RunConvert(rest);
    if (command == kPlayCommand)
        return RunPlay(rest);
    if (command == kExportCommand)
        return RunExport(rest);
    std::cerr << "glimtrace-cli: unknown command '" << command << "'\n" << kUsage;
    return ExitUsage;
}

} // namespace glimcli
