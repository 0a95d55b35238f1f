// The float mixer of one DirectSound object: the voices that play, rendered into
// interleaved stereo at the output's rate.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

#include "win32/win32.h"

namespace dsound_internal {

class Voice;

class Mixer {
public:
    static constexpr DWORD kDefaultRate = 44100;
    // The most frames a voice renders at a time.
    static constexpr std::size_t kBlockFrames = 256;

    Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Guards the playing list, every voice's state and its effects' parameters.
    std::mutex& Lock() { return lock_; }

    DWORD RateLocked() const { return rate_; }
    void SetRateLocked(DWORD rate) { rate_ = rate; }
    void AddVoiceLocked(Voice* voice);
    void RemoveVoiceLocked(Voice* voice);

    // Mixes `frames` stereo frames of every playing voice into `stereo` (overwritten),
    // clipped to [-1, 1], then sets the events of the notifications passed meanwhile. Only
    // the output calls it, from one thread at a time.
    void Render(float* stereo, std::size_t frames);

private:
    std::mutex lock_;
    DWORD rate_ = kDefaultRate;
    std::vector<Voice*> playing_;
    std::vector<HANDLE> events_;     // collected under the lock
    std::vector<HANDLE> signalling_; // being set, outside the lock
};

} // namespace dsound_internal
