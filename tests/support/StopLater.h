// A stop asked for (as a stop signal's handler asks) a moment after a read
// of a pipe under test starts waiting; if the read has not ended long
// after, the feed ends instead, so a read that ignores the stop fails its
// test rather than hanging it. The stop is forgotten again on destruction.
#pragma once

#include "support/PipeFeed.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace glimtest {

// How long a stop may take at most once asked for: well past the source's
// check interval.
inline constexpr auto kStopWithin = std::chrono::seconds(1);

class StopLater {
public:
    StopLater(PipeFeed& feed, std::chrono::milliseconds after);
    ~StopLater();
    StopLater(const StopLater&) = delete;
    StopLater& operator=(const StopLater&) = delete;

    // When the stop was asked for (the start's time until then).
    std::chrono::steady_clock::time_point AskedAt();

private:
    void Run(PipeFeed& feed, std::chrono::milliseconds after);

    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    std::chrono::steady_clock::time_point askedAt_ = std::chrono::steady_clock::now();
    std::thread thread_; // last: starts once the rest is ready
};

} // namespace glimtest
