#include "base/StopRequest.h"

#include <atomic>

namespace glim {

namespace {

// Lock-free, so a signal handler may set it and another thread see it.
std::atomic<int> noted{0};
static_assert(std::atomic<int>::is_always_lock_free);

} // namespace

void NoteStopRequest(int sig) noexcept
{
    int none = 0;
    noted.compare_exchange_strong(none, sig);
}

int StopRequestSignal() noexcept
{
    return noted.load();
}

void ClearStopRequest() noexcept
{
    noted.store(0);
}

} // namespace glim
