// The program's resources. There is no resource section: the table is built into the
// program (none ships) and tests add to it (win32_testing.h). String names and types
// compare without regard to ASCII case, as the resource compiler stores them upper-case;
// integer ones (MAKEINTRESOURCEA) compare as numbers. The module handle is not looked at.
#pragma once

#include <cstdint>

#include "win32/win32_types.h"
#include "win32/win32_user.h"

struct HRSRC__;
using HRSRC = HRSRC__*;
using HGLOBAL = HANDLE;

inline LPCSTR MAKEINTRESOURCEA(WORD id) {
    return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id));
}
inline bool IS_INTRESOURCE(LPCSTR name) {
    return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0;
}
inline const LPCSTR RT_RCDATA = MAKEINTRESOURCEA(10);

inline constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
inline constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
// ERROR_RESOURCE_NAME_NOT_FOUND (1814) is in win32_user.h.

// Null with ERROR_RESOURCE_TYPE_NOT_FOUND (no resource of that type) or
// ERROR_RESOURCE_NAME_NOT_FOUND; a null name or type is ERROR_INVALID_PARAMETER.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
// The resource's bytes stay where they are for the program's life (until a test clears
// the resources it added): LoadResource and LockResource only hand them out.
HGLOBAL LoadResource(HMODULE module, HRSRC resource); // null for a null resource
DWORD SizeofResource(HMODULE module, HRSRC resource); // 0 for a null resource
LPVOID LockResource(HGLOBAL data);
