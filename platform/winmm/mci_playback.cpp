// MCI's DirectSound object and the watcher thread that reports the ends of plays.

#include <chrono>

#include "mci_state.h"

namespace winmm_internal {
namespace {

// How often a playing sequencer is looked at.
constexpr std::chrono::milliseconds kPollInterval{10};

// The watcher thread's body. It sleeps without limit until signalled, and only while
// CheckPlaysLocked reports a device that needs polling does it wake every 10 ms. It holds its own
// share of the wakeup, so the state can let go of its pointer while the thread still waits.
void WatchPlays(std::shared_ptr<Wakeup> wakeup) {
    bool poll = false;
    while (wakeup->Wait(poll ? std::optional(kPollInterval) : std::nullopt)) {
        MciState& state = State();
        std::lock_guard lock(state.lock);
        poll = CheckPlaysLocked(state);
    }
}

} // namespace

MciState& State() {
    static MciState* const state = new MciState();
    return *state;
}

bool EnsurePlaybackLocked(MciState& state) {
    if (state.directSound) {
        return true;
    }
    if (FAILED(DirectSoundCreate8(nullptr, state.directSound.Put(), nullptr))) {
        return false;
    }
    state.wakeup = std::make_shared<Wakeup>();
    state.watcher = std::thread(WatchPlays, state.wakeup);
    return true;
}

Playback PlaybackOf(const MciState& state) {
    return Playback{state.directSound.Get(), state.wakeup};
}

RetiredWatcher::~RetiredWatcher() {
    // A moved-from or empty object has no joinable thread and does nothing. The join needs the
    // state's lock to be free, because the thread may be waiting for it in WatchPlays.
    if (thread_.joinable()) {
        wakeup_->Stop();
        thread_.join();
    }
}

RetiredWatcher RetireIfIdleLocked(MciState& state) {
    RetiredWatcher retired;
    if (state.devices.empty() && state.directSound) {
        state.directSound.Reset();
        // The move leaves `state.wakeup` null, and the next open makes a fresh wakeup and thread.
        retired.wakeup_ = std::move(state.wakeup);
        retired.thread_ = std::move(state.watcher);
    }
    return retired;
}

bool CheckPlaysLocked(MciState& state) {
    bool poll = false;
    for (OpenDevice& open : state.devices) {
        // TakeEnd comes first so that an end is taken even when no notification waits for it.
        if (open.device->TakeEnd() && open.notifyPending) {
            open.notifyPending = false;
            PostNotify(open.notifyWindow, MCI_NOTIFY_SUCCESSFUL, open.id);
        }
        poll = poll || open.device->NeedsPolling();
    }
    return poll;
}

void PostNotify(HWND window, WPARAM flag, MCIDEVICEID id) {
    if (window != nullptr) {
        PostMessageA(window, MM_MCINOTIFY, flag, static_cast<LPARAM>(id));
    }
}

} // namespace winmm_internal
