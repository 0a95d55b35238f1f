// The signal that wakes MCI's watcher thread: given from the mixer's thread when a play runs
// out, and by the thread's owner when it should end.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace winmm_internal {

class Wakeup {
public:
    // Safe on the mixer's thread: it only takes this object's own lock.
    void Signal() {
        {
            std::lock_guard lock(lock_);
            signalled_ = true;
        }
        changed_.notify_one();
    }
    void Stop() {
        {
            std::lock_guard lock(lock_);
            stopped_ = true;
        }
        changed_.notify_one();
    }
    // Waits for a signal (taking it), the time-out (none: no limit) or Stop; false once
    // stopped.
    bool Wait(std::optional<std::chrono::milliseconds> timeout) {
        std::unique_lock lock(lock_);
        const auto woken = [this] { return signalled_ || stopped_; };
        if (timeout) {
            changed_.wait_for(lock, *timeout, woken);
        } else {
            changed_.wait(lock, woken);
        }
        signalled_ = false;
        return !stopped_;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool signalled_ = false;
    bool stopped_ = false;
};

} // namespace winmm_internal
