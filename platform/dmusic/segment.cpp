// Segments and the states of their plays.

#include <mutex>

#include "objects.h"

namespace dmusic_internal {

// Holds what a segment needs for its plays and hands each play a state of its own. SetRepeats and
// SetStartPoint store values under lock_, and NewPlay copies them, so a change reaches later plays
// and not those already begun. The sequence itself is shared between them.
Segment* FindSegment(IUnknown* object) {
    return dynamic_cast<Segment*>(object);
}

HRESULT Segment::SetRepeats(DWORD repeats) {
    std::lock_guard lock(lock_);
    repeats_ = repeats;
    return S_OK;
}

HRESULT Segment::SetStartPoint(MUSIC_TIME start) {
    // The start must lie inside the sequence: with a length of 768, 0 to 767 are accepted and 768
    // is not.
    if (start < 0 || start >= sequence_->length) {
        return DMUS_E_OUT_OF_RANGE;
    }
    std::lock_guard lock(lock_);
    start_ = start;
    return S_OK;
}

// Nothing is loaded: the call only checks that the target is an audio path or an initialized
// performance.
HRESULT Segment::Download(IUnknown* audioPath) {
    if (FindAudioPath(audioPath) != nullptr) {
        return S_OK;
    }
    Performance* performance = FindPerformance(audioPath);
    if (performance == nullptr) {
        return E_INVALIDARG;
    }
    return performance->Initialized() ? S_OK : DMUS_E_NOT_INIT;
}

std::shared_ptr<PlayState> Segment::NewPlay(MUSIC_TIME* start) {
    auto state = std::make_shared<PlayState>();
    state->sequence = sequence_;
    state->segment = this;
    std::lock_guard lock(lock_);
    state->repeatsLeft = repeats_;
    *start = start_;
    return state;
}

HRESULT SegmentState::GetSeek(MUSIC_TIME* seek) {
    if (seek == nullptr) {
        return E_INVALIDARG;
    }
    *seek = synth_->Seek(*state_);
    return S_OK;
}

} // namespace dmusic_internal
