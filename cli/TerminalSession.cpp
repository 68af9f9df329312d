#include "cli/TerminalSession.h"

#include "base/WholeFile.h"

#include "cli/TerminalSize.h"

#include "terminal/ScreenPen.h"

#include <array>
#include <cerrno>
#include <csignal>

#include <poll.h>
#include <unistd.h>

namespace glimcli {
namespace {

constexpr const char* kEnterScreen = "\x1b[?1049h\x1b[?25l\x1b[H\x1b[2J";
constexpr std::string_view kLeaveScreen = "\x1b[?25h\x1b[?1049l";
constexpr int kKeyBufferSize = 64;

// What the crash handler gives back: set while the terminal is taken.
volatile std::sig_atomic_t g_screenTaken = 0;
volatile std::sig_atomic_t g_coloursTaken = 0;
volatile std::sig_atomic_t g_keysTaken = 0;
termios g_savedInput = {};
volatile std::sig_atomic_t g_keyFd = STDIN_FILENO;

// Only async-signal-safe calls: write, tcsetattr, and the re-raise.
extern "C" void GiveBackAndCrash(int sig)
{
    if (g_screenTaken != 0 && g_coloursTaken != 0)
        (void)!::write(STDOUT_FILENO, glim::kResetPen.data(), glim::kResetPen.size());
    if (g_screenTaken != 0)
        (void)!::write(STDOUT_FILENO, kLeaveScreen.data(), kLeaveScreen.size());
    if (g_keysTaken != 0)
        tcsetattr(g_keyFd, TCSANOW, &g_savedInput);
    glim::SignalScope::Reraise(sig);
}

volatile std::sig_atomic_t g_stopSignal = 0;
volatile std::sig_atomic_t g_suspend = 0;
volatile std::sig_atomic_t g_resize = 0;

extern "C" void NoteSignal(int sig)
{
    if (sig == SIGTSTP)
        g_suspend = 1;
    else if (sig == SIGWINCH)
        g_resize = 1;
    else if (g_stopSignal == 0)
        g_stopSignal = sig;
}

// Cleared before the handlers are in place, so no signal noted then is lost.
bool ClearFlags() noexcept
{
    g_stopSignal = 0;
    g_suspend = 0;
    g_resize = 0;
    return true;
}

// Writes all of data, going on after interruptions whatever they asked.
void WriteEvenWhenStopping(std::string_view data) noexcept
{
    (void)glim::WriteFully(STDOUT_FILENO, data.data(), data.size());
}

} // namespace

// --- signals ---------------------------------------------------------------

// No SA_RESTART: waits and writes return at once.
PlaySignals::PlaySignals()
    : flagsCleared_(ClearFlags()),
      noted_({SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGWINCH}, NoteSignal, 0),
      ignored_({SIGPIPE}, SIG_IGN, 0)
{
}

int PlaySignals::StopSignal() noexcept
{
    return g_stopSignal;
}

int PlaySignals::WriteFailure() noexcept
{
    // A write cut short by a signal that ends playback is that signal's doing.
    return StopSignal() != 0 ? StopSignal() : -1;
}

bool PlaySignals::TakeSuspend() noexcept
{
    const bool pending = g_suspend != 0;
    g_suspend = 0;
    return pending;
}

bool PlaySignals::TakeResize() noexcept
{
    const bool pending = g_resize != 0;
    g_resize = 0;
    return pending;
}

void PlaySignals::StopUntilContinued() const noexcept
{
    glim::SignalScope::Reraise(SIGTSTP);
    noted_.Reinstall(SIGTSTP);
}

// --- terminal --------------------------------------------------------------

TerminalSession::TerminalSession(bool keys, bool screen, bool colours, int keyFd)
    : crashes_({SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}, GiveBackAndCrash, 0), keys_(keys), screen_(screen),
      colours_(screen && colours), keyFd_(keyFd)
{
    if (keys_ && tcgetattr(keyFd_, &savedInput_) != 0)
        keys_ = false;
    g_keyFd = keyFd_;
    g_savedInput = savedInput_;
    Enter();
}

TerminalSession::~TerminalSession()
{
    Leave();
}

void TerminalSession::Enter()
{
    if (entered_)
        return;
    entered_ = true;
    if (keys_) {
        termios raw = savedInput_;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO); // ISIG stays: Ctrl-C still signals
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 0;
        g_keysTaken = 1;
        tcsetattr(keyFd_, TCSANOW, &raw);
    }
    if (screen_) {
        ReadSize();
        g_coloursTaken = colours_ ? 1 : 0;
        g_screenTaken = 1;
        WriteAll(STDOUT_FILENO, kEnterScreen);
    }
}

void TerminalSession::Leave() noexcept
{
    if (!entered_)
        return;
    entered_ = false;
    if (screen_) {
        // Given back even when playback was asked to end mid-write: the
        // terminal's own colours first, while the alternate screen still
        // shows, then the cursor and the main screen.
        g_screenTaken = 0;
        if (colours_)
            WriteEvenWhenStopping(glim::kResetPen);
        WriteEvenWhenStopping(kLeaveScreen);
    }
    if (keys_) {
        tcsetattr(keyFd_, TCSANOW, &savedInput_);
        g_keysTaken = 0;
    }
}

void TerminalSession::Suspend(const PlaySignals& signals)
{
    Leave();
    signals.StopUntilContinued();
    Enter();
}

void TerminalSession::ReadSize() noexcept
{
    std::optional<TerminalSize> size = QueryTerminalSize(STDOUT_FILENO);
    if (!size || size->rows <= 0 || size->columns <= 0)
        size = kDefaultTerminalSize;
    rows_ = size->rows;
    columns_ = size->columns;
    cell_ = glim::CellOfScreen({columns_, rows_}, size->pixelHeight, size->pixelWidth);
}

std::string TerminalSession::ReadKeys(int timeoutMs)
{
    if (!keys_) {
        if (timeoutMs != 0)
            poll(nullptr, 0, timeoutMs);
        return {};
    }
    pollfd in = {keyFd_, POLLIN, 0};
    if (poll(&in, 1, timeoutMs) <= 0 || (in.revents & POLLIN) == 0)
        return {};
    std::array<char, kKeyBufferSize> keys{};
    const ssize_t n = ::read(keyFd_, keys.data(), keys.size());
    return n > 0 ? std::string(keys.data(), static_cast<std::size_t>(n)) : std::string();
}

bool WriteAll(int fd, std::string_view data)
{
    return glim::WriteFully(fd, data.data(), data.size(), [] () noexcept { return PlaySignals::StopSignal() == 0; }) == 0;
}

} // namespace glimcli
