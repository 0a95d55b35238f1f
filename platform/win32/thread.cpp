// Threads: CreateThread on std::thread; the handle is signalled when the procedure returns.

#include <atomic>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include <SDL.h>

#include "kernel_object.h"
#include "waitable.h"
#include "win32/win32.h"
#include "win32/win32_sync.h"
#include "win32/win32_testing.h"

namespace {

std::atomic<DWORD> nextThreadId{0x100};
std::atomic<bool> createThreadFails{false};

class ThreadObject final : public win32_internal::Waitable {
public:
    ThreadObject() = default;
    ThreadObject(const ThreadObject&) = delete;
    ThreadObject& operator=(const ThreadObject&) = delete;
    // The procedure has returned by now (the thread holds a reference until then), so the
    // join is short. The last reference may go on the thread itself, which cannot join.
    ~ThreadObject() override {
        if (thread_.joinable()) {
            if (thread_.get_id() == std::this_thread::get_id()) {
                thread_.detach();
            } else {
                thread_.join();
            }
        }
    }

    bool IsSignalledLocked() const override { return finished_; }

    void Start(std::shared_ptr<ThreadObject> self, LPTHREAD_START_ROUTINE start, LPVOID parameter) {
        thread_ = std::thread([self = std::move(self), start, parameter]() mutable {
            start(parameter);
            // SDL keeps per-thread data (its error text) for threads it did not make, and
            // frees it only when asked on that thread.
            SDL_TLSCleanup();
            std::lock_guard lock(win32_internal::SyncLock());
            self->finished_ = true;
            self->WakeWaitersLocked();
        });
    }

private:
    std::thread thread_;
    bool finished_ = false;
};

} // namespace

HANDLE CreateThread(SECURITY_ATTRIBUTES* /*attributes*/, SIZE_T /*stackSize*/,
                    LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags, DWORD* threadId) {
    if (start == nullptr || flags != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (createThreadFails) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto object = std::make_shared<ThreadObject>();
    try {
        object->Start(object, start, parameter);
    } catch (const std::system_error&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (threadId != nullptr) {
        *threadId = nextThreadId.fetch_add(1, std::memory_order_relaxed);
    }
    return win32_internal::AddKernelHandle(std::move(object));
}

void win32_testing::SetCreateThreadFails(bool fails) {
    createThreadFails = fails;
}
