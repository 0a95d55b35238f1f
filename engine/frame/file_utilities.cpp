/*
 * Gives programs small file and folder helpers over the Win32 calls, turning their results into
 * plain numbers and texts. The helpers keep no state between calls. CreateDirectoryTree builds on
 * EnsureFolder, which also accepts a folder that exists, so repeating a call on a finished tree
 * succeeds.
 */
#include "frame/file_utilities.h"

#include <cstring>

#include "frame/app_settings.h"
#include "win32/cp932.h"
#include "win32/win32.h"

namespace {

// A separator character, not the second byte of a double-byte character.
bool IsSeparator(char c) {
    // Looks at a single byte, so the caller must first know that it is a whole character.
    return c == '\\' || c == '/';
}

// Makes one folder, or accepts the folder that is already there.
int EnsureFolder(const char* path) {
    if (CreateDirectoryA(path, nullptr)) {
        return 1;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
        return 0;
    }
    // A file of the same name gives the same error, so the attributes decide whether a folder is
    // there.
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
               ? 1
               : 0;
}

} // namespace

int FindCdromDrive(const char* volumeLabel, char* root) {
    if (volumeLabel == nullptr || root == nullptr) {
        return 0;
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const char drive[4] = {letter, ':', '\\', '\0'};
        if (GetDriveTypeA(drive) != DRIVE_CDROM) {
            continue;
        }
        char label[kUtilityPathBytes] = {};
        if (!GetVolumeInformationA(drive, label, sizeof label, nullptr, nullptr, nullptr, nullptr,
                                   0)) {
            std::strcpy(label, "NO CDROM");
        }
        if (std::strcmp(label, volumeLabel) == 0) {
            std::memcpy(root, drive, sizeof drive);
            return 1;
        }
    }
    return 0;
}

void GetWindowsFolder(char* folder) {
    if (folder == nullptr) {
        return;
    }
    const UINT length = GetWindowsDirectoryA(folder, kUtilityPathBytes);
    // On a buffer that is too small the call returns the size it needs, so a large result is a
    // failure like 0.
    if (length == 0 || length >= static_cast<UINT>(kUtilityPathBytes)) {
        folder[0] = '\0';
    }
}

int CopyFileNormal(const char* source, const char* destination) {
    if (!CopyFileA(source, destination, FALSE)) {
        return 0;
    }
    // CopyFileA carries the source's attributes over, read-only included; this clears them. If it
    // fails the result is 0 although the copy exists.
    return SetFileAttributesA(destination, FILE_ATTRIBUTE_NORMAL) ? 1 : 0;
}

int DeleteFileByName(const char* file) {
    return DeleteFileA(file) ? 0 : -1;
}

std::uint32_t GetFileSizeByName(const char* file, int* opened) {
    if (opened != nullptr) {
        *opened = 0;
    }
    const HANDLE handle =
        CreateFileA(file, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return 0;
    }
    DWORD high = 0;
    // The high half is fetched but not returned: a file of 4 GiB + 5 bytes reads as 5.
    const DWORD low = GetFileSize(handle, &high);
    CloseHandle(handle);
    if (opened != nullptr) {
        *opened = 1;
    }
    return low;
}

int FileExists(const char* pattern) {
    WIN32_FIND_DATAA found = {};
    const HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) {
        return 0;
    }
    FindClose(search);
    return 1;
}

int CreateDirectoryTree(const char* path) {
    if (path == nullptr || path[0] == '\0') {
        return 0;
    }
    const std::size_t length = std::strlen(path);
    if (length >= static_cast<std::size_t>(kUtilityPathBytes)) {
        return 0;
    }
    char level[kUtilityPathBytes];
    // Whether the character before i was a separator or a drive's ":" (compared as whole
    // characters: a trail byte 0x5C or 0x3A is neither).
    bool afterStart = true;
    for (std::size_t i = 0; i < length;) {
        const std::size_t step = cp932::CharLength(path, length, i);
        const bool separator = step == 1 && IsSeparator(path[i]);
        // The root and a drive's root are no folders to make; a doubled separator adds
        // no level.
        if (separator && !afterStart) {
            // Makes the folder named by the path up to this separator. For "C:\a\b" the first "\"
            // follows ":" and is skipped, the second makes "C:\a", and the call after the loop
            // makes "C:\a\b".
            std::memcpy(level, path, i);
            level[i] = '\0';
            if (!EnsureFolder(level)) {
                return 0;
            }
        }
        // Set after a separator too, so in "a\\b" the second "\" does not ask for "a\" as another
        // level.
        afterStart = separator || (step == 1 && path[i] == ':');
        i += step;
    }
    return EnsureFolder(path);
}

int GetDesktopFolder(char* folder) {
    if (folder == nullptr) {
        return 0;
    }
    // Emptied before anything can fail, so each later failure leaves an empty text.
    folder[0] = '\0';
    IMalloc* allocator = nullptr;
    if (FAILED(SHGetMalloc(&allocator))) {
        return 0;
    }
    int result = 0;
    LPITEMIDLIST list = nullptr;
    if (SUCCEEDED(SHGetSpecialFolderLocation(GetWindowHandle(), CSIDL_DESKTOP, &list))) {
        char path[MAX_PATH];
        if (SHGetPathFromIDListA(list, path) &&
            std::strlen(path) < static_cast<std::size_t>(kUtilityPathBytes)) {
            std::strcpy(folder, path);
            result = 1;
        }
        // Freed whether or not the path was usable, and before the allocator itself is released.
        allocator->Free(list);
    }
    allocator->Release();
    return result;
}
