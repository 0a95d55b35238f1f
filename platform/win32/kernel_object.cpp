// The handle table of kernel objects, with WaitForSingleObject and CloseHandle.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "kernel_object.h"
#include "win32/win32.h"

namespace {

// Keeps a numbered table of shared kernel objects, so that one thread can wait on an object while
// another closes its handle. AddKernelHandle enters an object, WaitForSingleObject waits on a
// reference of its own, and CloseHandle takes the entry out. tableMutex guards the table and the
// counter, and is not held during a wait.
constexpr std::uintptr_t kFirstHandle = 0x40000;
constexpr std::uintptr_t kHandleStep = 4;

std::mutex tableMutex;
std::map<HANDLE, std::shared_ptr<win32_internal::KernelObject>> table;
std::uintptr_t nextHandle = kFirstHandle;

} // namespace

namespace win32_internal {

HANDLE AddKernelHandle(std::shared_ptr<KernelObject> object) {
    std::lock_guard lock(tableMutex);
    const auto handle = reinterpret_cast<HANDLE>(nextHandle);
    // The counter only moves forward (0x40000, 0x40004, ...), so a closed handle fails the lookup
    // instead of naming a newer object.
    nextHandle += kHandleStep;
    table.emplace(handle, std::move(object));
    return handle;
}

std::shared_ptr<KernelObject> FindKernelObject(HANDLE handle) {
    std::lock_guard lock(tableMutex);
    const auto found = table.find(handle);
    return found != table.end() ? found->second : nullptr;
}

} // namespace win32_internal

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
    const std::shared_ptr<win32_internal::KernelObject> found =
        win32_internal::FindKernelObject(object);
    if (found == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return found->Wait(milliseconds);
}

BOOL CloseHandle(HANDLE object) {
    std::shared_ptr<win32_internal::KernelObject> closing;
    {
        std::lock_guard lock(tableMutex);
        const auto found = table.find(object);
        if (found == table.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // Moved out first because a destructor run under the lock would deadlock if it closed
        // another handle.
        closing = std::move(found->second);
        table.erase(found);
    }
    // The object goes (outside the lock) when this was its last handle.
    return TRUE;
}
