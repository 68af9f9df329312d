// The worker that runs a caller's jobs one behind it: order, errors, and a
// stop that the caller's waits obey while a job is stuck.
#include "base/PipelineWorker.h"

#include "base/Errors.h"
#include "base/StopRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <future>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Far more than a caller's wait may take once a stop is asked for, far
// less than a test's time-out.
constexpr auto kLongWait = 5s;

// A stop asked for for the test's length, as the signal's handler asks.
struct StopAsked {
    StopAsked() { glim::NoteStopRequest(SIGINT); }
    ~StopAsked() { glim::ClearStopRequest(); }
};

TEST(PipelineWorker, RunsEveryJobInOrderAndDrainWaitsForThem)
{
    std::mutex mutex;
    std::vector<int> ran;
    glim::PipelineWorker worker;
    for (int job = 0; job < 20; ++job)
        ASSERT_TRUE(worker.HandOver([&, job] {
            std::this_thread::sleep_for(1ms);
            const std::lock_guard lock(mutex);
            ran.push_back(job);
        }));
    ASSERT_TRUE(worker.Drain());
    const std::lock_guard lock(mutex);
    ASSERT_EQ(ran.size(), 20U);
    for (int job = 0; job < 20; ++job)
        EXPECT_EQ(ran[static_cast<std::size_t>(job)], job);
}

// A write that failed on the worker's thread is the caller's error, at its
// next call, and what came after it is not done.
TEST(PipelineWorker, AJobsErrorComesOutOfTheNextCallAndLaterJobsDoNotRun)
{
    glim::PipelineWorker worker;
    bool laterRan = false;
    ASSERT_TRUE(worker.HandOver([] { throw glim::EWriteError(ENOSPC); }));
    try {
        worker.HandOver([&] { laterRan = true; });
        worker.Drain();
        FAIL() << "the job's error was lost";
    } catch (const glim::EWriteError& error) {
        EXPECT_EQ(error.ErrorNumber(), ENOSPC);
    }
    EXPECT_THROW(worker.Drain(), glim::EWriteError);
    EXPECT_FALSE(laterRan);
}

// A job that does not end (an encoder on one huge picture): a stop frees
// the caller's waits at once, and the worker given up is not waited for;
// the job waiting behind is dropped, never run.
TEST(PipelineWorker, AStopFreesTheCallerWhileAJobIsStuckAndTheWorkerIsNotWaitedFor)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> firstEnded;
    std::promise<void> started;
    bool secondRan = false;
    {
        glim::PipelineWorker worker;
        ASSERT_TRUE(worker.HandOver([&, released] {
            started.set_value();
            released.wait();
            firstEnded.set_value();
        }));
        ASSERT_EQ(started.get_future().wait_for(kLongWait), std::future_status::ready);
        ASSERT_TRUE(worker.HandOver([&] { secondRan = true; }));
        const StopAsked stop;
        const auto asked = std::chrono::steady_clock::now();
        EXPECT_FALSE(worker.HandOver([] {}));
        EXPECT_FALSE(worker.Drain());
        EXPECT_LT(std::chrono::steady_clock::now() - asked, kLongWait);
    }
    release.set_value();
    ASSERT_EQ(firstEnded.get_future().wait_for(kLongWait), std::future_status::ready);
    EXPECT_FALSE(secondRan);
}

} // namespace
