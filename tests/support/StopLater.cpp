/*
 * A helper thread waits `after`, then notes a SIGINT stop request and records its time. If the
 * destructor has not set done_ within five more seconds, the thread closes the feed so a blocked
 * read still ends. The destructor sets done_, wakes the thread, joins it, then clears the request.
 */
#include "support/StopLater.h"

#include "base/StopRequest.h"

#include <csignal>

namespace glimtest {

namespace {

// A read that never stops gets its end here instead of hanging the test.
constexpr auto kGiveUpAfter = std::chrono::seconds(5);

} // namespace

StopLater::StopLater(PipeFeed& feed, std::chrono::milliseconds after)
    : thread_([this, &feed, after] { Run(feed, after); })
{
}

StopLater::~StopLater()
{
    {
        const std::lock_guard lock(mutex_);
        done_ = true;
    }
    changed_.notify_all();
    thread_.join();
    // The request is cleared after the join, so the thread cannot note it again afterwards.
    glim::ClearStopRequest();
}

std::chrono::steady_clock::time_point StopLater::AskedAt()
{
    const std::lock_guard lock(mutex_);
    return askedAt_;
}

void StopLater::Run(PipeFeed& feed, std::chrono::milliseconds after)
{
    std::unique_lock lock(mutex_);
    // True means done_ was set in time: the object was destroyed before the stop was due, so none
    // is noted.
    if (changed_.wait_for(lock, after, [this] { return done_; }))
        return;
    askedAt_ = std::chrono::steady_clock::now();
    glim::NoteStopRequest(SIGINT);
    if (!changed_.wait_for(lock, kGiveUpAfter, [this] { return done_; }))
        feed.Close();
}

} // namespace glimtest
