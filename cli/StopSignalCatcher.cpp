#include "cli/StopSignalCatcher.h"

#include "base/StopRequest.h"

#include <csignal>

namespace glimcli {

namespace {

// Catchers alive; on the main thread only.
int nesting = 0;

extern "C" void NoteStop(int sig)
{
    glim::NoteStopRequest(sig);
}

bool ClearFlagOfOutermost() noexcept
{
    if (nesting++ == 0)
        glim::ClearStopRequest();
    return true;
}

} // namespace

// Reads and writes in progress go on; the flag is looked at between
// pictures and by reads that wait.
StopSignalCatcher::StopSignalCatcher()
    : flagCleared_(ClearFlagOfOutermost()), scope_({SIGINT, SIGTERM, SIGHUP}, NoteStop, SA_RESTART)
{
}

StopSignalCatcher::~StopSignalCatcher()
{
    --nesting;
}

int StopSignalCatcher::StopSignal() noexcept
{
    return glim::StopRequestSignal();
}

int StopSignalCatcher::StoppedExitStatus() noexcept
{
    constexpr int kSignalExitBase = 128;
    return kSignalExitBase + glim::StopRequestSignal();
}

} // namespace glimcli
