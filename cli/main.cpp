// glimtrace-cli: converts pictures to text-art frames and plays frame
// sequences from a terminal. It links no FFmpeg, so it starts at once; a
// command line that may need FFmpeg runs glimtrace-cli-media in its place.
#include "cli/Commands.h"
#include "cli/MediaCalls.h"
#include "cli/MediaProgram.h"
#include "cli/ProgramChoice.h"

#include <clocale>

int main(int argc, char** argv)
{
    // Names are measured for the terminal in the user's character set.
    std::setlocale(LC_CTYPE, "");
    const glimcli::Args all(argv + 1, argv + argc);
    if (glimcli::ChooseProgram(all, glimcli::ProbePath) == glimcli::Program::WithMedia)
        return glimcli::RunMediaProgram(argv);
    try {
        return glimcli::RunCommands(all);
    } catch (const glimcli::MediaHandOver&) {
        // The command has unwound, its signal handlers and files with it.
        return glimcli::RunMediaProgram(argv);
    }
}
