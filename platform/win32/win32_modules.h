// Modules. There are no DLLs: LoadLibraryA finds the modules that our platform libraries
// built in and registered (d3d8 registers "D3D8.DLL"), whose module and export names compare
// without regard to ASCII case and a path before the name is ignored; and, through a loader
// another platform library registers for their extension, modules in files (".spi").
#pragma once

#include <cstdint>

#include "win32/win32_types.h"

inline constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
inline constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
inline constexpr DWORD ERROR_BAD_EXE_FORMAT = 193;

using FARPROC = std::intptr_t (*)();

// One named entry point of a built-in module.
struct BuiltInExport {
    const char* name;
    FARPROC proc;
};

// Adds (or replaces) a built-in module and its exports; the strings must stay valid.
// Thread-safe; meant for static initialisers.
void RegisterBuiltInModule(const char* name, const BuiltInExport* exports, int count);

// Modules outside the program, for one file-name extension: a platform library that loads
// such modules (susie: ".spi" plug-ins) registers its loader. LoadLibraryA hands a name that
// ends in the extension (in any letter case) to that loader alone, as the POSIX path the
// name resolves to; GetProcAddress and FreeLibrary hand its handles back to it.
struct ExternalModuleLoader {
    HMODULE (*load)(const char* posixPath); // null with the last error set when refused
    FARPROC (*getProcAddress)(HMODULE module, LPCSTR name);
    BOOL (*free)(HMODULE module);
};
// Adds (or replaces) the loader of an extension such as ".spi". Thread-safe; meant for
// static initialisers.
void RegisterExternalModuleLoader(const char* extension, const ExternalModuleLoader& loader);

HMODULE LoadLibraryA(LPCSTR name);  // counts loads; null + ERROR_MOD_NOT_FOUND when unknown
// Null + ERROR_PROC_NOT_FOUND when the module has no such export; ordinals are not supported.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);  // FALSE + ERROR_INVALID_HANDLE for a handle not loaded
