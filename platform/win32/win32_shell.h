// The shell (shell32): opening a file with its handler, special folders, the folder browser
// and shell links. Texts and paths are CP932 Windows paths, "\" separated.
#pragma once

#include "win32/win32_com.h"
#include "win32/win32_types.h"

// ---------------------------------------------------------------------------------------
// Opening a file with the handler the desktop has for it: xdg-open.

inline constexpr int SE_ERR_NOASSOC = 31;

// Verb "open" (or null) on an existing file or folder: starts xdg-open with the file's
// absolute path as its one argument (no shell). Returns 33 when xdg-open reported the
// handler started (exit 0), or is still running after two seconds (it runs the handler
// itself); ERROR_FILE_NOT_FOUND (2) for a missing file or when xdg-open says so;
// SE_ERR_NOASSOC when xdg-open is not installed, another verb is asked for, or xdg-open
// fails otherwise. Parameters and the folder must be null; the window and the show mode
// are not used.
HINSTANCE ShellExecuteA(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR folder,
                        int showCommand);

// ---------------------------------------------------------------------------------------
// The shell's allocator and item lists. An item list here stands for one file-system path.

class IMalloc : public IUnknown {
public:
    virtual LPVOID Alloc(SIZE_T bytes) = 0; // null on failure
    virtual void Free(LPVOID block) = 0;    // null is ignored

protected:
    ~IMalloc() = default;
};

struct ITEMIDLIST; // opaque: SHGetPathFromIDListA reads it
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;

// The process's shell allocator (one more reference each call); E_OUTOFMEMORY and null while
// a test makes it fail (win32_testing.h).
HRESULT SHGetMalloc(IMalloc** allocator);

inline constexpr int CSIDL_DESKTOP = 0x0000;
inline constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;

// The desktop folder (both CSIDLs): XDG_DESKTOP_DIR of $XDG_CONFIG_HOME/user-dirs.dirs
// (default ~/.config), else $HOME/Desktop; it need not exist. E_INVALIDARG for other
// folders; E_FAIL when there is no home or its path has no CP932 form. The list comes from
// the shell allocator: free it with IMalloc::Free.
HRESULT SHGetSpecialFolderLocation(HWND owner, int folder, LPITEMIDLIST* list);

// The list's path, into MAX_PATH bytes; FALSE (an empty text) when it does not fit.
BOOL SHGetPathFromIDListA(LPCITEMIDLIST list, LPSTR path);

// ---------------------------------------------------------------------------------------
// The folder browser, as the dialogs of win32_dialogs.h: zenity's folder chooser when
// zenity is installed, else the user cancelled.

inline constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
inline constexpr UINT BIF_EDITBOX = 0x0010;

using BFFCALLBACK = int (*)(HWND window, UINT message, LPARAM lParam, LPARAM data);

struct BROWSEINFOA {
    HWND hwndOwner;
    LPCITEMIDLIST pidlRoot; // must be null: the browser starts in the current folder
    LPSTR pszDisplayName;   // MAX_PATH bytes (may be null): the chosen folder's own name
    LPCSTR lpszTitle;
    UINT ulFlags;     // every flag is taken as BIF_RETURNONLYFSDIRS | BIF_EDITBOX (zenity's form)
    BFFCALLBACK lpfn; // not called
    LPARAM lParam;
    int iImage;
};

// The chosen folder as an item list from the shell allocator; null when cancelled, when no
// dialog could be shown, or when the folder has no CP932 form.
LPITEMIDLIST SHBrowseForFolderA(BROWSEINFOA* info);

// ---------------------------------------------------------------------------------------
// Shell links. No class makes them here: CoCreateInstance(CLSID_ShellLink) answers
// REGDB_E_CLASSNOTREG, so nothing is ever written.

inline constexpr GUID CLSID_ShellLink = {
    0x00021401u, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr GUID IID_IShellLinkA = {
    0x000214EEu, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr GUID IID_IPersistFile = {
    0x0000010Bu, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

class IShellLinkA : public IUnknown {
public:
    virtual HRESULT SetPath(LPCSTR path) = 0;
    virtual HRESULT SetDescription(LPCSTR description) = 0;

protected:
    ~IShellLinkA() = default;
};

class IPersistFile : public IUnknown {
public:
    virtual HRESULT Save(LPCWSTR fileName, BOOL remember) = 0;

protected:
    ~IPersistFile() = default;
};
