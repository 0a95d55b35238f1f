// Events: manual-reset and auto-reset, unnamed.

#include <memory>
#include <mutex>

#include "kernel_object.h"
#include "waitable.h"
#include "win32/win32.h"
#include "win32/win32_sync.h"

namespace {

// Holds an event's signalled state, which the exported calls change through the handle and the
// wait code reads and consumes through the Waitable overrides. State changes happen under the
// common SyncLock; methods ending in Locked expect the caller to hold it already.
class EventObject final : public win32_internal::Waitable {
public:
    EventObject(bool manualReset, bool signalled)
        : manualReset_(manualReset), signalled_(signalled) {}

    bool IsSignalledLocked() const override { return signalled_; }
    // A satisfied wait clears an auto-reset event, so one SetEvent lets one wait through; a
    // manual-reset event stays signalled until ResetEvent.
    void TakeLocked() override {
        if (!manualReset_) {
            signalled_ = false;
        }
    }

    void Set() {
        std::lock_guard lock(win32_internal::SyncLock());
        // Set before the wake and under the same lock, so woken threads find the event signalled.
        signalled_ = true;
        WakeWaitersLocked();
    }

    void Reset() {
        std::lock_guard lock(win32_internal::SyncLock());
        signalled_ = false;
    }

private:
    const bool manualReset_;
    bool signalled_;
};

} // namespace

HANDLE CreateEventA(SECURITY_ATTRIBUTES* /*attributes*/, BOOL manualReset, BOOL initialState,
                    LPCSTR name) {
    if (name != nullptr) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    return win32_internal::AddKernelHandle(
        std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE event) {
    const auto found = win32_internal::FindSyncObject<EventObject>(event);
    if (found == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    found->Set();
    return TRUE;
}

BOOL ResetEvent(HANDLE event) {
    const auto found = win32_internal::FindSyncObject<EventObject>(event);
    if (found == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    found->Reset();
    return TRUE;
}
