// The waits on threads, events and semaphores: WaitForMultipleObjects, and the Wait that
// WaitForSingleObject reaches through the handle table.

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <span>

#include "waitable.h"
#include "win32/win32.h"
#include "win32/win32_sync.h"

namespace win32_internal {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Reads the state and takes nothing, so a false answer leaves every object as it was. SyncLock
// must be held, or an object could change between this check and the taking that follows it in
// TakeReady.
bool AllSignalled(std::span<Waitable* const> objects) {
    return std::all_of(objects.begin(), objects.end(),
                       [](const Waitable* object) { return object->IsSignalledLocked(); });
}

// The index that a wait takes now, if any (SyncLock held).
std::optional<DWORD> TakeReady(std::span<Waitable* const> objects, bool waitAll) {
    if (waitAll) {
        if (!AllSignalled(objects)) {
            return std::nullopt;
        }
        // Taking starts only after the whole set was found signalled, under the same lock, so a
        // wait-all takes every object or none. It then reports index 0, which becomes plain
        // WAIT_OBJECT_0.
        for (Waitable* object : objects) {
            object->TakeLocked();
        }
        return 0;
    }
    // The lowest signalled index wins and only that object is taken: with objects 1 and 2
    // signalled, 1 is returned and 2 stays signalled for a later wait.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]->IsSignalledLocked()) {
            objects[i]->TakeLocked();
            return static_cast<DWORD>(i);
        }
    }
    return std::nullopt;
}

} // namespace

// One mutex serves all the objects, which is what lets a wait-all check and take several of them
// as a single step.
std::mutex& SyncLock() {
    static std::mutex lock;
    return lock;
}

// SyncLock must be held. Every listed waiter is woken, not just one; each runs TakeReady again,
// and those that find nothing left go back to sleep.
void Waitable::WakeWaitersLocked() {
    for (SyncWaiter* waiter : waiters_) {
        waiter->wake.notify_one();
    }
}

void Waitable::AddWaiterLocked(SyncWaiter* waiter) {
    waiters_.push_back(waiter);
}

// Removes one entry, not every match: a wait-any given the same object twice lists its waiter
// twice and removes it twice.
void Waitable::RemoveWaiterLocked(SyncWaiter* waiter) {
    const auto found = std::find(waiters_.begin(), waiters_.end(), waiter);
    if (found != waiters_.end()) {
        waiters_.erase(found);
    }
}

DWORD Waitable::Wait(DWORD milliseconds) {
    Waitable* self = this;
    return WaitForWaitables(std::span<Waitable* const>(&self, 1), false, milliseconds);
}

std::shared_ptr<Waitable> FindWaitable(HANDLE handle) {
    return FindSyncObject<Waitable>(handle);
}

DWORD WaitForWaitables(std::span<Waitable* const> objects, bool waitAll, DWORD milliseconds) {
    const bool forever = milliseconds == INFINITE;
    // Fixed once, before the lock is taken, so neither lock contention nor early wake-ups lengthen
    // the time-out.
    const SteadyClock::time_point deadline =
        SteadyClock::now() + std::chrono::milliseconds(forever ? 0 : milliseconds);

    std::unique_lock lock(SyncLock());
    SyncWaiter waiter;
    bool listed = false;
    const auto unlist = [&] {
        if (listed) {
            for (Waitable* object : objects) {
                object->RemoveWaiterLocked(&waiter);
            }
        }
    };
    for (;;) {
        // Tested before the deadline, so a wait of 0 milliseconds still takes an object that is
        // already signalled.
        if (const std::optional<DWORD> taken = TakeReady(objects, waitAll)) {
            // The waiter lives on this stack frame, so it must leave every list before the return,
            // while the lock is still held.
            unlist();
            return WAIT_OBJECT_0 + *taken;
        }
        if (!forever && SteadyClock::now() >= deadline) {
            unlist();
            return WAIT_TIMEOUT;
        }
        // Listing happens once, and only when the thread is about to sleep. The lock is held from
        // the failed check until the wait releases it, so no change made under the lock can slip
        // in between.
        if (!listed) {
            for (Waitable* object : objects) {
                object->AddWaiterLocked(&waiter);
            }
            listed = true;
        }
        if (forever) {
            waiter.wake.wait(lock);
        } else {
            waiter.wake.wait_until(lock, deadline);
        }
    }
}

} // namespace win32_internal

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // The references keep every object alive through the wait, whatever handles are
    // closed meanwhile.
    std::array<std::shared_ptr<win32_internal::Waitable>, MAXIMUM_WAIT_OBJECTS> held;
    std::array<win32_internal::Waitable*, MAXIMUM_WAIT_OBJECTS> objects{};
    // Every handle is resolved before any waiting, so one bad handle fails the call even if an
    // earlier object is signalled.
    for (DWORD i = 0; i < count; ++i) {
        held[i] = win32_internal::FindWaitable(handles[i]);
        if (held[i] == nullptr) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects[i] = held[i].get();
        // Wait-all would take one object twice.
        if (waitAll &&
            std::find(objects.begin(), objects.begin() + i, objects[i]) != objects.begin() + i) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return WAIT_FAILED;
        }
    }
    return win32_internal::WaitForWaitables(
        std::span<win32_internal::Waitable* const>(objects.data(), count), waitAll != FALSE,
        milliseconds);
}
