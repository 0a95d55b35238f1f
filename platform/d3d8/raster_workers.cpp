// The raster threads: one job at a time, its parts handed out under a mutex.

#include "raster_workers.h"

#include <unistd.h>

namespace d3d8_internal {

RasterWorkers::RasterWorkers(int threads) : threads_(threads < 1 ? 1 : threads) {}

RasterWorkers::~RasterWorkers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (startedIn_ != 0 && startedIn_ != getpid()) {
        // Forked: the threads belong to the parent process; only their objects are here.
        for (std::thread& worker : workers_)
            worker.detach();
        return;
    }
    for (std::thread& worker : workers_)
        worker.join();
}

void RasterWorkers::TakeParts() {
    std::unique_lock lock(mutex_);
    while (part_ != nullptr && nextPart_ < parts_) {
        const int index = nextPart_++;
        const std::function<void(int)>& part = *part_;
        lock.unlock();
        part(index);
        lock.lock();
        if (--partsLeft_ == 0) done_.notify_all();
    }
}

void RasterWorkers::Work() {
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
        }
        TakeParts();
    }
}

void RasterWorkers::Run(int parts, const std::function<void(int)>& part) {
    if (parts <= 0) return;
    const bool forked = startedIn_ != 0 && startedIn_ != getpid();
    if (threads_ == 1 || parts == 1 || forked) {
        for (int i = 0; i < parts; ++i)
            part(i);
        return;
    }
    if (workers_.empty()) {
        startedIn_ = getpid();
        workers_.reserve(std::size_t(threads_ - 1));
        for (int i = 1; i < threads_; ++i)
            workers_.emplace_back([this] { Work(); });
    }
    {
        std::lock_guard lock(mutex_);
        part_ = &part;
        parts_ = parts;
        nextPart_ = 0;
        partsLeft_ = parts;
        ++generation_;
    }
    wake_.notify_all();
    TakeParts();
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return partsLeft_ == 0; });
    part_ = nullptr;
}

} // namespace d3d8_internal
