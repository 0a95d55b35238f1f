// The graph's seeking interface: positions and rate of its audio.

#include <algorithm>

#include "filter_graph.h"

namespace dshow_internal {

// Answers position and rate calls from the playback, in 100-nanosecond units. Arguments are
// checked before the lock is taken, and all but GetRate need a rendered file once they get that
// far. Either pointer of GetAvailable may be null, and the range it reports always starts at 0.
HRESULT FilterGraph::GetAvailable(LONGLONG* earliest, LONGLONG* latest) {
    std::lock_guard lock(lock_);
    if (audio_ == nullptr) {
        return VFW_E_WRONG_STATE;
    }
    if (earliest != nullptr) {
        *earliest = 0;
    }
    if (latest != nullptr) {
        *latest = audio_->Duration();
    }
    return S_OK;
}

HRESULT FilterGraph::GetDuration(LONGLONG* duration) {
    if (duration == nullptr) {
        return E_POINTER;
    }
    std::lock_guard lock(lock_);
    if (audio_ == nullptr) {
        return VFW_E_WRONG_STATE;
    }
    *duration = audio_->Duration();
    return S_OK;
}

HRESULT FilterGraph::GetCurrentPosition(LONGLONG* current) {
    if (current == nullptr) {
        return E_POINTER;
    }
    std::lock_guard lock(lock_);
    if (audio_ == nullptr) {
        return VFW_E_WRONG_STATE;
    }
    *current = audio_->Position();
    return S_OK;
}

HRESULT FilterGraph::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* /*stop*/,
                                  DWORD stopFlags) {
    const DWORD positioning = currentFlags & AM_SEEKING_PositioningBitsMask;
    // A stop position cannot be set, so a request for one fails before the current position is
    // touched.
    if ((stopFlags & AM_SEEKING_PositioningBitsMask) != AM_SEEKING_NoPositioning) {
        return E_NOTIMPL;
    }
    if (positioning == AM_SEEKING_NoPositioning) {
        return S_OK;
    }
    if (current == nullptr) {
        return E_POINTER;
    }
    if (positioning != AM_SEEKING_AbsolutePositioning &&
        positioning != AM_SEEKING_RelativePositioning) {
        return E_INVALIDARG;
    }
    std::lock_guard lock(lock_);
    if (audio_ == nullptr) {
        return VFW_E_WRONG_STATE;
    }
    // A relative move counts from the playback's position now. With 4 s played of 5 s, a move of
    // 20000000 gives 60000000, which the clamp cuts to 50000000, the end.
    LONGLONG target = *current;
    if (positioning == AM_SEEKING_RelativePositioning) {
        target += audio_->Position();
    }
    target = std::clamp<LONGLONG>(target, 0, audio_->Duration());
    audio_->Seek(target);
    return S_OK;
}

HRESULT FilterGraph::SetRate(double rate) {
    // Written as a negation so that NaN is refused along with zero and negative rates.
    if (!(rate > 0)) {
        return E_INVALIDARG;
    }
    std::lock_guard lock(lock_);
    if (audio_ == nullptr) {
        return VFW_E_WRONG_STATE;
    }
    if (FAILED(audio_->SetRate(rate))) {
        return VFW_E_UNSUPPORTED_AUDIO;
    }
    // Stored only once the buffer has accepted it, so GetRate keeps reporting the last rate that
    // took effect.
    rate_ = rate;
    return S_OK;
}

HRESULT FilterGraph::GetRate(double* rate) {
    if (rate == nullptr) {
        return E_POINTER;
    }
    std::lock_guard lock(lock_);
    *rate = rate_;
    return S_OK;
}

} // namespace dshow_internal
