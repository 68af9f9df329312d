// Stopping a conversion from outside: Ctrl-C, SIGTERM and SIGHUP end the
// run between two pictures, or while it waits for its input, instead of
// ending the process.
#pragma once

#include "base/SignalScope.h"

namespace glimcli {

// While it lives, SIGINT, SIGTERM and SIGHUP are only noted as a stop
// request (base/StopRequest): the run stops between pictures, so no frame
// is cut short, and a read waiting for a pipe gives up. The previous
// handlers come back on destruction. Catchers may nest (the opening of a
// source and the run after it): only the outermost starts unstopped, so a
// signal between the two is kept.
class StopSignalCatcher {
public:
    StopSignalCatcher();
    ~StopSignalCatcher();
    StopSignalCatcher(const StopSignalCatcher&) = delete;
    StopSignalCatcher& operator=(const StopSignalCatcher&) = delete;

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
