// The process heap: blocks from the C++ heap, remembered so that HeapFree can refuse a
// pointer it did not hand out.

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <unordered_set>

#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace {

struct Heap {
    std::mutex mutex;
    std::unordered_set<void*> blocks;
    bool failing = false;
};

Heap& TheHeap() {
    static Heap heap;
    return heap;
}

// A handle value that is no address of ours.
const HANDLE kProcessHeap = reinterpret_cast<HANDLE>(std::uintptr_t{0x00150000});

} // namespace

HANDLE GetProcessHeap() {
    return kProcessHeap;
}

LPVOID HeapAlloc(HANDLE heap, DWORD /*flags*/, SIZE_T bytes) {
    if (heap != kProcessHeap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    Heap& state = TheHeap();
    std::lock_guard lock(state.mutex);
    void* block = state.failing ? nullptr : std::calloc(bytes != 0 ? bytes : 1, 1);
    if (block == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    state.blocks.insert(block);
    return block;
}

BOOL HeapFree(HANDLE heap, DWORD /*flags*/, LPVOID block) {
    if (heap != kProcessHeap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (block == nullptr) return TRUE;
    Heap& state = TheHeap();
    std::lock_guard lock(state.mutex);
    if (state.blocks.erase(block) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::free(block);
    return TRUE;
}

void win32_testing::SetHeapAllocFails(bool fails) {
    Heap& state = TheHeap();
    std::lock_guard lock(state.mutex);
    state.failing = fails;
}
