// The application's settings and run-time state: one global block of plain values that the
// configuration hook (GameInit) sets before start-up and the window, the pump and the
// modules read. Nothing here locks: the setters are meant for the time before the window
// exists, and everything runs on the main thread.
#pragma once

#include <cstdint>

#include "win32/win32.h"

// Size of the texts of the settings block (names and the program's folder), with the zero.
inline constexpr int kSettingsTextBytes = 256;

// Which modules InitializeModules starts.
enum ModuleFlags : std::uint32_t {
    kUseGraphics = 0x1,
    kUseInput = 0x2,
    kUseSound = 0x4,
    kUseDirectMusic = 0x8,
    kUseDirectShow = 0x10,
    kUseDirectPlay = 0x20,
    kUseMediaStream = 0x40,
    kUseMci = 0x80,
    // The thread manager runs in place of the module order; MessageLoop blocks.
    kUseThreads = 0x100,
};

// A handler the window procedure calls for one message id, with the message's word and long
// parameters; its result is ignored.
using MessageCallbackProc = LONG (*)(DWORD wParam, LONG lParam);

struct MessageCallback {
    UINT message;
    MessageCallbackProc proc;
};

inline constexpr int kMaxMessageCallbacks = 64;

// ---------------------------------------------------------------------------------------
// Setters, for the configuration hook.

// Texts longer than 255 bytes are cut at the last whole CP932 character that fits.
void SetApplicationName(const char* name);
void SetMenuName(const char* name);
void SetScreenSize(int width, int height);
void SetShowStartupText(int show);
void SetCaptionedWindow(int captioned);
void SetWindowMode(int windowed); // 1 windowed, 0 full screen
void SetResizableWindow(int resizable);
void SetShowCursor(int show);
void SetShowFps(int show);
void SetFrameRate(int framesPerSecond); // 0 switches pacing off
void SetUseFlags(std::uint32_t flags);  // stored with kUseGraphics added
// Returns 1, or 0 (nothing stored) when the table already holds kMaxMessageCallbacks.
int AddMessageCallback(UINT message, MessageCallbackProc proc);

// ---------------------------------------------------------------------------------------
// Getters.

const char* GetApplicationName();
const char* GetMenuName();
void GetScreenSize(int* width, int* height); // null pointers are skipped
void GetWindowPosition(int* x, int* y);      // the last WM_MOVE; nulls skipped
int IsShowStartupText();
int IsWindowMode();
int IsResizableWindow();
int IsCaptionedWindow();
int IsShowCursor();
int IsShowFps();
int IsThreadedMode(); // 1 when kUseThreads is set
int GetFrameRate();
std::uint32_t GetUseFlags();
int IsApplicationActive();
HWND GetWindowHandle(); // null before the window exists and from WM_CLOSE on
HINSTANCE GetInstanceHandle();

// Finds the program's folder (the module path cut at its last "\"), keeps it and makes it
// the current directory. A module path without "\" is used whole; a failure to change the
// directory is ignored.
void SetCurrentDirectoryToExe();

// The program's folder as SetCurrentDirectoryToExe kept it (empty before the first call),
// copied into a static buffer that the next call overwrites.
const char* GetExeDirectory();

// Sets the exit flag and posts WM_CLOSE to the main window (a thread message while there is
// none). Returns the result of the post.
BOOL RequestExit();
int IsExitRequested();

// ---------------------------------------------------------------------------------------
// Run-time state kept by the frame itself (entry, window procedure, message pump).

void SetInstanceHandle(HINSTANCE instance);
void SetWindowHandle(HWND window);
void SetApplicationActive(int active);
void SetWindowPosition(int x, int y);

// The process's arguments, program path first, as the program's main received them; they
// are handed to GameMain. Without a call: no arguments (count 0, a vector holding null).
void SetProgramArguments(int argc, char** argv);
int GetProgramArgumentCount();
char** GetProgramArguments();

// The last message taken from the queue; its word parameter is the process's exit code.
MSG* GetLastMessage();

// Calls every registered callback for `message`, in the order of registration.
void CallMessageCallbacks(UINT message, WPARAM wParam, LPARAM lParam);
