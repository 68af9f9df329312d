// glimtrace-cli: converts pictures to text-art frames and plays frame
// sequences from a terminal.
#include "cli/Commands.h"
#include "frames/FrameWriterSignals.h"

#include <clocale>
#include <iostream>

namespace {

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

int main(int argc, char** argv)
{
    // Names are measured for the terminal in the user's character set.
    std::setlocale(LC_CTYPE, "");
    const glim::FrameWriterSignals writerSignals;
    const glimcli::Args all(argv + 1, argv + argc);
    if (all.empty()) {
        std::cerr << kUsage;
        return glimcli::ExitUsage;
    }
    const std::string& command = all.front();
    const glimcli::Args rest(all.begin() + 1, all.end());
    if (command == "--help" || command == "-h") {
        std::cout << kUsage;
        return glimcli::ExitOk;
    }
    if (command == "--version") {
        std::cout << "glimtrace-cli " << GLIM_VERSION << "\n";
        return glimcli::ExitOk;
    }
    if (command == "convert")
        return glimcli::RunConvert(rest);
    if (command == "play")
        return glimcli::RunPlay(rest);
    if (command == "export")
        return glimcli::RunExport(rest);
    std::cerr << "glimtrace-cli: unknown command '" << command << "'\n" << kUsage;
    return glimcli::ExitUsage;
}
