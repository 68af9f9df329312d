#include "cli/CliBatchWindow.h"

#include <csignal>

namespace glimcli {

namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void NoteInterrupt(int)
{
    interrupted = 1;
}

bool ClearFlag() noexcept
{
    interrupted = 0;
    return true;
}

} // namespace

// Reads and writes in progress go on; the flag is looked at between pictures.
InterruptCatcher::InterruptCatcher() : flagCleared_(ClearFlag()), scope_({SIGINT}, NoteInterrupt, SA_RESTART) {}

bool InterruptCatcher::Interrupted() noexcept
{
    return interrupted != 0;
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
    if (InterruptCatcher::Interrupted())
        cancel_();
}

} // namespace glimcli
