// The raster threads: one open job at a time, pieces taken by whichever thread is free.

#include "raster_workers.h"

#include <chrono>

#include <unistd.h>

namespace d3d8_internal {
namespace {

// How long a thread without work polls before it sleeps: about the time the caller takes
// to queue the next batch of draws, far below a frame.
constexpr auto kSpinTime = std::chrono::microseconds(40);

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// Polls `ready` until it holds or the spin time is over; whether it held.
template <typename Ready> bool SpinUntil(Ready ready) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        for (int i = 0; i < 32; ++i) {
            if (ready()) return true;
            Pause();
        }
        if (std::chrono::steady_clock::now() - start > kSpinTime) return ready();
    }
}

} // namespace

RasterWorkers::RasterWorkers(int threads) : threads_(threads < 1 ? 1 : threads) {}

RasterWorkers::~RasterWorkers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (Forked()) {
        // The threads belong to the parent process; only their objects are here.
        for (std::thread& worker : workers_)
            worker.detach();
        return;
    }
    for (std::thread& worker : workers_)
        worker.join();
}

bool RasterWorkers::Forked() const {
    return startedIn_ != 0 && startedIn_ != getpid();
}

bool RasterWorkers::Parallel() const {
    return threads_ > 1 && !Forked();
}

void RasterWorkers::Work(int thread) {
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        while (!stopping_ && !(open_ && kicks_.load(std::memory_order_relaxed) != seen)) {
            ++sleepers_;
            wake_.wait(lock);
            --sleepers_;
        }
        if (stopping_) return;
        seen = kicks_.load(std::memory_order_relaxed);
        const std::function<bool(int)>& take = *take_;
        ++busy_;
        lock.unlock();
        for (;;) {
            // Once the close is seen, what `take` finds next is all there is.
            const bool closed = closing_.load(std::memory_order_acquire);
            while (take(thread)) {
            }
            if (closed) break;
            if (!SpinUntil([&] { return kicks_.load(std::memory_order_acquire) != seen; })) break;
            seen = kicks_.load(std::memory_order_acquire);
        }
        lock.lock();
        if (--busy_ == 0 && closing_.load(std::memory_order_relaxed)) idle_.notify_all();
    }
}

void RasterWorkers::Open(const std::function<bool(int)>& take) {
    if (Parallel() && workers_.empty()) {
        startedIn_ = getpid();
        workers_.reserve(std::size_t(threads_ - 1));
        for (int i = 1; i < threads_; ++i)
            workers_.emplace_back([this, i] { Work(i); });
    }
    std::lock_guard lock(mutex_);
    take_ = &take;
    open_ = true;
    kicks_.fetch_add(1, std::memory_order_release);
    if (sleepers_ > 0) wake_.notify_all();
}

void RasterWorkers::Kick() {
    if (!Parallel()) return;
    std::lock_guard lock(mutex_);
    if (!open_) return;
    kicks_.fetch_add(1, std::memory_order_release);
    if (sleepers_ > 0) wake_.notify_all();
}

void RasterWorkers::Close() {
    const std::function<bool(int)>* take = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (!open_) return;
        take = take_;
        closing_.store(true, std::memory_order_release);
        kicks_.fetch_add(1, std::memory_order_release);
        if (sleepers_ > 0) wake_.notify_all();
    }
    while ((*take)(0)) {
    }
    std::unique_lock lock(mutex_);
    // In a process forked while the job was open, the workers it counts stayed behind.
    if (Forked()) busy_ = 0;
    if (busy_ > 0) {
        // The last pieces are in hand: they end within a spin, mostly.
        lock.unlock();
        SpinUntil([&] { return busy_.load(std::memory_order_relaxed) == 0; });
        lock.lock();
        idle_.wait(lock, [&] { return busy_ == 0; });
    }
    open_ = false;
    take_ = nullptr;
    closing_.store(false, std::memory_order_relaxed);
}

void RasterWorkers::Run(int parts, const std::function<void(int)>& part) {
    if (parts <= 0) return;
    std::atomic<int> next{0};
    const std::function<bool(int)> take = [&](int) {
        const int index = next.fetch_add(1, std::memory_order_relaxed);
        if (index >= parts) return false;
        part(index);
        return true;
    };
    if (!Parallel() || parts == 1) {
        while (take(0)) {
        }
        return;
    }
    Open(take);
    Close();
}

} // namespace d3d8_internal
