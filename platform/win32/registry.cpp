// The registry that Linux does not have: nothing opens, nothing is written.

#include "win32/win32.h"
#include "win32/win32_registry.h"

LSTATUS RegOpenKeyExA(HKEY /*key*/, LPCSTR /*subKey*/, DWORD /*options*/, REGSAM /*access*/,
                      HKEY* result) {
    if (result != nullptr) {
        *result = nullptr;
    }
    return static_cast<LSTATUS>(ERROR_NOT_SUPPORTED);
}

LSTATUS RegSetValueExA(HKEY /*key*/, LPCSTR /*name*/, DWORD /*reserved*/, DWORD /*type*/,
                       const BYTE* /*data*/, DWORD /*size*/) {
    return static_cast<LSTATUS>(ERROR_INVALID_HANDLE);
}

LSTATUS RegCloseKey(HKEY /*key*/) {
    return static_cast<LSTATUS>(ERROR_INVALID_HANDLE);
}
