// The batch run's window on the command line: the "picture dialog" answers
// with the folder given on the command line, the pump turns a Ctrl-C,
// SIGTERM or SIGHUP into Cancel Convert, and the status text is kept for
// the command to print.
#pragma once

#include "base/SignalScope.h"
#include "batch/IBatchWindow.h"

#include <functional>
#include <string>

namespace glimcli {

// While it lives, SIGINT, SIGTERM and SIGHUP are only noted (the run stops
// between pictures, so no frame is cut short); the previous handlers come
// back on destruction.
class StopSignalCatcher {
public:
    StopSignalCatcher();

    // The first of those signals that came, 0 while none did.
    static int StopSignal() noexcept;

private:
    [[maybe_unused]] bool flagCleared_;
    glim::SignalScope scope_;
};

class CliBatchWindow : public glim::IBatchWindow {
public:
    // cancel runs at the pump once a stop signal has come.
    CliBatchWindow(std::string folder, std::function<void()> cancel);

    void SetCaption(const std::string&) override {}        // the progress line shows the number
    void SetTimerEnabled(bool) override {}                 // nothing plays here
    std::optional<std::string> ExecuteOpenPictureDialog() override;
    void ProcessMessages() override;
    void SetStatusText(const std::string& text) override { status_ = text; }

    const std::string& Status() const noexcept { return status_; }

private:
    std::string folder_;
    std::function<void()> cancel_;
    std::string status_;
};

} // namespace glimcli
