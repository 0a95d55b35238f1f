// Semaphores: a count from 0 to a maximum, unnamed.

#include <memory>
#include <mutex>

#include "kernel_object.h"
#include "waitable.h"
#include "win32/win32.h"
#include "win32/win32_sync.h"

namespace {

class SemaphoreObject final : public win32_internal::Waitable {
public:
    SemaphoreObject(LONG count, LONG maximum) : count_(count), maximum_(maximum) {}

    bool IsSignalledLocked() const override { return count_ > 0; }
    void TakeLocked() override { --count_; }

    // False when the count would pass the maximum.
    bool Release(LONG add, LONG* previous) {
        std::lock_guard lock(win32_internal::SyncLock());
        if (add > maximum_ - count_) {
            return false;
        }
        if (previous != nullptr) {
            *previous = count_;
        }
        count_ += add;
        WakeWaitersLocked();
        return true;
    }

private:
    LONG count_;
    const LONG maximum_;
};

} // namespace

HANDLE CreateSemaphoreA(SECURITY_ATTRIBUTES* /*attributes*/, LONG initialCount, LONG maximumCount,
                        LPCSTR name) {
    if (name != nullptr) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return win32_internal::AddKernelHandle(
        std::make_shared<SemaphoreObject>(initialCount, maximumCount));
}

BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount) {
    const auto found = win32_internal::FindSyncObject<SemaphoreObject>(semaphore);
    if (found == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (releaseCount <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!found->Release(releaseCount, previousCount)) {
        SetLastError(ERROR_TOO_MANY_POSTS);
        return FALSE;
    }
    return TRUE;
}
