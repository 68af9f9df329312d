// Bytes fed into a pipe on a thread of their own, for a reader under test
// (a child's standard input, a SourceInput): after them the writing end
// closes, or stays open, as a writer with more to come would keep it,
// until Close().
#pragma once

#include "base/UniqueFd.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace glimtest {

class PipeFeed {
public:
    enum class After { Close, KeepOpen };

    PipeFeed(std::string bytes, After after);
    // Closes the reading end still held and the writing end, and waits
    // for the feeding thread.
    ~PipeFeed();
    PipeFeed(const PipeFeed&) = delete;
    PipeFeed& operator=(const PipeFeed&) = delete;

    // The reading end, for a child to take as its standard input.
    int ReadEnd() const { return readEnd_.Get(); }
    // A reading end of the caller's own.
    glim::UniqueFd TakeReadEnd() { return std::move(readEnd_); }
    // Closes the writing end once the bytes are in (at once when the
    // reader is gone).
    void Close();

private:
    void Feed();

    glim::UniqueFd readEnd_;
    glim::UniqueFd writeEnd_;
    std::string bytes_;
    std::mutex mutex_;
    std::condition_variable closeAsked_;
    bool close_ = false;
    std::thread thread_; // last: starts once the rest is ready
};

} // namespace glimtest
