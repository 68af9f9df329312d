#include "cli/StopSignalCatcher.h"

#include <csignal>

namespace glimcli {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void NoteStop(int sig)
{
    if (stopSignal == 0)
        stopSignal = sig;
}

bool ClearFlag() noexcept
{
    stopSignal = 0;
    return true;
}

} // namespace

// Reads and writes in progress go on; the flag is looked at between pictures.
StopSignalCatcher::StopSignalCatcher()
    : flagCleared_(ClearFlag()), scope_({SIGINT, SIGTERM, SIGHUP}, NoteStop, SA_RESTART)
{
}

int StopSignalCatcher::StopSignal() noexcept
{
    return stopSignal;
}

int StopSignalCatcher::StoppedExitStatus() noexcept
{
    constexpr int kSignalExitBase = 128;
    return kSignalExitBase + stopSignal;
}

} // namespace glimcli
