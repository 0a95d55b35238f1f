#include "frame/shell_utilities.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "frame/app_settings.h"
#include "frame/file_utilities.h"
#include "imm/imm.h"
#include "win32/win32.h"

namespace {

struct WallpaperStyle {
    const char* tile;
    const char* style;
};

constexpr WallpaperStyle kWallpaperStyles[] = {{"0", "0"}, {"1", "0"}, {"0", "2"}};

bool SetTextValue(HKEY key, const char* name, const char* text) {
    const auto size = static_cast<DWORD>(std::strlen(text) + 1);
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), size) ==
           static_cast<LSTATUS>(ERROR_SUCCESS);
}

} // namespace

int SetWallpaper(const char* imageFile, int style, int keep) {
    if (imageFile == nullptr || style < 0 ||
        style >= static_cast<int>(std::size(kWallpaperStyles))) {
        return 0;
    }
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\desktop\\", 0, KEY_SET_VALUE, &key) !=
        static_cast<LSTATUS>(ERROR_SUCCESS)) {
        return 0;
    }
    const WallpaperStyle& values = kWallpaperStyles[style];
    bool written = SetTextValue(key, "Wallpaper", imageFile);
    written = SetTextValue(key, "TileWallpaper", values.tile) && written;
    written = SetTextValue(key, "WallpaperStyle", values.style) && written;
    RegCloseKey(key);
    if (!written) {
        return 0;
    }
    if (keep == 0 && !SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, const_cast<char*>(imageFile),
                                            SPIF_UPDATEINIFILE | SPIF_SENDCHANGE)) {
        return 0;
    }
    return 1;
}

int RunProgram(const char* folder, const char* fileName) {
    if (folder == nullptr || fileName == nullptr) {
        return 0;
    }
    char path[kUtilityPathBytes];
    const int length = std::snprintf(path, sizeof path, "%s%s", folder, fileName);
    if (length <= 0 || length >= kUtilityPathBytes) {
        return 0;
    }
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(path, nullptr, nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                        folder[0] != '\0' ? folder : nullptr, &startup, &process)) {
        return 0;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 1;
}

int OpenWithShell(const char* file) {
    const HINSTANCE result =
        ShellExecuteA(GetWindowHandle(), "open", file, nullptr, nullptr, SW_SHOWNORMAL);
    return static_cast<int>(reinterpret_cast<std::intptr_t>(result));
}

int CreateShortcut(const char* linkFile, const char* description, const char* target) {
    if (linkFile == nullptr || description == nullptr || target == nullptr) {
        return 0;
    }
    IShellLinkA* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<LPVOID*>(&link)))) {
        return 0;
    }
    int result = 0;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->SetPath(target)) && SUCCEEDED(link->SetDescription(description)) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<LPVOID*>(&file)))) {
        WCHAR wideName[MAX_PATH];
        if (MultiByteToWideChar(CP_ACP, 0, linkFile, -1, wideName, MAX_PATH) > 0 &&
            SUCCEEDED(file->Save(wideName, TRUE))) {
            result = 1;
        }
        file->Release();
    }
    link->Release();
    return result;
}

int EnableImeWindows(int enable) {
    return WINNLSEnableIME(nullptr, enable != 0 ? TRUE : FALSE) ? 1 : 0;
}
