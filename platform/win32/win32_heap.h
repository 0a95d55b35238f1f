// The process heap (HeapAlloc) and local memory handles (LocalAlloc). Local memory is what
// Susie plug-ins hand their pictures back in: the LocalXxx calls have C linkage and the
// programs export them, so plug-ins loaded at run time call these very functions.
#pragma once

#include "win32/win32_types.h"

using HLOCAL = HANDLE;

inline constexpr DWORD HEAP_ZERO_MEMORY = 0x08;
inline constexpr DWORD ERROR_NOT_LOCKED = 158;

// The one heap there is; HeapAlloc and HeapFree take no other.
HANDLE GetProcessHeap();
// Null (ERROR_NOT_ENOUGH_MEMORY) when the block cannot be had; ERROR_INVALID_HANDLE for a
// heap other than the process heap. Blocks are always zeroed.
LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes);
// FALSE (ERROR_INVALID_PARAMETER) for a block HeapAlloc did not hand out; a null block is
// a no-op that succeeds.
BOOL HeapFree(HANDLE heap, DWORD flags, LPVOID block);

inline constexpr UINT LMEM_FIXED = 0x0000;
inline constexpr UINT LMEM_MOVEABLE = 0x0002;
inline constexpr UINT LMEM_ZEROINIT = 0x0040;
inline constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;
inline constexpr UINT LHND = LMEM_MOVEABLE | LMEM_ZEROINIT;

extern "C" {
// A block of `bytes` (always zeroed). LMEM_FIXED: the handle is the block's address;
// LMEM_MOVEABLE: a handle that LocalLock turns into the address (the block never moves).
// Other flag bits are ignored. Null (ERROR_NOT_ENOUGH_MEMORY) when it cannot be had.
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
// The block's address; null (ERROR_INVALID_HANDLE) for a handle LocalAlloc did not hand
// out. Moveable blocks count their locks.
LPVOID LocalLock(HLOCAL handle);
// Nonzero while a moveable block stays locked; FALSE with ERROR_SUCCESS when its last lock
// went, with ERROR_NOT_LOCKED when it was not locked or is fixed, with ERROR_INVALID_HANDLE
// for an unknown handle.
BOOL LocalUnlock(HLOCAL handle);
// Null when freed (and for a null handle); the handle itself with ERROR_INVALID_HANDLE when
// it is unknown.
HLOCAL LocalFree(HLOCAL handle);
// The size asked for; 0 (ERROR_INVALID_HANDLE) for an unknown handle.
SIZE_T LocalSize(HLOCAL handle);
}
