#include "cli/CliBatchWindow.h"

#include <csignal>

namespace glimcli {

namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void NoteInterrupt(int)
{
    interrupted = 1;
}

} // namespace

InterruptCatcher::InterruptCatcher()
{
    interrupted = 0;
    struct sigaction action {};
    action.sa_handler = NoteInterrupt;
    sigemptyset(&action.sa_mask);
    // Reads and writes in progress go on; the flag is looked at between pictures.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, &previous_);
}

InterruptCatcher::~InterruptCatcher()
{
    ::sigaction(SIGINT, &previous_, nullptr);
}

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
