// The raster threads of a device: a fixed group of worker threads that, with the calling
// thread, run the parts of one job at a time. Each part is taken by exactly one thread;
// Run returns when every part is done, so whatever the parts wrote is then visible to the
// caller.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace d3d8_internal {

class RasterWorkers {
public:
    // `threads` counts the caller: 1 runs every part on the calling thread.
    explicit RasterWorkers(int threads);
    ~RasterWorkers();
    RasterWorkers(const RasterWorkers&) = delete;
    RasterWorkers& operator=(const RasterWorkers&) = delete;

    int Threads() const { return threads_; }
    // Runs part(0) ... part(parts - 1), each once, on the workers and the calling thread.
    // The workers start with the first job. In a process forked after they started they do
    // not exist: there the caller runs every part itself.
    void Run(int parts, const std::function<void(int)>& part);

private:
    void Work();
    // Takes parts of the current job until none is left.
    void TakeParts();

    const int threads_;
    std::vector<std::thread> workers_;
    int startedIn_ = 0; // the process id the workers were started in

    std::mutex mutex_;
    std::condition_variable wake_; // a job came, or the end
    std::condition_variable done_; // the job's parts are all done
    bool stopping_ = false;
    std::uint64_t generation_ = 0; // counts jobs
    const std::function<void(int)>* part_ = nullptr;
    int parts_ = 0;
    int nextPart_ = 0;
    int partsLeft_ = 0;
};

} // namespace d3d8_internal
