// IMM32, the input-method calls the engine makes, implemented on SDL2's text input.
//
// There is one input context for the process. It exists from ImmGetContext (which turns
// SDL text input on) to the last ImmReleaseContext; the IME is open while SDL text input
// is on. The composition string comes from SDL's text-editing events, shown to this layer
// as the message functions pump them (SDL cuts a composition to 31 bytes of UTF-8, about
// ten Japanese characters). SDL tells nothing of clauses or candidates, so both read as
// absent. Texts are CP932. Main thread only.
#pragma once

#include <cstdint>

#include "win32/win32.h"

struct HIMC__;
using HIMC = HIMC__*;

// Composition string parts (ImmGetCompositionStringA).
inline constexpr DWORD GCS_COMPREADSTR = 0x0001;
inline constexpr DWORD GCS_COMPSTR = 0x0008;
inline constexpr DWORD GCS_COMPATTR = 0x0010;
inline constexpr DWORD GCS_COMPCLAUSE = 0x0020;
inline constexpr DWORD GCS_CURSORPOS = 0x0080;
inline constexpr DWORD GCS_RESULTSTR = 0x0800;

inline constexpr LONG IMM_ERROR_NODATA = -1;
inline constexpr LONG IMM_ERROR_GENERAL = -2;

// Conversion modes.
inline constexpr DWORD IME_CMODE_ALPHANUMERIC = 0x0000;
inline constexpr DWORD IME_CMODE_NATIVE = 0x0001;
inline constexpr DWORD IME_CMODE_KATAKANA = 0x0002;
inline constexpr DWORD IME_CMODE_FULLSHAPE = 0x0008;
inline constexpr DWORD IME_CMODE_ROMAN = 0x0010;
inline constexpr DWORD IME_CMODE_CHARCODE = 0x0020;
inline constexpr DWORD IME_CMODE_HANJACONVERT = 0x0040;
inline constexpr DWORD IME_CMODE_SOFTKBD = 0x0080;
inline constexpr DWORD IME_CMODE_NOCONVERSION = 0x0100;
inline constexpr DWORD IME_CMODE_EUDC = 0x0200;
inline constexpr DWORD IME_CMODE_SYMBOL = 0x0400;
inline constexpr DWORD IME_CMODE_FIXED = 0x0800;

// Sentence modes.
inline constexpr DWORD IME_SMODE_NONE = 0x0000;
inline constexpr DWORD IME_SMODE_PLAURALCLAUSE = 0x0001;
inline constexpr DWORD IME_SMODE_SINGLECONVERT = 0x0002;
inline constexpr DWORD IME_SMODE_AUTOMATIC = 0x0004;
inline constexpr DWORD IME_SMODE_PHRASEPREDICT = 0x0008;
inline constexpr DWORD IME_SMODE_CONVERSATION = 0x0010;

// Candidate list styles.
inline constexpr DWORD IME_CAND_UNKNOWN = 0;
inline constexpr DWORD IME_CAND_READ = 1;
inline constexpr DWORD IME_CAND_CODE = 2;
inline constexpr DWORD IME_CAND_MEANING = 3;
inline constexpr DWORD IME_CAND_RADICAL = 4;
inline constexpr DWORD IME_CAND_STROKE = 5;

// One block of dwSize bytes: this header, dwCount offsets (from the block's start), then
// the zero-terminated candidate texts.
struct CANDIDATELIST {
    DWORD dwSize;
    DWORD dwStyle;
    DWORD dwCount;
    DWORD dwSelection;
    DWORD dwPageStart;
    DWORD dwPageSize;
    DWORD dwOffset[1];
};

// The context, turning SDL text input on; null for a window that does not exist. Every
// call hands out the same context.
HIMC ImmGetContext(HWND window);
BOOL ImmReleaseContext(HWND window, HIMC context);
// A handle standing for the default IME window; it is no real window, so messages sent to
// it (WM_CLOSE) do nothing. Null for a window that does not exist.
HWND ImmGetDefaultIMEWnd(HWND window);

BOOL ImmGetOpenStatus(HIMC context); // whether SDL text input is on
// While open: the mode last set, IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE | IME_CMODE_ROMAN
// and IME_SMODE_NONE at first. While closed: IME_CMODE_ALPHANUMERIC, IME_SMODE_NONE.
BOOL ImmGetConversionStatus(HIMC context, DWORD* conversion, DWORD* sentence);
BOOL ImmSetConversionStatus(HIMC context, DWORD conversion, DWORD sentence);

// GCS_COMPSTR: the composition string in CP932 without a terminating zero; with length 0
// the size it needs; a buffer too small gets nothing and IMM_ERROR_GENERAL. Characters CP932
// lacks read "?".
// GCS_CURSORPOS: the cursor's byte offset in that string (the buffer is not used).
// GCS_COMPCLAUSE, GCS_COMPATTR, GCS_COMPREADSTR and GCS_RESULTSTR: 0, nothing known.
// IMM_ERROR_GENERAL for a bad context or another index.
LONG ImmGetCompositionStringA(HIMC context, DWORD index, LPVOID buffer, DWORD length);

// Candidate list `index` (only 0 exists): with length 0 its size in bytes; else the list is
// copied when it fits and its size returned. 0 when there is none (always, unless a test
// supplies one) or the buffer is too small.
DWORD ImmGetCandidateListA(HIMC context, DWORD index, CANDIDATELIST* list, DWORD length);

// The IME for every window of the thread (WINNLS): on and off switch SDL's text input.
// Returns whether it was on before.
BOOL WINNLSEnableIME(HWND window, BOOL enable);
