// The mixer: every playing voice added into one stereo block, the master line's gain, the
// clip, and the notification events set once the lock is left.

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <vector>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "dsound/dsound_stream.h"
#include "mixer.h"
#include "voice.h"

namespace dsound_internal {
namespace {

// Reverb and echo tails decay into denormal numbers, which are slow on x86: flush them to
// zero while the mixer runs.
class DenormalsOff {
public:
#if defined(__SSE__)
    DenormalsOff() : saved_(_mm_getcsr()) {
        _mm_setcsr(saved_ | kFlushToZero | kDenormalsAreZero);
    }
    ~DenormalsOff() {
        _mm_setcsr(saved_);
    }

private:
    static constexpr unsigned kFlushToZero = 0x8000;
    static constexpr unsigned kDenormalsAreZero = 0x0040;
    unsigned saved_;
#endif
};

constexpr std::size_t kReservedEvents = 64;

} // namespace

Mixer::Mixer() {
    events_.reserve(kReservedEvents);
    signalling_.reserve(kReservedEvents);
}

void Mixer::AddVoiceLocked(Voice* voice) {
    if (std::find(playing_.begin(), playing_.end(), voice) == playing_.end()) {
        playing_.push_back(voice);
    }
}

void Mixer::RemoveVoiceLocked(Voice* voice) {
    const auto found = std::find(playing_.begin(), playing_.end(), voice);
    if (found != playing_.end()) {
        playing_.erase(found);
    }
}

void Mixer::Render(float* stereo, std::size_t frames) {
    const DenormalsOff denormalsOff;
    std::fill(stereo, stereo + 2 * frames, 0.0f);
    {
        std::lock_guard lock(lock_);
        for (std::size_t i = 0; i < playing_.size();) {
            if (playing_[i]->Render(stereo, frames, rate_, events_)) {
                ++i;
            } else {
                playing_.erase(playing_.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        signalling_.swap(events_);
    }
    const float master = dsound_stream::GetLineGain(dsound_stream::Line::Master);
    for (std::size_t i = 0; i < 2 * frames; ++i) {
        stereo[i] = std::clamp(stereo[i] * master, -1.0f, 1.0f);
    }
    for (HANDLE event : signalling_) {
        SetEvent(event);
    }
    signalling_.clear();
}

} // namespace dsound_internal
