// The raster threads of a device: a fixed group of worker threads that, with the calling
// thread, work on one job at a time. A job is a function that takes one piece of work and
// does it, answering whether it found one; it is called with the number of the thread
// (0 the caller, 1 ... Threads() - 1 the workers), so that it can keep a thread on the
// same pieces (their pixels stay in that core's cache). The job decides what the pieces
// are and hands each to exactly one thread. The job may grow while it runs: the caller opens it,
// tells the workers when there is more (Kick), and closes it, working along until nothing is left.
// Close returns when every worker has left the job, so whatever the job wrote is then visible to
// the caller.
//
// A worker without work spins for a few microseconds (the next piece usually comes within
// them while the caller is still adding work) and then sleeps until the next kick.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace d3d8_internal {

class RasterWorkers {
public:
    // `threads` counts the caller: 1 runs every job on the calling thread.
    explicit RasterWorkers(int threads);
    ~RasterWorkers();
    RasterWorkers(const RasterWorkers&) = delete;
    RasterWorkers& operator=(const RasterWorkers&) = delete;

    int Threads() const { return threads_; }
    // Whether Open hands work to other threads: more than one thread, and not in a process
    // forked after they started (the threads stayed in the parent).
    bool Parallel() const;

    // Makes `take` the job: the workers call it until it finds nothing, and again after
    // each Kick. `take` must stay callable until Close returns. The workers start with the
    // first job.
    void Open(const std::function<bool(int)>& take);
    // More work for the open job.
    void Kick();
    // No more work comes: the caller calls `take` until it finds nothing, then waits until
    // every worker has left the job. Also when nothing is open (then it does nothing).
    void Close();

    // Runs part(0) ... part(parts - 1), each once, on the workers and the calling thread.
    void Run(int parts, const std::function<void(int)>& part);

private:
    void Work(int thread);
    bool Forked() const;

    const int threads_;
    std::vector<std::thread> workers_;
    int startedIn_ = 0; // the process id the workers were started in

    std::mutex mutex_;
    std::condition_variable wake_; // a job, more work, or the end
    std::condition_variable idle_; // the last worker left the job
    bool stopping_ = false;
    bool open_ = false;        // a job is open; workers may join it
    std::atomic<int> busy_{0}; // workers in the job; changed under mutex_
    int sleepers_ = 0;         // workers waiting on wake_
    const std::function<bool(int)>* take_ = nullptr;
    // Polled by spinning threads: on a cache line apart from the mutex and the counts.
    alignas(64) std::atomic<std::uint64_t> kicks_{0}; // counts Open and Kick; under mutex_
    std::atomic<bool> closing_{false};                // Close has begun
};

} // namespace d3d8_internal
