// What a DirectSound object and its buffers share: the mixer, the output, the cooperative
// level and the one primary buffer.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "dsound/dsound.h"
#include "dsound/dsound_stream.h"
#include "mixer.h"
#include "output.h"

namespace dsound_internal {

struct Device {
    const std::shared_ptr<Mixer> mixer = std::make_shared<Mixer>();

    // Guards the members below (never taken inside the mixer's lock).
    std::mutex lock;
    bool initialized = false;
    DWORD level = 0; // 0 until SetCooperativeLevel
    std::unique_ptr<Output> output;
    IDirectSoundBuffer* primary = nullptr; // while it lives
};

// The DirectSound object.
class DirectSound final : public IDirectSound8 {
public:
    DirectSound() = default;
    DirectSound(const DirectSound&) = delete;
    DirectSound& operator=(const DirectSound&) = delete;

    HRESULT QueryInterface(REFIID interfaceId, LPVOID* result) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer,
                              LPUNKNOWN outer) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD level) override;
    HRESULT Compact() override;
    HRESULT Initialize(const GUID* device) override;

    const std::shared_ptr<Device>& SharedDevice() const { return device_; }

private:
    ~DirectSound();

    std::atomic<ULONG> references_{1};
    const std::shared_ptr<Device> device_ = std::make_shared<Device>();
};

// Our object behind an interface pointer, or null.
DirectSound* FindDirectSound(IDirectSound8* directSound);

// The device's primary buffer with one more reference (made at the first request).
HRESULT OpenPrimaryBuffer(const std::shared_ptr<Device>& device, DWORD flags,
                          IDirectSoundBuffer** buffer);
// A secondary buffer over its own silent memory, after checking the description.
HRESULT CreateSecondaryBuffer(const std::shared_ptr<Device>& device,
                              const DSBUFFERDESC& description, IDirectSoundBuffer** buffer);
// A secondary buffer over a stream.
HRESULT CreateStreamBuffer(const std::shared_ptr<Device>& device, const DSBUFFERDESC& description,
                           std::shared_ptr<dsound_stream::Source> source, dsound_stream::Line line,
                           IDirectSoundBuffer8** buffer);

// Hundredths of a decibel as linear gains: the volume, and the two sides of a pan (which
// only turns down the side away from it).
float VolumeGain(LONG volume);
void PanGains(LONG pan, float& left, float& right);

} // namespace dsound_internal
