// The shell's allocator and item lists, the desktop folder and the folder browser.

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "dialog_runner.h"
#include "posix_path.h"
#include "win32/platform_text.h"
#include "win32/win32.h"
#include "win32/win32_shell.h"
#include "win32/win32_testing.h"

// An item list: a checked header and a CP932 Windows path, in one block of the shell
// allocator.
struct ITEMIDLIST {
    DWORD magic;
    DWORD length; // of the path, without its zero
    char path[1];
};

namespace {

constexpr DWORD kItemListMagic = 0x4C444950; // "PIDL"

std::atomic<bool> allocatorFails{false};

// One allocator for the process: references are counted, it is never destroyed.
class ShellAllocator final : public IMalloc {
public:
    HRESULT QueryInterface(REFIID interfaceId, LPVOID* object) override {
        if (object == nullptr) {
            return E_INVALIDARG;
        }
        if (interfaceId != IID_IUnknown) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        *object = static_cast<IUnknown*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override { return references_ > 1 ? --references_ : 1; }
    LPVOID Alloc(SIZE_T bytes) override { return std::malloc(bytes != 0 ? bytes : 1); }
    void Free(LPVOID block) override { std::free(block); }

private:
    std::atomic<ULONG> references_{1};
};

ShellAllocator& Allocator() {
    static ShellAllocator allocator;
    return allocator;
}

LPITEMIDLIST MakeItemList(const std::string& windowsPath) {
    auto* list =
        static_cast<ITEMIDLIST*>(Allocator().Alloc(sizeof(ITEMIDLIST) + windowsPath.size()));
    if (list == nullptr) {
        return nullptr;
    }
    list->magic = kItemListMagic;
    list->length = static_cast<DWORD>(windowsPath.size());
    std::memcpy(list->path, windowsPath.c_str(), windowsPath.size() + 1);
    return list;
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return home;
    }
    std::vector<char> scratch(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, scratch.data(), scratch.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return "";
}

// XDG_DESKTOP_DIR's value in a user-dirs.dirs line: "$HOME/..." or an absolute path in
// double quotes, "\" escaping the next character. Empty when the line sets nothing usable.
std::string DesktopFromLine(std::string_view line, const std::string& home) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return "";
    }
    line.remove_prefix(start);
    constexpr std::string_view kKey = "XDG_DESKTOP_DIR=\"";
    if (line.substr(0, kKey.size()) != kKey) {
        return "";
    }
    line.remove_prefix(kKey.size());
    std::string value;
    bool closed = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            value += line[++i];
        } else if (line[i] == '"') {
            closed = true;
            break;
        } else {
            value += line[i];
        }
    }
    if (!closed) {
        return "";
    }
    if (value == "$HOME") {
        return home;
    }
    if (value.substr(0, 6) == "$HOME/") {
        return home + value.substr(5);
    }
    return !value.empty() && value[0] == '/' ? value : "";
}

std::string DesktopFolder() {
    const std::string home = HomeFolder();
    if (home.empty()) {
        return "";
    }
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const std::string config =
        configHome != nullptr && configHome[0] == '/' ? configHome : home + "/.config";
    std::string desktop;
    std::ifstream dirs(config + "/user-dirs.dirs");
    for (std::string line; std::getline(dirs, line);) {
        if (std::string found = DesktopFromLine(line, home); !found.empty()) {
            desktop = found; // the last setting wins, as in a shell
        }
    }
    return desktop.empty() ? home + "/Desktop" : desktop;
}

} // namespace

HRESULT SHGetMalloc(IMalloc** allocator) {
    if (allocator == nullptr) {
        return E_INVALIDARG;
    }
    if (allocatorFails) {
        *allocator = nullptr;
        return E_OUTOFMEMORY;
    }
    Allocator().AddRef();
    *allocator = &Allocator();
    return S_OK;
}

HRESULT SHGetSpecialFolderLocation(HWND /*owner*/, int folder, LPITEMIDLIST* list) {
    if (list == nullptr) {
        return E_INVALIDARG;
    }
    *list = nullptr;
    if (folder != CSIDL_DESKTOP && folder != CSIDL_DESKTOPDIRECTORY) {
        return E_INVALIDARG;
    }
    std::string windowsPath;
    const std::string desktop = DesktopFolder();
    if (desktop.empty() || !win32_internal::DialogPathToWindows(desktop, &windowsPath)) {
        return E_FAIL;
    }
    *list = MakeItemList(windowsPath);
    return *list != nullptr ? S_OK : E_OUTOFMEMORY;
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST list, LPSTR path) {
    if (path == nullptr) {
        return FALSE;
    }
    path[0] = '\0';
    if (list == nullptr || list->magic != kItemListMagic || list->length >= MAX_PATH) {
        return FALSE;
    }
    std::memcpy(path, list->path, list->length + 1);
    return TRUE;
}

LPITEMIDLIST SHBrowseForFolderA(BROWSEINFOA* info) {
    if (info == nullptr || info->pidlRoot != nullptr) {
        return nullptr;
    }
    std::vector<std::string> arguments = {"--file-selection", "--directory"};
    if (info->lpszTitle != nullptr) {
        arguments.push_back("--title=" + win32_internal::Cp932ToUtf8(info->lpszTitle));
    }
    std::string start = win32_internal::AbsolutePosixPath(".");
    if (!start.empty() && start.back() != '/') {
        start += '/';
    }
    arguments.push_back("--filename=" + start);
    const win32_internal::DialogAnswer answer = win32_internal::RunDialog(arguments);
    std::string windowsPath;
    if (!answer.chosen || !win32_internal::DialogPathToWindows(answer.output, &windowsPath)) {
        return nullptr;
    }
    if (info->pszDisplayName != nullptr) {
        const std::size_t slash = answer.output.find_last_of('/');
        const std::string name = win32_internal::Utf8ToCp932(
            slash == std::string::npos ? answer.output : answer.output.substr(slash + 1));
        const std::size_t kept = name.size() < MAX_PATH ? name.size() : 0;
        std::memcpy(info->pszDisplayName, name.c_str(), kept);
        info->pszDisplayName[kept] = '\0';
    }
    return MakeItemList(windowsPath);
}

void win32_testing::SetShellAllocatorFails(bool fails) {
    allocatorFails = fails;
}
