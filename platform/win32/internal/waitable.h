// Kernel objects that WaitForMultipleObjects takes: threads, events and semaphores. One
// process-wide lock guards the state of all of them, so that a wait on several objects sees
// and takes them at one instant; each waiting thread sleeps on its own condition variable,
// listed with every object it waits for.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "kernel_object.h"
#include "win32/win32.h"

namespace win32_internal {

// Guards every Waitable's state and waiter list.
std::mutex& SyncLock();

struct SyncWaiter {
    std::condition_variable wake;
};

class Waitable : public KernelObject {
public:
    DWORD Wait(DWORD milliseconds) override;

    // The functions below run with SyncLock held.
    virtual bool IsSignalledLocked() const = 0;
    // What a satisfied wait takes: an auto-reset event's signal, a semaphore's count.
    virtual void TakeLocked() {}
    // Wakes every thread waiting for this object, after its state has changed.
    void WakeWaitersLocked();
    void AddWaiterLocked(SyncWaiter* waiter);
    void RemoveWaiterLocked(SyncWaiter* waiter);

private:
    std::vector<SyncWaiter*> waiters_;
};

// The waitable object of a handle, or null.
std::shared_ptr<Waitable> FindWaitable(HANDLE handle);

// The handle's object when it is a T, else null.
template <typename T> std::shared_ptr<T> FindSyncObject(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(FindKernelObject(handle));
}

// The wait of WaitForMultipleObjects on objects already looked up (all distinct for
// wait-all): WAIT_OBJECT_0 + index or WAIT_TIMEOUT.
DWORD WaitForWaitables(std::span<Waitable* const> objects, bool waitAll, DWORD milliseconds);

} // namespace win32_internal
