// An audio path's sound buffer: the stream buffer of its synthesiser, started with a play
// and stopped once the path has fallen silent; its status tells whether a segment plays.

#include <mutex>

#include "objects.h"

namespace dmusic_internal {

PathBuffer::~PathBuffer() {
    stream_->Release();
}

void PathBuffer::StartPlay(const std::shared_ptr<PlayState>& state, MUSIC_TIME start) {
    std::lock_guard lock(control_);
    synth_->Start(state, start);
    stream_->Play(0, 0, DSBPLAY_LOOPING);
}

void PathBuffer::Close() {
    std::lock_guard lock(control_);
    synth_->Close();
    stream_->Stop();
}

void PathBuffer::SettleLocked() {
    DWORD status = 0;
    if (SUCCEEDED(stream_->GetStatus(&status)) && (status & DSBSTATUS_PLAYING) != 0 &&
        synth_->Idle()) {
        stream_->Stop();
    }
}

HRESULT PathBuffer::GetStatus(DWORD* status) {
    if (status == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    // Playing while a segment plays; the notes it leaves ringing play on unreported.
    std::lock_guard lock(control_);
    if (synth_->Playing()) {
        return stream_->GetStatus(status);
    }
    SettleLocked();
    *status = 0;
    return DS_OK;
}

HRESULT PathBuffer::Play(DWORD reserved, DWORD priority, DWORD flags) {
    std::lock_guard lock(control_);
    return stream_->Play(reserved, priority, flags);
}

HRESULT PathBuffer::Stop() {
    std::lock_guard lock(control_);
    return stream_->Stop();
}

HRESULT PathBuffer::SetFX(DWORD count, const DSEFFECTDESC* effects, DWORD* results) {
    // Effects change only on a stopped buffer: one whose music has stopped counts as
    // stopped, and the notes still ringing are cut.
    std::lock_guard lock(control_);
    if (!synth_->Playing()) {
        stream_->Stop();
    }
    return stream_->SetFX(count, effects, results);
}

HRESULT PathBuffer::GetObjectInPath(REFGUID object, DWORD index, REFGUID interfaceId,
                                    LPVOID* result) {
    return stream_->GetObjectInPath(object, index, interfaceId, result);
}

HRESULT PathBuffer::GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) {
    return stream_->GetCurrentPosition(playCursor, writeCursor);
}

HRESULT PathBuffer::Lock(DWORD offset, DWORD bytes, LPVOID* part1, DWORD* bytes1, LPVOID* part2,
                         DWORD* bytes2, DWORD flags) {
    return stream_->Lock(offset, bytes, part1, bytes1, part2, bytes2, flags);
}

HRESULT PathBuffer::SetCurrentPosition(DWORD position) {
    return stream_->SetCurrentPosition(position);
}

HRESULT PathBuffer::SetFormat(const WAVEFORMATEX* format) {
    return stream_->SetFormat(format);
}

HRESULT PathBuffer::SetVolume(LONG volume) {
    return stream_->SetVolume(volume);
}

HRESULT PathBuffer::SetPan(LONG pan) {
    return stream_->SetPan(pan);
}

HRESULT PathBuffer::SetFrequency(DWORD frequency) {
    return stream_->SetFrequency(frequency);
}

HRESULT PathBuffer::Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) {
    return stream_->Unlock(part1, bytes1, part2, bytes2);
}

} // namespace dmusic_internal
