/*
 * Installs one sigaction on each listed signal when constructed, keeps whatever each signal had
 * before, and gives those back in the destructor. Reinstall puts the stored action back on a
 * signal, and Reraise swaps in the default action so the signal takes effect.
 */
#include "base/SignalScope.h"

#include <csignal>

namespace glim {

namespace {

struct sigaction ActionFor(SignalScope::Handler handler, int flags)
{
    struct sigaction action {};
    action.sa_handler = handler;
    // With the mask full, every other signal is blocked while the handler runs.
    sigfillset(&action.sa_mask);
    action.sa_flags = flags;
    return action;
}

} // namespace

SignalScope::SignalScope(std::initializer_list<int> numbers, Handler handler, int flags)
    : SignalScope(std::vector<int>(numbers), handler, flags)
{
}

SignalScope::SignalScope(const std::vector<int>& numbers, Handler handler, int flags)
    : action_(ActionFor(handler, flags))
{
    previous_.reserve(numbers.size());
    for (const int sig : numbers) {
        struct sigaction previous {};
        // A number sigaction refuses, such as SIGKILL or SIGSTOP, is not recorded, so the
        // destructor restores only the signals that really changed.
        if (::sigaction(sig, &action_, &previous) == 0)
            previous_.emplace_back(sig, previous);
    }
}

SignalScope::~SignalScope()
{
    // In reverse, so a signal named twice gets its first handler back.
    for (auto it = previous_.rbegin(); it != previous_.rend(); ++it)
        ::sigaction(it->first, &it->second, nullptr);
}

void SignalScope::Reinstall(int sig) const noexcept
{
    ::sigaction(sig, &action_, nullptr);
}

void SignalScope::Reraise(int sig) noexcept
{
    const struct sigaction byDefault = ActionFor(SIG_DFL, 0);
    ::sigaction(sig, &byDefault, nullptr);
    // Inside its own handler the signal is blocked, so raise alone would leave it pending;
    // unblocking it first lets the default action happen at once.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(sig);
}

} // namespace glim
