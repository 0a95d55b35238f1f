// VirtualAlloc and VirtualFree on anonymous mappings: whole pages, zeroed by the kernel.
// The blocks handed out are remembered so that VirtualFree can check what it is given.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>

#include <sys/mman.h>
#include <unistd.h>

#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace {

std::size_t PageSize() {
    static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

// Base address -> length in bytes of every live block.
class BlockTable {
public:
    void Add(std::uintptr_t base, std::size_t length) {
        std::lock_guard lock(mutex_);
        blocks_[base] = length;
    }

    // Removes and returns the length of the block starting exactly at `base`, 0 if none.
    std::size_t Take(std::uintptr_t base) {
        std::lock_guard lock(mutex_);
        auto found = blocks_.find(base);
        if (found == blocks_.end()) {
            return 0;
        }
        const std::size_t length = found->second;
        blocks_.erase(found);
        return length;
    }

    // Runs `action(base, length)` under the lock on the block holding `address`; false
    // when no block holds it.
    template <typename Action> bool WithBlockHolding(std::uintptr_t address, Action action) {
        std::lock_guard lock(mutex_);
        auto after = blocks_.upper_bound(address);
        if (after == blocks_.begin()) {
            return false;
        }
        auto block = std::prev(after);
        if (address - block->first >= block->second) {
            return false;
        }
        return action(block->first, block->second);
    }

private:
    std::mutex mutex_;
    std::map<std::uintptr_t, std::size_t> blocks_;
};

BlockTable blocks;
std::atomic<bool> allocationsFail{false};

bool ProtectionFor(DWORD protect, int* prot) {
    switch (protect) {
    case PAGE_NOACCESS:
        *prot = PROT_NONE;
        return true;
    case PAGE_READONLY:
        *prot = PROT_READ;
        return true;
    case PAGE_READWRITE:
        *prot = PROT_READ | PROT_WRITE;
        return true;
    default:
        return false;
    }
}

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

} // namespace

LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect) {
    int prot = 0;
    const bool typeValid =
        allocationType != 0 && (allocationType & ~(MEM_COMMIT | MEM_RESERVE)) == 0;
    if (address != nullptr || size == 0 || !typeValid || !ProtectionFor(protect, &prot)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::size_t page = PageSize();
    if (size > SIZE_MAX - (page - 1) || allocationsFail.load()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    const std::size_t length = (size + page - 1) / page * page;
    void* block = mmap(nullptr, length, prot, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    blocks.Add(reinterpret_cast<std::uintptr_t>(block), length);
    return block;
}

BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType) {
    const auto where = reinterpret_cast<std::uintptr_t>(address);
    if (address == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    if (freeType == MEM_RELEASE) {
        // Only a whole block, named by the base VirtualAlloc returned.
        if (size != 0) {
            return Fail(ERROR_INVALID_PARAMETER);
        }
        const std::size_t length = blocks.Take(where);
        if (length == 0) {
            return Fail(ERROR_INVALID_PARAMETER);
        }
        munmap(address, length);
        return TRUE;
    }
    if (freeType == MEM_DECOMMIT) {
        // Every page touching [address, address + size) inside one block; size 0 means from
        // address to the end of the block. The pages stay mapped and read as zeros after.
        const std::size_t page = PageSize();
        const bool done =
            blocks.WithBlockHolding(where, [&](std::uintptr_t base, std::size_t length) {
                const std::uintptr_t end = base + length;
                const std::uintptr_t first = where / page * page;
                std::uintptr_t last = end;
                if (size != 0) {
                    if (size > end - where) {
                        return false;
                    }
                    last = (where + size + page - 1) / page * page;
                }
                return madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) == 0;
            });
        return done ? TRUE : Fail(ERROR_INVALID_PARAMETER);
    }
    return Fail(ERROR_INVALID_PARAMETER);
}

void win32_testing::SetVirtualAllocFails(bool fails) {
    allocationsFail.store(fails);
}
