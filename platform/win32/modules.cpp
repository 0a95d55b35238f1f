// Built-in modules: the table behind LoadLibraryA, GetProcAddress and FreeLibrary.

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "win32/platform_text.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace {

// Keeps one locked table of built-in modules and external loaders, and answers the Windows library
// calls from it. Registration fills the table. LoadLibraryA then picks an external loader by the
// end of the name or finds a built-in module by its key, and the handle it returns leads the later
// calls back to the same entry. Loader functions are called with the table's lock released, so
// their entry is copied out first. The testing switches hide built-in modules or single exports
// without unregistering them.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// "C:\\Windows\\System32\\d3d8.dll" and "d3d8.dll" name the same module.
std::string ModuleKey(const char* name) {
    // The name must not be null. A name that ends in a separator gives an empty key.
    std::string text = name;
    const std::size_t cut = text.find_last_of("\\/");
    if (cut != std::string::npos) text.erase(0, cut + 1);
    return Lower(std::move(text));
}

// One built-in module. It stays in the table at zero loads, where its handle is refused until the
// next LoadLibraryA.
struct Module {
    std::string key;
    std::vector<std::pair<std::string, FARPROC>> exports; // lower-case names
    int loads = 0;
};

// A handle an external loader gave out, with the loads it still holds.
struct ExternalHandle {
    // A copy taken at load time, so registering another loader for the extension later does not
    // change who serves and frees this handle.
    ExternalModuleLoader loader;
    int loads = 0;
};

struct ModuleTable {
    std::mutex mutex;
    // Each Module is allocated on its own, so its address, and with it the handle, survives growth
    // of the vector.
    std::vector<std::unique_ptr<Module>> modules; // the handle is the Module's address
    std::set<std::string> missingModules;
    std::set<std::pair<std::string, std::string>> missingExports;
    std::vector<std::pair<std::string, ExternalModuleLoader>> loaders; // lower-case extension
    std::map<HMODULE, ExternalHandle> externalHandles;

    // Matches the end of the key: "plugin.so" has 9 characters and ".so" has 3, so the comparison
    // starts at 6. The first registered match wins. The pointer is good only while the mutex is
    // held, as a registration may move the entries.
    const ExternalModuleLoader* LoaderFor(const std::string& key) const {
        for (const auto& [extension, loader] : loaders) {
            if (key.size() >= extension.size() &&
                key.compare(key.size() - extension.size(), extension.size(), extension) == 0) {
                return &loader;
            }
        }
        return nullptr;
    }

    Module* Find(const std::string& key) {
        for (auto& module : modules) {
            if (module->key == key) return module.get();
        }
        return nullptr;
    }
    // Compares addresses and never dereferences the handle, so a stale or made-up value just gives
    // null.
    Module* FromHandle(HMODULE handle) {
        for (auto& module : modules) {
            if (reinterpret_cast<HMODULE>(module.get()) == handle) return module.get();
        }
        return nullptr;
    }
};

// A function-local static, so that registrations from static initialisers of other
// libraries find it constructed.
ModuleTable& Table() {
    static ModuleTable table;
    return table;
}

} // namespace

// Registering a known name again replaces its exports but keeps the Module, so handles already
// given out and their load count stay valid. A null export list leaves the module without exports.
void RegisterBuiltInModule(const char* name, const BuiltInExport* exports, int count) {
    if (name == nullptr) return;
    ModuleTable& table = Table();
    std::lock_guard lock(table.mutex);
    const std::string key = ModuleKey(name);
    Module* module = table.Find(key);
    if (module == nullptr) {
        table.modules.push_back(std::make_unique<Module>());
        module = table.modules.back().get();
        module->key = key;
    }
    module->exports.clear();
    for (int i = 0; i < count && exports != nullptr; ++i) {
        if (exports[i].name != nullptr) {
            module->exports.emplace_back(Lower(exports[i].name), exports[i].proc);
        }
    }
}

void RegisterExternalModuleLoader(const char* extension, const ExternalModuleLoader& loader) {
    if (extension == nullptr || *extension == '\0') return;
    ModuleTable& table = Table();
    std::lock_guard lock(table.mutex);
    const std::string key = Lower(extension);
    for (auto& [known, entry] : table.loaders) {
        if (known == key) {
            entry = loader;
            return;
        }
    }
    table.loaders.emplace_back(key, loader);
}

namespace {

// LoadLibraryA of a name an external loader takes; the loader runs outside the table's lock
// (loading a module may run its code).
HMODULE LoadExternal(ExternalModuleLoader loader, LPCSTR name) {
    // The loader gets the resolved path with its folders, not the lower-case key used to choose
    // it.
    const HMODULE module = loader.load(win32_internal::ResolvePath(name).c_str());
    if (module == nullptr) return nullptr;
    ModuleTable& table = Table();
    std::lock_guard lock(table.mutex);
    // The first load creates the entry with zero loads. Loading the same module again usually
    // yields the same handle, which then counts one more.
    ExternalHandle& entry = table.externalHandles[module];
    entry.loader = loader;
    ++entry.loads;
    return module;
}

// The loader of a handle an external loader gave out and that is still loaded.
bool FindExternal(ModuleTable& table, HMODULE module, ExternalModuleLoader* loader) {
    // The caller holds the table's mutex. The loader is copied out so that it can be called after
    // unlocking.
    const auto found = table.externalHandles.find(module);
    if (found == table.externalHandles.end()) return false;
    *loader = found->second.loader;
    return true;
}

} // namespace

HMODULE LoadLibraryA(LPCSTR name) {
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    ModuleTable& table = Table();
    std::unique_lock lock(table.mutex);
    const std::string key = ModuleKey(name);
    // External loaders come before the built-in table, so a built-in module whose name ends in a
    // registered extension is not reached, and SetModuleMissing has no effect on such names.
    if (const ExternalModuleLoader* loader = table.LoaderFor(key)) {
        const ExternalModuleLoader copy = *loader;
        // LoadExternal locks the same mutex, which is not recursive: holding it here would
        // deadlock.
        lock.unlock();
        return LoadExternal(copy, name);
    }
    Module* module = table.Find(key);
    if (module == nullptr || table.missingModules.count(key) != 0) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    ++module->loads;
    return reinterpret_cast<HMODULE>(module);
}

FARPROC GetProcAddress(HMODULE handle, LPCSTR name) {
    ModuleTable& table = Table();
    std::unique_lock lock(table.mutex);
    if (ExternalModuleLoader loader{}; FindExternal(table, handle, &loader)) {
        lock.unlock();
        if (reinterpret_cast<std::uintptr_t>(name) <= 0xFFFF) { // ordinals: none supported
            SetLastError(ERROR_PROC_NOT_FOUND);
            return nullptr;
        }
        return loader.getProcAddress(handle, name);
    }
    Module* module = table.FromHandle(handle);
    if (module == nullptr || module->loads <= 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Small values are ordinals, which no built-in module has.
    if (reinterpret_cast<std::uintptr_t>(name) <= 0xFFFF) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    const std::string exportName = Lower(name);
    // Both halves of the pair are lower case, as SetExportMissing stores them, so the lookup
    // ignores letter case. Among duplicate exports the first registered is returned.
    if (table.missingExports.count({module->key, exportName}) == 0) {
        for (const auto& [entryName, proc] : module->exports) {
            if (entryName == exportName) return proc;
        }
    }
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

BOOL FreeLibrary(HMODULE handle) {
    ModuleTable& table = Table();
    std::unique_lock lock(table.mutex);
    if (ExternalModuleLoader loader{}; FindExternal(table, handle, &loader)) {
        // With the last load the entry goes, before the loader frees the module. If another
        // thread's load is then given the same address, it starts a fresh count.
        if (--table.externalHandles[handle].loads == 0) table.externalHandles.erase(handle);
        lock.unlock();
        return loader.free(handle);
    }
    Module* module = table.FromHandle(handle);
    if (module == nullptr || module->loads <= 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    --module->loads;
    return TRUE;
}

namespace win32_testing {

// Affects later loads only: a handle already given out keeps working, as GetProcAddress does not
// look at this set.
void SetModuleMissing(const std::string& moduleName, bool missing) {
    ModuleTable& table = Table();
    std::lock_guard lock(table.mutex);
    const std::string key = ModuleKey(moduleName.c_str());
    if (missing) {
        table.missingModules.insert(key);
    } else {
        table.missingModules.erase(key);
    }
}

void SetExportMissing(const std::string& moduleName, const std::string& exportName, bool missing) {
    ModuleTable& table = Table();
    std::lock_guard lock(table.mutex);
    std::pair<std::string, std::string> entry{ModuleKey(moduleName.c_str()), Lower(exportName)};
    if (missing) {
        table.missingExports.insert(std::move(entry));
    } else {
        table.missingExports.erase(entry);
    }
}

// Registered modules, loaders and load counts stay as they are.
void ResetModuleSwitches() {
    ModuleTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.missingModules.clear();
    table.missingExports.clear();
}

int ModuleLoadCount(const std::string& moduleName) {
    ModuleTable& table = Table();
    std::lock_guard lock(table.mutex);
    // External modules are not in this list, so they count as 0, like unknown names.
    const Module* module = table.Find(ModuleKey(moduleName.c_str()));
    return module != nullptr ? module->loads : 0;
}

} // namespace win32_testing
