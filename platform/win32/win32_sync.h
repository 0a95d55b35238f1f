// Threads, events, semaphores, critical sections and the waits on them (kernel32), on
// std::thread, one process-wide lock and a condition variable per waiting thread.
//
// Handles of threads, events and semaphores live in the kernel handle table, so
// WaitForSingleObject and CloseHandle take them. Closing a handle never ends or resets the
// object while another handle or a running wait still holds it. Every call here is
// thread-safe; SetEvent and ReleaseSemaphore never block for long, so the audio callback
// may call them. Time-outs run on the monotonic clock of the machine, never on the test
// clock of win32_testing.h.
#pragma once

#include "win32/win32_kernel.h"
#include "win32/win32_types.h"

inline constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;
inline constexpr DWORD ERROR_TOO_MANY_POSTS = 298;

// ---------------------------------------------------------------------------------------
// Threads.

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

// Starts `start(parameter)` at once on a new thread; the handle is signalled when the
// procedure has returned. `threadId` (may be null) gets a process-unique id, never 0. Security
// attributes and the stack size are ignored (Linux threads get the system's default
// stack, larger than Windows' 1 MB). Flags must be 0: CREATE_SUSPENDED is not supported
// (null, ERROR_INVALID_PARAMETER).
HANDLE CreateThread(SECURITY_ATTRIBUTES* attributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD flags, DWORD* threadId);

// ---------------------------------------------------------------------------------------
// Events and semaphores. Names are not supported: a non-null name gives null and
// ERROR_NOT_SUPPORTED, since unnamed objects could not be shared as named ones are.

// A manual-reset event stays signalled until ResetEvent; an auto-reset event lets one
// wait through and is unsignalled again.
HANDLE CreateEventA(SECURITY_ATTRIBUTES* attributes, BOOL manualReset, BOOL initialState,
                    LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Each satisfied wait takes one count. 0 <= initial <= maximum and maximum > 0, else
// ERROR_INVALID_PARAMETER.
HANDLE CreateSemaphoreA(SECURITY_ATTRIBUTES* attributes, LONG initialCount, LONG maximumCount,
                        LPCSTR name);
// Adds `releaseCount` (> 0); FALSE with ERROR_TOO_MANY_POSTS when the count would pass the
// maximum (nothing is added). `previousCount` may be null.
BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount);

// ---------------------------------------------------------------------------------------
// Waits on threads, events and semaphores (a mutex of CreateMutexA only in
// WaitForSingleObject).

// 1 to 64 handles. Wait-any returns WAIT_OBJECT_0 + the lowest index that is signalled
// (taking only that object); wait-all takes every object at one instant, once all are
// signalled, and then returns WAIT_OBJECT_0. WAIT_TIMEOUT after `milliseconds` (INFINITE:
// never, 0: only a look). WAIT_FAILED with ERROR_INVALID_PARAMETER for a count out of range
// or a handle given twice to wait-all, ERROR_INVALID_HANDLE for a handle that is not a
// thread, event or semaphore.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);

// ---------------------------------------------------------------------------------------
// Critical sections: recursive locks of one process. The structure holds the lock itself,
// so it must not be copied or moved between Initialize and Delete.

struct CRITICAL_SECTION {
    alignas(8) unsigned char storage[48];
};

void InitializeCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);
// The section must not be held by any thread.
void DeleteCriticalSection(CRITICAL_SECTION* section);
