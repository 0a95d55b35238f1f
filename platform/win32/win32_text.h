// Wide texts: the UTF-16 strings that wide-character interfaces (DirectMusic file names,
// DirectShow paths, DirectPlay addresses) take, made from the program's code-page texts.
#pragma once

#include "win32/win32_types.h"

// The system's code page is Japanese here: CP_ACP and CP_THREAD_ACP read CP932.
inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_THREAD_ACP = 3;
inline constexpr UINT CP_UTF8 = 65001;

// `bytes` of `text` (-1: up to and including its NUL) as UTF-16 into `wide`, at most
// `wideCount` units; with `wideCount` 0 only the count needed. Returns the units written
// (or needed), 0 on failure: ERROR_INVALID_PARAMETER (a code page other than the three
// above, a null text, a byte count of 0 or below -1, flags other than 0), or
// ERROR_INSUFFICIENT_BUFFER (then `wide` holds nothing useful). Bytes that do not decode
// become U+FFFD.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int bytes, LPWSTR wide,
                        int wideCount);
