// glimtrace-cli-media: glimtrace-cli with FFmpeg, which glimtrace-cli runs
// in its place for the runs that may need it.
#include "cli/Commands.h"

#include <clocale>

int main(int argc, char** argv)
{
    // Names are measured for the terminal in the user's character set.
    std::setlocale(LC_CTYPE, "");
    return glimcli::RunCommands(glimcli::Args(argv + 1, argv + argc));
}
