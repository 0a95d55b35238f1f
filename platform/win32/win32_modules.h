// Modules. There are no DLLs: LoadLibraryA finds only the modules that our platform
// libraries built in and registered (d3d8 registers "D3D8.DLL"). Module and export names
// compare without regard to ASCII case; a path before the name is ignored.
#pragma once

#include <cstdint>

#include "win32/win32_types.h"

inline constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
inline constexpr DWORD ERROR_PROC_NOT_FOUND = 127;

using FARPROC = std::intptr_t (*)();

// One named entry point of a built-in module.
struct BuiltInExport {
    const char* name;
    FARPROC proc;
};

// Adds (or replaces) a built-in module and its exports; the strings must stay valid.
// Thread-safe; meant for static initialisers.
void RegisterBuiltInModule(const char* name, const BuiltInExport* exports, int count);

HMODULE LoadLibraryA(LPCSTR name);  // counts loads; null + ERROR_MOD_NOT_FOUND when unknown
// Null + ERROR_PROC_NOT_FOUND when the module has no such export; ordinals are not supported.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);  // FALSE + ERROR_INVALID_HANDLE for a handle not loaded
