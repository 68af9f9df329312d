#include "support/PipeFeed.h"

#include "base/WholeFile.h"

#include <csignal>
#include <stdexcept>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace glimtest {

namespace {

std::pair<glim::UniqueFd, glim::UniqueFd> MakePipe()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe");
    return {glim::UniqueFd(ends[0]), glim::UniqueFd(ends[1])};
}

} // namespace

PipeFeed::PipeFeed(std::string bytes, After after) : bytes_(std::move(bytes)), close_(after == After::Close)
{
    auto [readEnd, writeEnd] = MakePipe();
    readEnd_ = std::move(readEnd);
    writeEnd_ = std::move(writeEnd);
    thread_ = std::thread(&PipeFeed::Feed, this);
}

PipeFeed::~PipeFeed()
{
    // A reading end still ours goes first, so a write it blocks fails.
    readEnd_.Close();
    Close();
    thread_.join();
}

void PipeFeed::Close()
{
    {
        const std::lock_guard lock(mutex_);
        close_ = true;
    }
    closeAsked_.notify_all();
}

void PipeFeed::Feed()
{
    // A reader that has gone makes the write fail (EPIPE) instead of
    // ending the test by SIGPIPE; the signal stays with this thread.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    glim::WriteFully(writeEnd_.Get(), bytes_.data(), bytes_.size());
    std::unique_lock lock(mutex_);
    closeAsked_.wait(lock, [this] { return close_; });
    writeEnd_.Close();
}

} // namespace glimtest
