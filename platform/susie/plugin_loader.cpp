// The ".spi" module loader behind LoadLibraryA: checks a plug-in file before any of its code
// can run, then dlopen. Registered with the Win32 layer's module table by a static
// initialiser.

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "susie/susie.h"
#include "susie/susie_testing.h"
#include "win32/win32.h"

namespace {

struct PluginTable {
    std::mutex mutex;
    std::map<void*, int> loads; // dlopen handle -> loads not yet freed
    std::string lastError;
};

PluginTable& Plugins() {
    static PluginTable table;
    return table;
}

HMODULE Refuse(DWORD error, const std::string& why) {
    PluginTable& table = Plugins();
    {
        std::lock_guard lock(table.mutex);
        table.lastError = why;
    }
    SetLastError(error);
    return nullptr;
}

bool EndsWithSpi(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".spi";
}

// Owned by the user or root, and not open to writes by other users (a sticky folder keeps
// others from replacing what they do not own).
bool IsTrusted(const struct stat& status, bool folder) {
    if (status.st_uid != geteuid() && status.st_uid != 0) return false;
    if ((status.st_mode & S_IWOTH) == 0) return true;
    return folder && (status.st_mode & S_ISVTX) != 0;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

HMODULE LoadPlugin(const char* posixPath) {
    const std::string path = posixPath != nullptr ? posixPath : "";
    if (!EndsWithSpi(path)) return Refuse(ERROR_ACCESS_DENIED, path + ": not a .spi name");
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP) return Refuse(ERROR_ACCESS_DENIED, path + ": a symbolic link");
        return Refuse(error == ENOENT ? ERROR_MOD_NOT_FOUND : ERROR_ACCESS_DENIED,
                      path + ": cannot be opened");
    }
    struct stat status {};
    const bool statted = fstat(fd, &status) == 0;
    close(fd);
    if (!statted || !S_ISREG(status.st_mode)) {
        return Refuse(ERROR_ACCESS_DENIED, path + ": not a regular file");
    }
    if (!IsTrusted(status, false)) {
        return Refuse(ERROR_ACCESS_DENIED, path + ": another user's or writable by others");
    }
    struct stat folderStatus {};
    if (stat(FolderOf(path).c_str(), &folderStatus) != 0 || !IsTrusted(folderStatus, true)) {
        return Refuse(ERROR_ACCESS_DENIED, path + ": its folder is open to other users");
    }
    // An absolute path, so that dlopen never searches the library path for it.
    char absolute[PATH_MAX];
    if (realpath(path.c_str(), absolute) == nullptr) {
        return Refuse(ERROR_MOD_NOT_FOUND, path + ": cannot be resolved");
    }
    void* module = dlopen(absolute, RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* reason = dlerror();
        return Refuse(ERROR_BAD_EXE_FORMAT, reason != nullptr ? reason : path);
    }
    PluginTable& table = Plugins();
    std::lock_guard lock(table.mutex);
    ++table.loads[module];
    table.lastError.clear();
    return static_cast<HMODULE>(module);
}

FARPROC GetPluginExport(HMODULE module, LPCSTR name) {
    void* symbol = dlsym(module, name);
    if (symbol == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreePlugin(HMODULE module) {
    PluginTable& table = Plugins();
    {
        std::lock_guard lock(table.mutex);
        const auto found = table.loads.find(module);
        if (found == table.loads.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        if (--found->second == 0) table.loads.erase(found);
    }
    dlclose(module);
    return TRUE;
}

const bool registered = [] {
    RegisterExternalModuleLoader(".spi", {&LoadPlugin, &GetPluginExport, &FreePlugin});
    return true;
}();

} // namespace

// Referenced by name from the link line (--undefined), which keeps this object file.
extern "C" const bool velkan_susie_loader_registered = registered;

namespace susie_testing {

int LoadedPluginCount() {
    PluginTable& table = Plugins();
    std::lock_guard lock(table.mutex);
    return static_cast<int>(table.loads.size());
}

std::string LastLoadError() {
    PluginTable& table = Plugins();
    std::lock_guard lock(table.mutex);
    return table.lastError;
}

} // namespace susie_testing
