#include "cli/CliBatchWindow.h"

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

CliBatchWindow::CliBatchWindow(std::string folder, std::function<void()> cancel)
    : folder_(std::move(folder)), cancel_(std::move(cancel))
{
}

std::optional<std::string> CliBatchWindow::ExecuteOpenPictureDialog()
{
    // The run takes the folder part of the chosen file: a path that ends in
    // '/' names the folder itself.
    if (!folder_.empty() && folder_.back() == '/')
        return folder_;
    return folder_ + "/";
}

void CliBatchWindow::ProcessMessages()
{
    if (StopSignalCatcher::StopSignal() != 0)
        cancel_();
}

} // namespace glimcli
