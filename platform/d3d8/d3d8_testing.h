// The fault switches and the inspection of the Direct3D 8 device: adapters with other
// profiles and failing calls, to reach every branch of device start-up and restore; losses
// on a live device; the presented frame and the call recorder. Everything here is
// process-wide: install before the code under test runs, and restore (or let the RAII
// helpers do so) afterwards.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "d3d8/adapter_profile.h"
#include "d3d8/d3d8.h"

namespace d3d8_testing {

// Calls an adapter can be made to fail. Programs run with none.
struct AdapterFaults {
    bool direct3DCreateFails = false; // Direct3DCreate8 returns null
    bool capsFail = false;            // IDirect3D8::GetDeviceCaps fails
    bool identifierFails = false;     // GetAdapterIdentifier fails
    bool displayModeFails = false;    // GetAdapterDisplayMode fails
    // CreateDevice refusals by kind: 0 pure, 1 hardware T&L, 2 software T&L (HAL), 3 REF.
    bool createDeviceFails[4] = {false, false, false, false};
    int presentsBeforeLoss = -1; // the device is lost on the Present after this many; -1 never
    bool lossHeld = false;       // a lost device stays DEVICELOST (Reset fails) until released
    int resetFailures = 0;       // so many Reset calls fail (DEVICELOST) before one may succeed
};

// Installs the adapter that later Direct3DCreate8 calls copy, with its faults; objects
// already made keep theirs.
void SetAdapterProfile(const d3d8_internal::AdapterProfile& profile,
                       const AdapterFaults& faults = {});
void ResetAdapterProfile(); // back to the default profile, without faults

class ScopedAdapterProfile {
public:
    explicit ScopedAdapterProfile(const d3d8_internal::AdapterProfile& profile,
                                  const AdapterFaults& faults = {}) {
        SetAdapterProfile(profile, faults);
    }
    ~ScopedAdapterProfile() { ResetAdapterProfile(); }
    ScopedAdapterProfile(const ScopedAdapterProfile&) = delete;
    ScopedAdapterProfile& operator=(const ScopedAdapterProfile&) = delete;
};

// Runtime faults on a live device (one of ours).
void LoseDevice(IDirect3DDevice8* device, bool held); // lost now; held: DEVICELOST until freed
void ReleaseHeldLoss(IDirect3DDevice8* device);       // lost device may now be reset
void SetResetFailures(IDirect3DDevice8* device, int count);

// Creations a live device can be made to refuse, for the failure paths of its callers.
enum class CreationKind : int {
    kDefaultPoolTexture = 0, // CreateTexture in D3DPOOL_DEFAULT
    kSystemMemoryTexture,    // CreateTexture in D3DPOOL_SYSTEMMEM
    kImageSurface,           // CreateImageSurface
};
// The creation of `kind` that follows `successes` more successful ones fails once with
// E_OUTOFMEMORY; a later call for the same kind replaces the pending one.
void FailCreation(IDirect3DDevice8* device, CreationKind kind, int successes = 0);

// The raster threads of a live device from now on (what it queued is drawn first); 0 goes
// back to its adapter profile's number. 1 draws every call at once on the calling thread.
void SetRasterThreads(IDirect3DDevice8* device, int threads);
int RasterThreads(IDirect3DDevice8* device);

// The frame that the last Present showed, in the back buffer's format.
struct PresentedFrame {
    UINT width = 0;
    UINT height = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    UINT pitch = 0;
    std::vector<std::uint8_t> bits;
    int presentCount = 0; // presents that reached the presenter
    // The pixel at (x, y) as 0xAARRGGBB; formats without alpha read alpha 0xFF.
    D3DCOLOR Pixel(UINT x, UINT y) const;
};
// The last frame of a device presented through the memory presenter (empty otherwise).
PresentedFrame LastPresentedFrame(IDirect3DDevice8* device);

// One call as a device or Direct3D object received it. Arguments are the call's integer
// values in order; pointers are recorded as 1 (given) or 0 (null), floats as their bits.
// Draws from user pointers copy their vertex bytes (and index bytes) into `data`/`indices`;
// DrawPrimitive copies the vertices it reads from the stream.
struct RecordedCall {
    std::string name;
    std::vector<std::uint64_t> args;
    HRESULT result = D3D_OK;
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> indices;
};

// Records the calls of every device and Direct3D object while installed.
class CallRecorder {
public:
    CallRecorder();
    ~CallRecorder();
    CallRecorder(const CallRecorder&) = delete;
    CallRecorder& operator=(const CallRecorder&) = delete;

    std::vector<RecordedCall> Calls() const;
    std::vector<RecordedCall> CallsNamed(const std::string& name) const;
    void Clear();
    void Add(RecordedCall call);

private:
    mutable std::mutex mutex_;
    std::vector<RecordedCall> calls_;
};

// Direct3D leaves a buffer's contents undefined after a DISCARD lock and ours keeps them;
// with this on, every DISCARD lock fills the whole buffer with 0xCD bytes first, so a
// caller that draws what it did not write again shows it (off by default).
void SetDiscardFill(bool enabled);

// The one-pass span loops take eight pixels at a time with AVX2 where the processor has
// it; tests switch that off to check the SSE2 loops too (true restores the default).
void SetWideSpanLoops(bool enabled);

} // namespace d3d8_testing
