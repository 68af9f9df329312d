/*
 * Turns SIGTERM and SIGHUP into a Quit signal through a self-pipe. OpenPipe publishes the write
 * end in g_writeEnd, and the destructor clears it before the pipe closes. The handler therefore
 * writes only while an owned pipe exists.
 */
#include "app/QuitSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace glim {

namespace {

constexpr int kNoPipe = -1;
constexpr std::size_t kDrainChunk = 64;

std::atomic<int> g_writeEnd{kNoPipe};

extern "C" void NoteQuitSignal(int)
{
    // The handler saves and restores errno, because write may change it under the interrupted
    // code.
    const int saved = errno;
    // The atomic is read once, so the check and the write use the same descriptor.
    const int fd = g_writeEnd;
    const char byte = 'q';
    // A full pipe already holds a request, and one is enough.
    if (fd != kNoPipe) {
        // The pipe is non-blocking, so a write to a full pipe fails at once instead of stalling
        // inside the handler.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

} // namespace

QuitSignals::Pipe QuitSignals::OpenPipe()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("no pipe for the quit signals");
    g_writeEnd = ends[1];
    return Pipe{UniqueFd(ends[0]), UniqueFd(ends[1])};
}

QuitSignals::QuitSignals(QObject* parent)
    : QObject(parent), pipe_(OpenPipe()),
      notifier_(new QSocketNotifier(pipe_.reader.Get(), QSocketNotifier::Read, this)),
      scope_({SIGTERM, SIGHUP}, NoteQuitSignal, SA_RESTART)
{
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::Drain);
}

QuitSignals::~QuitSignals()
{
    g_writeEnd = kNoPipe;
}

void QuitSignals::Drain()
{
    char bytes[kDrainChunk];
    // All queued bytes are read until the empty non-blocking pipe fails the read, so several
    // signals give one Quit.
    while (::read(pipe_.reader.Get(), bytes, sizeof bytes) > 0) {
    }
    emit Quit();
}

} // namespace glim
