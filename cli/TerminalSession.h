// What terminal playback changes and gives back on every way out: a
// terminal on standard input reads one key at a time without echo, and a
// terminal on standard output shows the alternate screen with the cursor
// hidden, in playback's own colours when it has any. Signals that end or
// pause playback are only noted by their handlers; the play loop acts on
// them between frames. A crash signal gives the terminal back from its
// handler, then ends the process as it would have.
#pragma once

#include "base/SignalScope.h"
#include "converter/ScreenFit.h"

#include <string>
#include <string_view>

#include <termios.h>
#include <unistd.h>

namespace glimcli {

// Installs the handlers for the signals that end playback (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT), pause it (SIGTSTP) or resize the screen (SIGWINCH), and
// ignores SIGPIPE so that a closed pipe ends playback as a write error. The
// previous handlers come back on destruction.
class PlaySignals {
public:
    PlaySignals();
    PlaySignals(const PlaySignals&) = delete;
    PlaySignals& operator=(const PlaySignals&) = delete;

    // The signal that asked playback to end, 0 while none did.
    static int StopSignal() noexcept;
    // What playback returns after a failed write: the signal that cut the
    // write short, else -1 (a write error).
    static int WriteFailure() noexcept;
    static bool TakeSuspend() noexcept;
    static bool TakeResize() noexcept;
    // Stops the process (SIGTSTP's default action) until SIGCONT, then
    // notes Ctrl-Z again.
    void StopUntilContinued() const noexcept;

private:
    [[maybe_unused]] bool flagsCleared_;
    glim::SignalScope noted_;
    glim::SignalScope ignored_;
};

class TerminalSession {
public:
    // colours: playback sets colours on the screen, so leaving resets them
    // (glim::kResetPen) before the main screen comes back.
    // keyFd: the terminal keys come from (standard input, or the
    // controlling terminal when standard input carries the source).
    TerminalSession(bool keys, bool screen, bool colours = false, int keyFd = STDIN_FILENO);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Leaves the terminal as it was (idempotent), and takes it again.
    void Leave() noexcept;
    void Enter();
    // Stops the process (Ctrl-Z) with the terminal given back, and takes it
    // again when the process continues.
    void Suspend(const PlaySignals& signals);

    // Rows and columns of the screen (80 x 24 when the terminal does not say).
    int Rows() const noexcept { return rows_; }
    int Columns() const noexcept { return columns_; }
    // The cells' shape, from the terminal's size in pixels (2:1 when it
    // does not tell it).
    const glim::CellAspect& Cell() const noexcept { return cell_; }
    void ReadSize() noexcept;

    // Waits up to timeoutMs for keys (0: only looks) and returns the bytes
    // that came, nothing when none did. Returns early when a signal arrives.
    std::string ReadKeys(int timeoutMs);

private:
    glim::SignalScope crashes_;
    bool keys_;
    bool screen_;
    bool colours_;
    int keyFd_;
    bool entered_ = false;
    termios savedInput_ = {};
    int rows_ = 0;
    int columns_ = 0;
    glim::CellAspect cell_ = glim::kUsualTerminalCell;
};

// Writes all of data to fd, going on after interruptions unless playback was
// asked to end. False on a write error (errno tells which) or on that ask.
bool WriteAll(int fd, std::string_view data);

} // namespace glimcli
