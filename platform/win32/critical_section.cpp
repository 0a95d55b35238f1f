// Critical sections: a recursive mutex built inside the caller's structure.

#include <mutex>
#include <new>

#include "win32/win32.h"
#include "win32/win32_sync.h"

namespace {

// The mutex is constructed, used and destroyed in the structure's own storage, so Initialize must
// come before any other call and Delete last, with no thread inside.
static_assert(sizeof(std::recursive_mutex) <= sizeof(CRITICAL_SECTION::storage));
static_assert(alignof(std::recursive_mutex) <= alignof(CRITICAL_SECTION));

std::recursive_mutex& LockOf(CRITICAL_SECTION* section) {
    return *std::launder(reinterpret_cast<std::recursive_mutex*>(section->storage));
}

} // namespace

void InitializeCriticalSection(CRITICAL_SECTION* section) {
    new (section->storage) std::recursive_mutex();
}

// The owning thread may enter again without blocking; each entry needs its own Leave.
void EnterCriticalSection(CRITICAL_SECTION* section) {
    LockOf(section).lock();
}

void LeaveCriticalSection(CRITICAL_SECTION* section) {
    LockOf(section).unlock();
}

void DeleteCriticalSection(CRITICAL_SECTION* section) {
    LockOf(section).~recursive_mutex();
}
