// Stopping a folder conversion from outside: Ctrl-C, SIGTERM and SIGHUP
// end the run between two pictures instead of the process.
#pragma once

#include "base/SignalScope.h"

namespace glimcli {

// While it lives, SIGINT, SIGTERM and SIGHUP are only noted (the run stops
// between pictures, so no frame is cut short); the previous handlers come
// back on destruction.
class StopSignalCatcher {
public:
    StopSignalCatcher();

    // The first of those signals that came, 0 while none did.
    static int StopSignal() noexcept;
    // The exit status of a run that signal stopped, as a shell reports a
    // program the signal ended: 128 + its number (130 for Ctrl-C).
    static int StoppedExitStatus() noexcept;

private:
    [[maybe_unused]] bool flagCleared_;
    glim::SignalScope scope_;
};

} // namespace glimcli
