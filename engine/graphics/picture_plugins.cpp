// Loading an image file through the Susie plug-ins of a folder.

#include <string>

#include "frame/app_settings.h"
#include "graphics/graphic_loader.h"
#include "susie/susie.h"

namespace {

// The callback is optional, so callers in this file go through here rather than test for null each
// time.
void Step(ProgressCallback progress) {
    if (progress != nullptr) progress(0);
}

// Susie's IsSupported reads up to 2 KB of the file's head: smaller files are not offered.
constexpr DWORD kMinimumFileBytes = 2048;

// LoadFromFile returns a pointer to this one buffer, so a later load that sets an error replaces
// the text an earlier caller may still hold.
char fileError[256];

// Closes the handle on each early return of LoadFromFile. Copying is deleted because two owners
// would close the same handle twice.
class OpenedFile {
public:
    explicit OpenedFile(const char* name)
        : handle_(CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                              nullptr)) {}
    ~OpenedFile() { Close(); }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    HANDLE get() const { return handle_; }
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    void Close() {
        if (IsOpen()) CloseHandle(handle_);
        // Resetting the handle makes a second Close harmless: LoadFromFile closes early and the
        // destructor calls Close again.
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_;
};

// Owns the file's bytes until LoadFromFile returns, so the pointer passed to the plug-ins must not
// be used after that. get() is null when the allocation failed.
class HeapBlock {
public:
    explicit HeapBlock(DWORD bytes)
        : bytes_(static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), 0, bytes))) {}
    ~HeapBlock() {
        if (bytes_ != nullptr) HeapFree(GetProcessHeap(), 0, bytes_);
    }
    HeapBlock(const HeapBlock&) = delete;
    HeapBlock& operator=(const HeapBlock&) = delete;

    BYTE* get() const { return bytes_; }

private:
    BYTE* bytes_;
};

} // namespace

const char* CGraphicLoader::LoadFromFile(const char* fileName, const char* pluginFolder,
                                         ProgressCallback progress) {
    FreeBuffer();
    OpenedFile file(fileName);
    if (fileName == nullptr || !file.IsOpen())
        return SetErrorText(fileError, "ファイルが開けません");
    Step(progress);

    const DWORD size = GetFileSize(file.get(), nullptr);
    // INVALID_FILE_SIZE can also be the low half of a real size, so only the error code tells a
    // failure apart.
    if (size == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) {
        return SetErrorText(fileError, "ファイルが開けません");
    }
    if (size < kMinimumFileBytes) return SetErrorText(fileError, "画像が小さすぎます");
    HeapBlock contents(size);
    if (contents.get() == nullptr) return SetErrorText(fileError, "メモリ確保に失敗");
    DWORD read = 0;
    // A short read counts as a failure, so plug-ins are not offered a partly filled block.
    if (ReadFile(file.get(), contents.get(), size, &read, nullptr) == FALSE || read != size) {
        return SetErrorText(fileError, "ファイルが開けません");
    }
    file.Close();
    Step(progress);

    std::string folder = pluginFolder != nullptr ? pluginFolder : GetExeDirectory();
    // Without this an empty folder would give the pattern "\*.SPI", which searches the root of the
    // drive.
    if (folder.empty()) folder = ".";
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA((folder + "\\*.SPI").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return SetErrorText(fileError, "SUSIE-Pluginが見つかりません");
    }
    // Set before the search as the default answer. TryPlugin replaces it when a plug-in accepts
    // the file but fails to decode it, so the last such failure is what the caller gets.
    SetErrorText(fileError, "該当するSPIが見つかりませんでした");
    bool decoded = false;
    // The test comes last because FindFirstFileA has already filled in the first match. A library
    // that fails to load is passed over.
    do {
        if (const HMODULE plugin = LoadLibraryA((folder + "\\" + found.cFileName).c_str())) {
            decoded = TryPlugin(plugin, fileName, contents.get(), size, progress);
            if (!decoded) FreeLibrary(plugin); // the one that decoded stays loaded
        }
        Step(progress);
    } while (!decoded && FindNextFileA(search, &found) != FALSE);
    // Nothing inside the loop returns, so this single call closes the search for success and
    // failure alike.
    FindClose(search);
    return decoded ? nullptr : fileError;
}

bool CGraphicLoader::TryPlugin(HMODULE plugin, const char* fileName, const BYTE* contents,
                               DWORD size, ProgressCallback progress) {
    const auto isSupported = reinterpret_cast<SusieIsSupported>(
        reinterpret_cast<void (*)()>(GetProcAddress(plugin, "IsSupported")));
    // A library without the export is treated like one that refuses the file: false, with the
    // error text untouched. The second argument carries the address of the file's bytes as an
    // integer.
    if (isSupported == nullptr ||
        isSupported(fileName, reinterpret_cast<LONG_PTR>(contents)) == 0) {
        return false;
    }
    const char* failure = GetPicture(plugin, contents, size, nullptr);
    if (failure == nullptr) return true;
    SetErrorText(fileError, failure);
    // This comes on top of the step the loop makes for each match, so a plug-in that fails to
    // decode reports twice.
    Step(progress);
    return false;
}
