#include "cli/Commands.h"

#include <iostream>

namespace glimcli {

// Placeholder until this command lands.
int RunConvertFolder(const Args&)
{
    std::cerr << "glimtrace-cli: this command is not available yet\n";
    return ExitFailure;
}

} // namespace glimcli
