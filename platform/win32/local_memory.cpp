// Local memory handles. A fixed block's handle is its address; a moveable block's handle is
// the address of its record, which no block ever has. Every live handle is in one table, so
// a handle from elsewhere (a plug-in's own pointer, a freed block) is refused, not followed.

#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace {

// Serves local memory from zeroed C heap blocks, each owned by one entry of a process-wide table.
// LocalAlloc enters a block under its handle, LocalLock turns the handle into the byte address,
// LocalUnlock counts back down, and LocalFree removes the entry. Lookups and changes happen under
// the table's mutex. Locks are counted for moveable blocks only.
struct LocalBlock {
    void* bytes = nullptr; // calloc'd, at least one byte
    SIZE_T size = 0;
    bool moveable = false;
    int locks = 0;

    ~LocalBlock() { std::free(bytes); }
};

struct LocalTable {
    std::mutex mutex;
    std::unordered_map<HLOCAL, std::unique_ptr<LocalBlock>> blocks;
    bool failing = false;

    // The caller must hold the mutex and keep it while using the result, since a LocalFree
    // elsewhere would delete the block.
    LocalBlock* Find(HLOCAL handle) {
        const auto found = blocks.find(handle);
        return found != blocks.end() ? found->second.get() : nullptr;
    }
};

LocalTable& Table() {
    static LocalTable table;
    return table;
}

} // namespace

extern "C" HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
    LocalTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto block = std::make_unique<LocalBlock>();
    // calloc may return null for zero bytes, which would read as out of memory, so one byte is
    // requested; LocalSize still reports 0.
    block->bytes = table.failing ? nullptr : std::calloc(bytes != 0 ? bytes : 1, 1);
    if (block->bytes == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    block->size = bytes;
    block->moveable = (flags & LMEM_MOVEABLE) != 0;
    // Taken before the move below, which leaves `block` null.
    const HLOCAL handle = block->moveable ? static_cast<HLOCAL>(block.get()) : block->bytes;
    table.blocks.emplace(handle, std::move(block));
    return handle;
}

extern "C" LPVOID LocalLock(HLOCAL handle) {
    LocalTable& table = Table();
    std::lock_guard lock(table.mutex);
    LocalBlock* block = table.Find(handle);
    if (block == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (block->moveable) ++block->locks;
    return block->bytes;
}

extern "C" BOOL LocalUnlock(HLOCAL handle) {
    LocalTable& table = Table();
    std::lock_guard lock(table.mutex);
    LocalBlock* block = table.Find(handle);
    if (block == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!block->moveable || block->locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    // The last unlock also returns FALSE, so callers must read the error code. With two locks:
    // TRUE, then FALSE with ERROR_SUCCESS, then FALSE with ERROR_NOT_LOCKED.
    if (--block->locks == 0) {
        SetLastError(ERROR_SUCCESS);
        return FALSE;
    }
    return TRUE;
}

extern "C" HLOCAL LocalFree(HLOCAL handle) {
    if (handle == nullptr) return nullptr;
    // Declared before the lock and so destroyed after it: the bytes are freed with the mutex
    // released.
    std::unique_ptr<LocalBlock> freed;
    LocalTable& table = Table();
    std::lock_guard lock(table.mutex);
    const auto found = table.blocks.find(handle);
    if (found == table.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return handle;
    }
    freed = std::move(found->second);
    table.blocks.erase(found);
    return nullptr;
}

// 0 is also the result for an empty block; only a bad handle sets the error.
extern "C" SIZE_T LocalSize(HLOCAL handle) {
    LocalTable& table = Table();
    std::lock_guard lock(table.mutex);
    const LocalBlock* block = table.Find(handle);
    if (block == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return block->size;
}

void win32_testing::SetLocalAllocFails(bool fails) {
    LocalTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.failing = fails;
}

int win32_testing::LiveLocalBlocks() {
    LocalTable& table = Table();
    std::lock_guard lock(table.mutex);
    return static_cast<int>(table.blocks.size());
}
