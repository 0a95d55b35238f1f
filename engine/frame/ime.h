// IME text input: the main window's input-method context, the text typed into it (WM_CHAR
// bytes, CP932) and read-outs of the IME state for programs that draw it themselves.
// Main thread only. Without a context every read-out gives 0 or an empty text and typed
// characters are ignored.
#pragma once

#include "frame/module_steps.h"
#include "imm/imm.h"
#include "win32/win32.h"

// The typed text holds at most this many bytes (plus its zero).
inline constexpr int kImeInputTextBytes = 256;
// Size of the ring the typed text lives in.
inline constexpr int kImeRingBytes = 4096;

// Takes the main window's context and closes its default IME window, so that the system
// draws no composition window of its own. Returns 1.
int InitializeIme();
// Frees the candidate copy and gives the context back; harmless without one.
void ReleaseIme();

inline constexpr ModuleSteps kImeModule = {
    .name = "IME", .start = &InitializeIme, .stop = &ReleaseIme};

HIMC GetImeContext();
int IsImeOpen();

// Writes the conversion mode as marks ("英数" when closed or not converting; else "Ｒ",
// "全"/"半", "カ"/"ひ"/"英", then "連", "複", "単", "自") into `buffer`, which is cleared
// first (`size` bytes). Marks that do not fit whole with the zero are left out. Returns the
// result of ImmGetConversionStatus, 0 without a context.
int GetImeModeText(char* buffer, int size);

// Clears `size` bytes of `buffer` and copies the composition string into it when the string
// and its zero fit; a longer string is not copied.
void GetImeCompositionString(char* buffer, int size);
int GetImeCursorPos(); // byte offset in the composition string
int GetImeClauseEnd(); // end of the first clause; 0 when unknown

// Copies candidate list 0 (replacing the previous copy) and returns its count; 0 without a
// list.
int GetImeCandidateList();
int GetImeCandidateSelection();
int GetImePageStart();
int GetImePageEnd(); // the smaller of the count and page start + page size
// Copies candidate `index` of the copied list into `out` (at most outSize - 1 bytes, cut at a
// whole character, and a zero). An index outside the list, or no list, gives an empty text;
// outSize 0 writes nothing.
void GetImeCandidate(char* out, int index, int outSize);

// WM_CHAR: 8 deletes the last character, 13 and 27 are ignored, any other code adds its low
// byte while the text holds fewer than kImeInputTextBytes bytes (else it is dropped).
void ImeInputChar(int code);
// Copies the typed text into `buffer`, zero-padded to `length` bytes (at most
// kImeRingBytes): a text that does not fit with its zero is cut at a whole character.
void GetImeInputText(char* buffer, int length);
void ClearImeInputText();
// Removes the last whole character (both bytes of a double-byte one).
void ImeDeleteChar();
