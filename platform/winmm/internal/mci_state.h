// The state of MCI for the whole process: the open devices with their notifications, the
// DirectSound object they play through, and the watcher thread that reports the ends of
// their plays.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "com_ref.h"
#include "mci_device.h"
#include "wakeup.h"

namespace winmm_internal {

struct OpenDevice {
    MCIDEVICEID id = 0;
    std::string name; // its alias (or element, or "cdaudio"), in lower case
    std::unique_ptr<Device> device;
    HWND notifyWindow = nullptr;
    bool notifyPending = false; // a play waits to report its end
};

// Every member is used under `lock`, which is never held while the watcher is joined.
struct MciState {
    std::mutex lock;
    std::vector<OpenDevice> devices;
    MCIDEVICEID lastId = 0;
    // While a device is open: where plays go, and the thread that watches them.
    ComRef<IDirectSound8> directSound;
    std::shared_ptr<Wakeup> wakeup;
    std::thread watcher;
    std::shared_ptr<CdDrive> drive; // none: the machine has no CD drive
    std::vector<std::string> sent;  // for tests
};

// The process's one state. It is never destroyed: a program that exits with devices open
// leaves them to the process's end.
MciState& State();

// The playback objects, made when missing: false when DirectSound cannot be made.
bool EnsurePlaybackLocked(MciState& state);
Playback PlaybackOf(const MciState& state);

// A watcher thread taken out of the state, to be ended once the lock is released.
class RetiredWatcher {
public:
    RetiredWatcher() = default;
    RetiredWatcher(RetiredWatcher&&) = default;
    RetiredWatcher& operator=(RetiredWatcher&&) = delete;
    ~RetiredWatcher();

private:
    friend RetiredWatcher RetireIfIdleLocked(MciState& state);
    std::shared_ptr<Wakeup> wakeup_;
    std::thread thread_;
};
// With no device open, lets go of the playback objects and hands out the watcher.
RetiredWatcher RetireIfIdleLocked(MciState& state);

// Ends the plays that have run out and posts their notifications; true while a device's
// plays must be polled for.
bool CheckPlaysLocked(MciState& state);

// MM_MCINOTIFY to `window` (none: nothing).
void PostNotify(HWND window, WPARAM flag, MCIDEVICEID id);

} // namespace winmm_internal
