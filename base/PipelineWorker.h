// Jobs run in order on a thread of their own, one waiting beside the one
// running, so that the caller makes the next while the last is worked on.
// A stop (StopRequest) is obeyed at once by the caller's waits, and a
// worker given up is not waited for: a job already running ends on its own
// thread, so whatever it uses must be its own (shared_ptr, a descriptor of
// its own). Made for an encoder whose one call on a large picture takes
// seconds and cannot be interrupted.
#pragma once

#include <functional>
#include <memory>

namespace glim {

class PipelineWorker {
public:
    using Job = std::function<void()>;

    PipelineWorker();
    // Gives the worker up unless it was drained: jobs not started are
    // dropped, a job running ends on its own.
    ~PipelineWorker();
    PipelineWorker(const PipelineWorker&) = delete;
    PipelineWorker& operator=(const PipelineWorker&) = delete;

    // Hands a job over, once the one waiting before it has started. False,
    // the job dropped, when a stop is asked for first. A job that threw
    // makes every later call throw the same; the jobs after it do not run.
    bool HandOver(Job job);
    // Waits until every job handed over has run. False when a stop is asked
    // for first.
    bool Drain();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

} // namespace glim
