// Susie image plug-ins: shared objects named "*.spi" that decode pictures into device-
// independent bitmaps. LoadLibraryA of a ".spi" name loads one (see below),
// GetProcAddress finds its exports by their exact names, FreeLibrary unloads it.
//
// What is loaded: only a regular file (not a symbolic link, not a folder) whose name ends in
// ".spi" in any letter case, owned by the user or by root and not writable by others, in a
// folder that others cannot write to (or that is sticky); anything else is refused with
// ERROR_ACCESS_DENIED before any of its code runs. A file that is no loadable shared object
// gives ERROR_BAD_EXE_FORMAT (the reason: susie_testing::LastLoadError).
//
// The plug-in ABI on x86-64 Linux (C linkage, the platform's calling convention):
//   int IsSupported(LPCSTR fileName, LONG_PTR head)
//       nonzero when the plug-in can decode the file; `head` is the address of at least
//       2048 bytes of the file's beginning (on 32-bit Windows a DWORD that could also be a
//       file handle: here always an address).
//   int GetPicture(LPCSTR buffer, LONG_PTR length, UINT flags, HLOCAL* info, HLOCAL* bits,
//                  SusieProgress progress, LONG_PTR data)
//       with SPI_INPUT_MEMORY in the low three bits of `flags`, decodes `length` bytes at
//       `buffer`. On SPI_SUCCESS *info holds a BITMAPINFO (BITMAPINFOHEADER, then the
//       palette for 8 bits or fewer) and *bits the rows (bottom-up for a positive height),
//       both from LocalAlloc; the caller frees them with LocalFree. `progress` may be null.
// The host's LocalAlloc family (win32/win32_heap.h) is exported by every program, so a
// plug-in calls it as it would call kernel32's.
#pragma once

#include "win32/win32_heap.h"
#include "win32/win32_types.h"

inline constexpr DWORD BI_RGB = 0;

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight; // negative: rows top-down
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed; // palette entries; 0 means 1 << biBitCount for 8 bits or fewer
    DWORD biClrImportant;
};

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

static_assert(sizeof(BITMAPINFOHEADER) == 40 && sizeof(RGBQUAD) == 4);

// Results of the plug-in calls.
inline constexpr int SPI_SUCCESS = 0;
inline constexpr int SPI_NO_FUNCTION = -1; // the call or its input form is not implemented
inline constexpr int SPI_ABORT = 1;        // the progress callback asked to stop
inline constexpr int SPI_NOT_SUPPORT = 2;  // an unknown format
inline constexpr int SPI_OUT_OF_ORDER = 3; // damaged data
inline constexpr int SPI_NO_MEMORY = 4;
inline constexpr int SPI_MEMORY_ERROR = 5;
inline constexpr int SPI_FILE_READ_ERROR = 6;
inline constexpr int SPI_OTHER_ERROR = 8;

inline constexpr UINT SPI_INPUT_FILE = 0;   // `buffer` is a file name, `length` an offset
inline constexpr UINT SPI_INPUT_MEMORY = 1; // `buffer` holds `length` bytes of the file
inline constexpr UINT SPI_INPUT_MASK = 7;

extern "C" {
// Called now and then with (done, total, data); nonzero asks the plug-in to stop.
using SusieProgress = int (*)(int done, int total, LONG_PTR data);
using SusieIsSupported = int (*)(LPCSTR fileName, LONG_PTR head);
using SusieGetPicture = int (*)(LPCSTR buffer, LONG_PTR length, UINT flags, HLOCAL* info,
                                HLOCAL* bits, SusieProgress progress, LONG_PTR data);
}

// The bytes of one bitmap row: width x bit count, rounded up to whole 32-bit words; 0 when
// the width or bit count is not positive or the row does not fit in 32 bits.
constexpr DWORD DibRowBytes(LONG width, int bitCount) {
    if (width <= 0 || bitCount <= 0) return 0;
    const unsigned long long bits = static_cast<unsigned long long>(width) * bitCount;
    const unsigned long long bytes = (bits + 31) / 32 * 4;
    return bytes > 0xFFFFFFFFull ? 0 : static_cast<DWORD>(bytes);
}
