#include "frames/FrameWriterSignals.h"

#include "frames/PendingTempFile.h"

#include <csignal>
#include <vector>

namespace glim {

namespace {

extern "C" void RemoveTempFileAndEnd(int sig)
{
    PendingTempFile::RemoveNow();
    SignalScope::Reraise(sig);
}

// The signals whose default action ends the process, but for SIGKILL (it
// cannot be caught) and SIGXFSZ (ignored): the standard ones and the
// real-time ones.
std::vector<int> EndingSignals()
{
    std::vector<int> numbers{SIGHUP,  SIGINT,    SIGQUIT, SIGILL,    SIGTRAP, SIGABRT, SIGBUS,
                             SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM,
                             SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        numbers.push_back(sig);
    return numbers;
}

} // namespace

FrameWriterSignals::FrameWriterSignals()
    : ignored_({SIGXFSZ}, SIG_IGN, 0), cleanup_(EndingSignals(), RemoveTempFileAndEnd, 0)
{
}

} // namespace glim
