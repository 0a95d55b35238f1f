// The common dialogs (comdlg32): the open-file dialog and the colour chooser. They are
// zenity's dialogs when zenity is installed (started with an argument vector, texts in
// UTF-8, results converted back to CP932 Windows paths); without zenity, or without a
// display for it, every dialog reads as cancelled (FALSE, CommDlgExtendedError 0). The
// dialogs run in another process, so they never change our current folder. A test hook
// takes the place of zenity (win32_testing.h).
#pragma once

#include "win32/win32_types.h"

using COLORREF = DWORD; // 0x00BBGGRR, as gdi.h

// CommDlgExtendedError codes.
inline constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
inline constexpr DWORD CDERR_INITIALIZATION = 0x0002;
inline constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
inline constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

// Why the last dialog of this thread returned FALSE: 0 when it was cancelled.
DWORD CommDlgExtendedError();

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

struct OPENFILENAMEA {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    // Pairs of zero-terminated texts (name, patterns separated by ";"), ended by an empty
    // text. Patterns are matched by zenity, ignoring nothing but what GTK ignores.
    LPCSTR lpstrFilter;
    LPSTR lpstrCustomFilter; // not supported: must be null
    DWORD nMaxCustFilter;
    DWORD nFilterIndex; // 1-based; the filter zenity selects first
    LPSTR lpstrFile;    // in: the starting file name (may be empty); out: the chosen path
    DWORD nMaxFile;
    LPSTR lpstrFileTitle; // out, may be null: the chosen name without its folder
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir; // null: the current folder
    LPCSTR lpstrTitle;      // null: zenity's own title
    DWORD Flags;
    WORD nFileOffset;    // out: where the name starts in lpstrFile
    WORD nFileExtension; // out: where its extension starts (the zero when it has none)
    LPCSTR lpstrDefExt;  // added, with a ".", to a chosen name that has no extension
    LPARAM lCustData;
    LPVOID lpfnHook;       // not called
    LPCSTR lpTemplateName; // not used
};

// The file chooser. With OFN_OVERWRITEPROMPT it is zenity's save form, which lets a new
// name be typed and asks before an existing file is replaced; else the open form, which
// takes existing files only. TRUE when a file was chosen and its path fits, with its zero,
// in nMaxFile (else FALSE and FNERR_BUFFERTOOSMALL); a path CP932 cannot write gives
// FNERR_INVALIDFILENAME.
BOOL GetOpenFileNameA(OPENFILENAMEA* dialog);

inline constexpr DWORD CC_RGBINIT = 0x00000001;
inline constexpr DWORD CC_FULLOPEN = 0x00000002;

struct CHOOSECOLORA {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;     // in with CC_RGBINIT: the starting colour; out: the chosen one
    COLORREF* lpCustColors; // the 16 custom colours; zenity keeps its own, these stay as they are
    DWORD Flags;
    LPARAM lCustData;
    LPVOID lpfnHook;       // not called
    LPCSTR lpTemplateName; // not used
};

// zenity's colour chooser. TRUE when a colour was chosen.
BOOL ChooseColorA(CHOOSECOLORA* dialog);
