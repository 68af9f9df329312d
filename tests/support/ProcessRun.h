// Runs a built program as a child process for tests: standard input from
// /dev/null or a descriptor given, standard output into a file, standard
// error into a file, a pipe that the test watches as it fills, or a
// pseudo-terminal. The child
// starts as from a shell: every signal at its default action, none blocked.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace glimtest {

struct ProcessResult {
    int status = -1; // the exit status; 128 + the signal when one ended it
    std::string out;
    std::string err;
};

enum class ErrorOutput {
    File,     // read once the child has ended
    Pipe,     // read as it comes; see ProcessOptions::onError
    Terminal, // a pseudo-terminal of terminalColumns columns
};

struct ProcessOptions {
    ErrorOutput err = ErrorOutput::File;
    std::string cwd;            // empty: the test's own
    int pipeCapacity = 0;       // Pipe: bytes the pipe holds (0: the system's default)
    int terminalColumns = 100;  // Terminal
    // Pipe and Terminal: called with the child and all of standard error so
    // far, each time more of it arrives (to send a signal at a given point).
    std::function<void(pid_t child, const std::string& errSoFar)> onError;
    // Bytes the child may write to one file (ulimit -f); 0: as the test.
    // Its output files count too, so a small limit wants err = Pipe.
    long fileSizeLimit = 0;
    // "NAME=VALUE" entries that replace or add to the test's environment.
    std::vector<std::string> environment;
    // Standard input from this descriptor (a pipe's reading end) instead
    // of /dev/null; -1: /dev/null.
    int input = -1;
};

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// The strings as the null-terminated pointer array exec and spawn take; they
// stay valid while the strings live unchanged.
std::vector<char*> PointerArray(std::vector<std::string>& strings);

} // namespace glimtest
