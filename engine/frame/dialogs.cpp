/*
 * Wraps the shell's folder browser and the common file and colour dialogs as calls that return 1
 * for a choice and 0 otherwise. The open and save entries share RunFileDialog and differ in their
 * flags. The dialogs for paths work in local buffers and copy to the caller's after success, then
 * make the program's folder the current directory again, as a dialog can change it.
 */
#include "frame/dialogs.h"

#include <array>
#include <cstring>

#include "frame/app_settings.h"
#include "frame/file_utilities.h"
#include "frame/message_box.h"
#include "win32/cp932.h"
#include "win32/win32.h"

namespace {

// The colour dialog reads and writes this table through a pointer, so it has to outlive the call
// for the colours to be kept.
struct DialogState {
    std::array<COLORREF, 16> customColours = {};
};

DialogState g_dialogs;

// Whether the text's last character is a "\" of its own (not the second byte of "表").
bool EndsWithSeparator(const char* text, std::size_t length) {
    bool last = false;
    // Steps by whole characters: "表" ends in the byte 0x5C but has step 2, so it leaves `last`
    // false.
    for (std::size_t i = 0; i < length;) {
        const std::size_t step = cp932::CharLength(text, length, i);
        last = step == 1 && text[i] == '\\';
        i += step;
    }
    return last;
}

int RunFileDialog(char* file, const char* title, const char* filter, const char* defaultExtension,
                  DWORD flags) {
    if (file == nullptr) {
        return 0;
    }
    // Starts zeroed because the dialog also reads this buffer, as the initial file name; empty
    // means none.
    char chosen[kUtilityPathBytes] = {};
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = GetWindowHandle();
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = chosen;
    dialog.nMaxFile = sizeof chosen;
    dialog.lpstrInitialDir = GetExeDirectory();
    dialog.lpstrTitle = title;
    dialog.Flags = flags | OFN_HIDEREADONLY;
    dialog.lpstrDefExt = defaultExtension;
    const int result = GetOpenFileNameA(&dialog) ? 1 : 0;
    // Done after a cancel too, since browsing alone can move the current directory.
    SetCurrentDirectoryToExe();
    if (result != 0) {
        // Copies the full kUtilityPathBytes, whatever the path's length, so a smaller caller's
        // buffer would be overrun.
        std::memcpy(file, chosen, sizeof chosen);
    }
    return result;
}

} // namespace

int BrowseFolder(char* path) {
    if (path == nullptr) {
        return 0;
    }
    IMalloc* allocator = nullptr;
    if (FAILED(SHGetMalloc(&allocator))) {
        ErrorBox(MB_OK | MB_ICONERROR, "Error", "SHGetMalloc Error");
        return 0;
    }
    char displayName[MAX_PATH] = {};
    BROWSEINFOA info = {};
    info.hwndOwner = GetWindowHandle();
    info.pszDisplayName = displayName;
    info.lpszTitle = "ディレクトリ指定";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX;
    int result = 0;
    if (LPITEMIDLIST list = SHBrowseForFolderA(&info)) {
        char chosen[MAX_PATH];
        if (SHGetPathFromIDListA(list, chosen)) {
            const std::size_t length = std::strlen(chosen);
            const bool addSeparator = !EndsWithSeparator(chosen, length);
            // `chosen` can hold more than the caller's buffer. With 256 bytes there, a path of 254
            // bytes takes its added "\" and the zero exactly; one of 255 fits when it already ends
            // in "\".
            if (length + (addSeparator ? 1 : 0) < static_cast<std::size_t>(kUtilityPathBytes)) {
                std::memcpy(path, chosen, length);
                if (addSeparator) {
                    path[length] = '\\';
                }
                path[length + (addSeparator ? 1 : 0)] = '\0';
                result = 1;
            }
        }
        // The shell allocated the list, so it goes back through the shell's allocator, which must
        // therefore be released after this.
        allocator->Free(list);
        SetCurrentDirectoryToExe();
    }
    allocator->Release();
    return result;
}

int OpenFileDialog(char* file, const char* title, const char* filter,
                   const char* defaultExtension) {
    return RunFileDialog(file, title, filter, defaultExtension,
                         OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
}

int SaveFileDialog(char* file, const char* title, const char* filter,
                   const char* defaultExtension) {
    return RunFileDialog(file, title, filter, defaultExtension, OFN_OVERWRITEPROMPT);
}

int ChooseColorDialog(int* blue, int* green, int* red) {
    CHOOSECOLORA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = GetWindowHandle();
    dialog.rgbResult = 0;
    dialog.lpCustColors = g_dialogs.customColours.data();
    // CC_RGBINIT makes the dialog start from rgbResult, set to 0 (black) above.
    dialog.Flags = CC_FULLOPEN | CC_RGBINIT;
    if (!ChooseColorA(&dialog)) {
        return 0;
    }
    // The value is laid out as 0x00BBGGRR: 0x00FF8000 gives blue 255, green 128 and red 0.
    const COLORREF colour = dialog.rgbResult;
    if (blue != nullptr) {
        *blue = static_cast<int>((colour >> 16) & 0xFF);
    }
    if (green != nullptr) {
        *green = static_cast<int>((colour >> 8) & 0xFF);
    }
    if (red != nullptr) {
        *red = static_cast<int>(colour & 0xFF);
    }
    return 1;
}
