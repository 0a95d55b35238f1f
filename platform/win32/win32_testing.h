// Hooks that let tests replace what the Win32 layer reads from the machine. Programs never
// use them. Every hook is process-wide; install it before the code under test runs and
// remove it (or let the RAII helper do so) afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "win32/win32.h"

namespace win32_testing {

// The clock behind timeGetTime, Sleep and the performance counter.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint64_t NowNanoseconds() = 0;
    virtual void SleepMilliseconds(DWORD milliseconds) = 0;
};

// A clock that stands still until Advance or Sleep moves it; Sleep never waits.
class FakeClock final : public Clock {
public:
    explicit FakeClock(std::uint64_t startNanoseconds = 0) : now_(startNanoseconds) {}
    std::uint64_t NowNanoseconds() override { return now_; }
    void SleepMilliseconds(DWORD milliseconds) override;
    void AdvanceMilliseconds(std::uint64_t milliseconds) { now_ += milliseconds * 1000000; }
    void AdvanceNanoseconds(std::uint64_t nanoseconds) { now_ += nanoseconds; }
    // Every Sleep call in order, in milliseconds.
    const std::basic_string<DWORD>& Sleeps() const { return sleeps_; }

private:
    std::uint64_t now_;
    std::basic_string<DWORD> sleeps_;
};

// Installs `clock` (null restores the real clock). The clock must outlive its use.
void SetClock(Clock* clock);

// Installs a clock for the lifetime of the object.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock) { SetClock(&clock); }
    ~ScopedClock() { SetClock(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

// One MessageBoxA call as the user would have seen it.
struct MessageBoxCall {
    std::string text;     // CP932, as passed
    std::string caption;  // CP932, as passed
    std::string textUtf8;
    std::string captionUtf8;
    UINT type = 0;
};

// Routes MessageBoxA to `hook`, which returns the button chosen (IDOK, IDYES, ...).
// An empty function restores the real boxes.
void SetMessageBoxHook(std::function<int(const MessageBoxCall&)> hook);

// Makes every VirtualAlloc fail (null, ERROR_NOT_ENOUGH_MEMORY) while on.
void SetVirtualAllocFails(bool fails);
// The same for HeapAlloc and for LocalAlloc.
void SetHeapAllocFails(bool fails);
void SetLocalAllocFails(bool fails);
// Local memory blocks allocated and not yet freed.
int LiveLocalBlocks();
// Makes every CreateThread fail (null, ERROR_NOT_ENOUGH_MEMORY) while on.
void SetCreateThreadFails(bool fails);

// Makes every MoveFileExA fail (FALSE, ERROR_ACCESS_DENIED) while on, touching no file.
void SetMoveFileFails(bool fails);

// Makes GetModuleFileNameA report `windowsPath` (CP932, any separators); empty restores
// /proc/self/exe.
void SetModuleFileName(const std::string& windowsPath);

}  // namespace win32_testing

// ---------------------------------------------------------------------------------------
// Windows and messages.

namespace win32_testing {

// Failure switches: the next calls fail (RegisterClassA returns 0, CreateWindowExA null).
void SetRegisterClassFails(bool fails);
void SetCreateWindowFails(bool fails);

// The desktop size that GetSystemMetrics(SM_CXSCREEN / SM_CYSCREEN) and full screen use;
// 0 x 0 restores SDL's desktop display mode.
void SetDesktopSize(int width, int height);

// One call of a window procedure or of DefWindowProcA.
struct WindowMessage {
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};
// Records every DefWindowProcA call while on (off by default).
void RecordDefWindowProc(bool on);
std::vector<WindowMessage> DefWindowProcCalls();

// ShowCursor's display counter.
int CursorDisplayCount();

// How many times GetMessageA has gone to sleep on the message queue (without SDL's events
// running) since the process started: once per change of the queue that brought nothing
// for its filter.
unsigned MessageQueueSleeps();

// The lines of a list box window (CP932); empty for any other handle.
std::vector<std::string> ListBoxLines(HWND window);
// The client picture GDI drew into (0x00RRGGBB, *width x *height); empty when none was made.
std::vector<std::uint32_t> ClientCanvasPixels(HWND window, int* width, int* height);
// The first live window whose text (caption) is `cp932Text`, or null.
HWND FindWindowByText(const std::string& cp932Text);

// Forgets every window (no messages are sent), every class, the message queue, the quit
// flag, the cursor counter, the failure switches, the desktop size, the DefWindowProcA
// record and SDL's waiting events. The application is active again.
void ResetWindows();

// The folder of the named mutexes' lock files (a POSIX path); empty restores the default.
void SetMutexFolder(const std::string& posixFolder);

}  // namespace win32_testing

// ---------------------------------------------------------------------------------------
// Built-in modules.

namespace win32_testing {

// LoadLibraryA of the named module fails (ERROR_MOD_NOT_FOUND) while set.
void SetModuleMissing(const std::string& moduleName, bool missing);
// GetProcAddress of the named export of the module fails (ERROR_PROC_NOT_FOUND) while set.
void SetExportMissing(const std::string& moduleName, const std::string& exportName,
                      bool missing);
// Clears both kinds of switch.
void ResetModuleSwitches();
// Loads minus frees of the module (0 when it was never loaded or is unknown).
int ModuleLoadCount(const std::string& moduleName);

}  // namespace win32_testing

// ---------------------------------------------------------------------------------------
// Resources.

namespace win32_testing {

// Adds a resource (a copy of `bytes`) after those there are: FindResourceA finds the
// first match. `name` and `type` may be MAKEINTRESOURCEA values.
void AddResource(LPCSTR name, LPCSTR type, const void* bytes, std::size_t size);
// Removes the added resources; handles to them become invalid.
void ClearAddedResources();

}  // namespace win32_testing

// ---------------------------------------------------------------------------------------
// Other programs, the dialogs, the shell and drives.

namespace win32_testing {

// Waits up to `milliseconds` until every program that CreateProcessA or ShellExecuteA
// started has ended; true when they all have.
bool WaitForStartedPrograms(DWORD milliseconds);

// What a dialog program answered: whether it could be shown at all, its exit status (0: the
// user chose something) and its standard output.
struct DialogReply {
    bool shown = true;
    int exitStatus = 0;
    std::string output;
};
// Routes every dialog (file, folder, colour) to `hook` in place of zenity: the hook gets the
// argument vector zenity would get ("zenity" first, UTF-8). An empty function restores zenity.
void SetDialogHook(std::function<DialogReply(const std::vector<std::string>& arguments)> hook);

// Makes SHGetMalloc fail (E_OUTOFMEMORY) while on.
void SetShellAllocatorFails(bool fails);

// CD-ROM drives for GetDriveTypeA and GetVolumeInformationA to report (there are none
// otherwise): the drive letter ("A" to "Z"), and the volume label of its disc (CP932), or
// no disc at all.
struct CdromDrive {
    char letter = 'D';
    bool hasDisc = false;
    std::string label;
};
void SetCdromDrives(std::vector<CdromDrive> drives); // empty: none again

}  // namespace win32_testing
