// The hooks of winmm_testing.h.

#include <array>
#include <atomic>
#include <mutex>

#include "mci_state.h"
#include "test_failures.h"

namespace winmm_internal {
namespace {

// Must equal the number of Call values, since a call's value is its index into failures:
// MixerGetDevCaps, the third, uses failures[2].
constexpr int kCallCount = 5;
// Read and written without the state lock; relaxed order is enough because each flag stands alone.
std::array<std::atomic<bool>, kCallCount> failures{};

} // namespace

bool ShouldFail(winmm_testing::Call call) {
    return failures[static_cast<std::size_t>(call)].load(std::memory_order_relaxed);
}

void ClearFailures() {
    for (std::atomic<bool>& failure : failures) {
        failure.store(false, std::memory_order_relaxed);
    }
}

} // namespace winmm_internal

namespace winmm_testing {

using winmm_internal::MciState;
using winmm_internal::State;

void InstallCdDrive(const std::vector<DWORD>& trackMilliseconds) {
    MciState& state = State();
    std::lock_guard lock(state.lock);
    // A new drive object replaces the old one, so holders of the former shared pointer keep theirs
    // unchanged.
    state.drive = std::make_shared<winmm_internal::CdDrive>();
    state.drive->trackMilliseconds = trackMilliseconds;
}

void RemoveCdDrive() {
    MciState& state = State();
    std::lock_guard lock(state.lock);
    state.drive.reset();
}

void FailCall(Call call) {
    winmm_internal::failures[static_cast<std::size_t>(call)].store(true, std::memory_order_relaxed);
}

std::vector<std::string> SentCommands() {
    MciState& state = State();
    std::lock_guard lock(state.lock);
    // The list is copied while the lock is held, so the caller's copy does not change with later
    // commands.
    return state.sent;
}

void ClearSentCommands() {
    MciState& state = State();
    std::lock_guard lock(state.lock);
    state.sent.clear();
}

IDirectSound8* PlaybackDirectSound() {
    MciState& state = State();
    std::lock_guard lock(state.lock);
    return state.directSound.Get();
}

void CheckPlays() {
    MciState& state = State();
    std::lock_guard lock(state.lock);
    winmm_internal::CheckPlaysLocked(state);
}

void Reset() {
    // Sent before `sent` is cleared, so that this command, recorded like the others, does not
    // remain in the list.
    mciSendStringA("close all", nullptr, 0, nullptr);
    MciState& state = State();
    {
        std::lock_guard lock(state.lock);
        state.drive.reset();
        state.sent.clear();
    }
    winmm_internal::ClearFailures();
}

} // namespace winmm_testing
