// Kernel objects behind HANDLE values: what WaitForSingleObject and CloseHandle work on
// (inside the Win32 layer; mutexes now, threads and events can join).
#pragma once

#include <memory>

#include "win32/win32.h"

namespace win32_internal {

class KernelObject {
public:
    virtual ~KernelObject() = default;
    // WAIT_OBJECT_0, WAIT_TIMEOUT or WAIT_FAILED.
    virtual DWORD Wait(DWORD milliseconds) = 0;
};

// A new handle for the object (several handles may share one object).
HANDLE AddKernelHandle(std::shared_ptr<KernelObject> object);
// The object of a handle, or null.
std::shared_ptr<KernelObject> FindKernelObject(HANDLE handle);

} // namespace win32_internal
