/*
 * Runs handed-over jobs one at a time on a detached thread, with at most one job waiting behind
 * the running one. The caller and the thread share Shared under one mutex and condition variable.
 * HandOver waits for the waiting slot to empty, and Drain waits for both the slot and the thread
 * to be idle. Both return false if a stop is asked for meanwhile. The first job's exception is
 * kept, ends the thread, and is rethrown by the next HandOver or Drain.
 */
#include "base/PipelineWorker.h"

#include "base/StopRequest.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace glim {

namespace {

// How often a caller's wait looks for a stop: well within the second a
// stop must take.
constexpr std::chrono::milliseconds kStopLook{50};

} // namespace

struct PipelineWorker::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<Job> waiting;
    bool running = false;
    // Set by the destructor, which ends the thread at its next wake.
    bool givenUp = false;
    std::exception_ptr failure;

    // The worker's loop; it holds this state as long as it runs.
    static void Serve(const std::shared_ptr<Shared>& shared);
    // Waits until ready() holds; false when a stop is asked for first.
    template <typename Ready> bool WaitFor(std::unique_lock<std::mutex>& lock, Ready ready);
    void ThrowFailure() const
    {
        if (failure)
            std::rethrow_exception(failure);
    }
};

void PipelineWorker::Shared::Serve(const std::shared_ptr<Shared>& shared)
{
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->changed.wait(lock, [&] { return shared->givenUp || shared->waiting.has_value(); });
        // After a failure the loop ends, so a job still waiting never runs.
        if (shared->givenUp || shared->failure)
            return;
        Job job = std::move(*shared->waiting);
        shared->waiting.reset();
        shared->running = true;
        shared->changed.notify_all();
        lock.unlock();
        std::exception_ptr thrown;
        try {
            job();
        } catch (...) {
            thrown = std::current_exception();
        }
        job = nullptr; // what the job holds goes before the next waits
        lock.lock();
        shared->running = false;
        if (thrown && !shared->failure)
            shared->failure = thrown;
        shared->changed.notify_all();
    }
}

template <typename Ready> bool PipelineWorker::Shared::WaitFor(std::unique_lock<std::mutex>& lock, Ready ready)
{
    // Wakes at least every kStopLook, so a stop is noticed within 50 ms even without a notify. A
    // stored failure counts as ready, so the caller gets it rethrown instead of waiting forever
    // for a thread that has stopped.
    while (!changed.wait_for(lock, kStopLook, [&] { return failure || ready(); }))
        if (StopRequestSignal() != 0)
            return false;
    return true;
}

PipelineWorker::PipelineWorker() : shared_(std::make_shared<Shared>())
{
    // The thread holds its own shared_ptr, so Shared outlives the worker while a job is still
    // running.
    std::thread([shared = shared_] { Shared::Serve(shared); }).detach();
}

PipelineWorker::~PipelineWorker()
{
    const std::lock_guard lock(shared_->mutex);
    // There is no join: a running job finishes on its own, while the waiting one is dropped and
    // never runs.
    shared_->givenUp = true;
    shared_->waiting.reset();
    shared_->changed.notify_all();
}

bool PipelineWorker::HandOver(Job job)
{
    std::unique_lock lock(shared_->mutex);
    if (!shared_->WaitFor(lock, [&] { return !shared_->waiting.has_value(); }))
        return false;
    shared_->ThrowFailure();
    shared_->waiting = std::move(job);
    shared_->changed.notify_all();
    return true;
}

bool PipelineWorker::Drain()
{
    std::unique_lock lock(shared_->mutex);
    if (!shared_->WaitFor(lock, [&] { return !shared_->waiting.has_value() && !shared_->running; }))
        return false;
    shared_->ThrowFailure();
    return true;
}

} // namespace glim
