// The primary buffer: the output's format. It holds no samples of its own; SetFormat sets
// the rate the mixer renders at.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "device.h"
#include "sample_format.h"
#include "test_failures.h"

namespace dsound_internal {
namespace {

// Provides the one primary buffer object that a device shares among its callers; its main effect
// is to change the rate of the mixer and the output. OpenPrimaryBuffer creates it on first use and
// after that hands out the same object with one more reference, until Release clears the device's
// pointer with the last one. Both work under the device's lock, as does SetFormat, which closes
// the output, changes the mixer's rate and opens the output again. The play state is only
// remembered for GetStatus, and volume, pan and frequency are refused.
constexpr DWORD kPrimaryFlags =
    DSBCAPS_PRIMARYBUFFER | DSBCAPS_LOCSOFTWARE | DSBCAPS_STICKYFOCUS | DSBCAPS_GLOBALFOCUS;

class PrimaryBuffer final : public IDirectSoundBuffer {
public:
    explicit PrimaryBuffer(std::shared_ptr<Device> device) : device_(std::move(device)) {}
    PrimaryBuffer(const PrimaryBuffer&) = delete;
    PrimaryBuffer& operator=(const PrimaryBuffer&) = delete;

    HRESULT QueryInterface(REFIID interfaceId, LPVOID* result) override {
        if (result == nullptr) {
            return E_INVALIDARG;
        }
        if (interfaceId != IID_IDirectSoundBuffer && interfaceId != IID_IUnknown) {
            *result = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        *result = static_cast<IDirectSoundBuffer*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        // The device hands out this object while it is listed there: drop it under the
        // device's lock, so that no new reference is taken from a count of 0.
        std::unique_lock lock(device_->lock);
        // Counting down and clearing device_->primary happen in one hold of the lock, so
        // OpenPrimaryBuffer finds either null or an object with at least one reference.
        const ULONG left = --references_;
        if (left == 0) {
            device_->primary = nullptr;
            // Deleting drops this object's share of the device, perhaps the last one, so the lock
            // inside the device has to be released first.
            lock.unlock();
            delete this;
        }
        return left;
    }

    HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) override {
        if (playCursor != nullptr) {
            *playCursor = 0;
        }
        if (writeCursor != nullptr) {
            *writeCursor = 0;
        }
        return DS_OK;
    }
    HRESULT GetStatus(DWORD* status) override {
        if (status == nullptr) {
            return DSERR_INVALIDPARAM;
        }
        *status = playing_ ? DSBSTATUS_PLAYING | DSBSTATUS_LOOPING : 0;
        return DS_OK;
    }
    // The primary's memory is never written by programs.
    HRESULT Lock(DWORD, DWORD, LPVOID*, DWORD*, LPVOID*, DWORD*, DWORD) override {
        return DSERR_PRIOLEVELNEEDED;
    }
    HRESULT Unlock(LPVOID, DWORD, LPVOID, DWORD) override { return DSERR_INVALIDCALL; }
    HRESULT Play(DWORD reserved, DWORD /*priority*/, DWORD flags) override {
        if (reserved != 0 || (flags & DSBPLAY_LOOPING) == 0) {
            return DSERR_INVALIDPARAM;
        }
        playing_ = true;
        return DS_OK;
    }
    HRESULT Stop() override {
        playing_ = false;
        return DS_OK;
    }
    HRESULT SetCurrentPosition(DWORD) override { return DSERR_INVALIDCALL; }
    HRESULT SetVolume(LONG) override { return DSERR_CONTROLUNAVAIL; }
    HRESULT SetPan(LONG) override { return DSERR_CONTROLUNAVAIL; }
    HRESULT SetFrequency(DWORD) override { return DSERR_CONTROLUNAVAIL; }

    HRESULT SetFormat(const WAVEFORMATEX* format) override {
        if (format == nullptr) {
            return DSERR_INVALIDPARAM;
        }
        std::lock_guard lock(device_->lock);
        if (device_->level < DSSCL_PRIORITY) {
            return DSERR_PRIOLEVELNEEDED;
        }
        // Only the rate is used further on: 8-bit mono and 16-bit stereo at 22050 Hz have the same
        // effect here.
        const std::optional<SampleFormat> sample = ReadSampleFormat(*format);
        if (!sample || ShouldFail(dsound_testing::Call::SetFormat)) {
            return DSERR_BADFORMAT;
        }
        if (device_->output == nullptr) {
            return DSERR_NODRIVER;
        }
        DWORD previous = 0;
        {
            // The mixer's lock is taken for each access to the rate and not held across Close or
            // Open: the SDL output's Close waits for a running callback, which is inside the
            // mixer's Render.
            std::lock_guard mixing(device_->mixer->Lock());
            previous = device_->mixer->RateLocked();
        }
        if (sample->rate == previous) {
            return DS_OK;
        }
        // The output stops taking frames before the mixer's rate changes under it.
        device_->output->Close();
        {
            std::lock_guard mixing(device_->mixer->Lock());
            device_->mixer->SetRateLocked(sample->rate);
        }
        if (device_->output->Open(sample->rate)) {
            return DS_OK;
        }
        {
            // The output refused the new rate, so the mixer goes back to the old one before the
            // output is opened again. DSERR_BADFORMAT then means that sound goes on at the old
            // rate, DSERR_NODRIVER that no output is open.
            std::lock_guard mixing(device_->mixer->Lock());
            device_->mixer->SetRateLocked(previous);
        }
        return device_->output->Open(previous) ? DSERR_BADFORMAT : DSERR_NODRIVER;
    }

private:
    ~PrimaryBuffer() = default;

    const std::shared_ptr<Device> device_;
    std::atomic<ULONG> references_{1};
    // Atomic because Play, Stop and GetStatus use it without the device's lock.
    std::atomic<bool> playing_{false};
};

} // namespace

HRESULT OpenPrimaryBuffer(const std::shared_ptr<Device>& device, DWORD flags,
                          IDirectSoundBuffer** buffer) {
    if ((flags & ~kPrimaryFlags) != 0) {
        return DSERR_INVALIDPARAM;
    }
    if (ShouldFail(dsound_testing::Call::CreatePrimaryBuffer)) {
        return DSERR_GENERIC;
    }
    std::lock_guard lock(device->lock);
    if (device->primary != nullptr) {
        device->primary->AddRef();
    } else {
        device->primary = new PrimaryBuffer(device);
    }
    *buffer = device->primary;
    return DS_OK;
}

} // namespace dsound_internal
