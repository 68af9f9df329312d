// Signal handlers that hold while an object lives: one handler for a set of
// signals, the handlers before it given back on destruction. Shared by the
// command line and the window, so each sets up signals in one way.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include <signal.h>

namespace glim {

class SignalScope {
public:
    using Handler = void (*)(int);

    // handler (or SIG_IGN) for every signal of the set; flags as for
    // sigaction (SA_RESTART: reads and writes go on after the handler).
    // While the handler runs, every other signal waits.
    SignalScope(std::initializer_list<int> numbers, Handler handler, int flags);
    SignalScope(const std::vector<int>& numbers, Handler handler, int flags);
    ~SignalScope();
    SignalScope(const SignalScope&) = delete;
    SignalScope& operator=(const SignalScope&) = delete;

    // Installs the handler for sig again, after Reraise of a signal whose
    // default action returns (SIGTSTP stops, then the process continues).
    void Reinstall(int sig) const noexcept;

    // Carries out sig's default action as if it had never been caught: ends
    // the process, or stops it until SIGCONT. Async-signal-safe.
    static void Reraise(int sig) noexcept;

private:
    struct sigaction action_ {};
    std::vector<std::pair<int, struct sigaction>> previous_;
};

} // namespace glim
