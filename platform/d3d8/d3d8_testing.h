// The adapter profile, the call recorder and the fault hooks of the Direct3D 8 device.
// Programs run on the default profile; tests install others to reach every branch of
// device start-up and restore. Everything here is process-wide: install before the code
// under test runs, and restore (or let the RAII helpers do so) afterwards.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "d3d8/d3d8.h"

namespace d3d8_testing {

// What the one adapter reports, and which calls fail.
struct AdapterProfile {
    std::string description = "Software Rasterizer";
    std::string driver = "d3d8soft";
    std::uint32_t driverVersionHigh = 0x00040008; // product 4, version 8
    std::uint32_t driverVersionLow = 0x00010000;  // 1.0
    DWORD vendorId = 0;
    DWORD deviceId = 0;
    DWORD whqlLevel = 0; // reported unless D3DENUM_NO_WHQL_LEVEL is given

    // The desktop's mode; a size of 0 x 0 takes GetSystemMetrics(SM_CXSCREEN / SM_CYSCREEN).
    D3DDISPLAYMODE desktop{0, 0, 60, D3DFMT_X8R8G8B8};
    std::vector<D3DDISPLAYMODE> modes;          // full-screen modes, in enumeration order
    std::vector<D3DFORMAT> textureFormats;      // CheckDeviceFormat(TEXTURE) and CreateTexture
    std::vector<D3DFORMAT> renderTargetFormats; // render targets and back buffers
    std::vector<D3DFORMAT> depthFormats;
    D3DCAPS8 caps{};                     // DeviceType is filled in per query
    UINT textureMemoryBytes = 64u << 20; // the default pool's budget

    // Faults.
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

// The default profile: desktop X8R8G8B8 of the Win32 layer's desktop size; 640 x 480 modes in
// R5G6B5 and X8R8G8B8; textures in formats 21-26; render targets 21-26 and 30; D16, D24S8, D24X8,
// D32; hardware rasterisation without hardware T&L; four stages; no shaders.
AdapterProfile DefaultAdapterProfile();

// Installs the profile that later Direct3DCreate8 calls copy; objects already made keep
// theirs.
void SetAdapterProfile(const AdapterProfile& profile);
void ResetAdapterProfile(); // back to DefaultAdapterProfile()
AdapterProfile CurrentAdapterProfile();

class ScopedAdapterProfile {
public:
    explicit ScopedAdapterProfile(const AdapterProfile& profile) { SetAdapterProfile(profile); }
    ~ScopedAdapterProfile() { ResetAdapterProfile(); }
    ScopedAdapterProfile(const ScopedAdapterProfile&) = delete;
    ScopedAdapterProfile& operator=(const ScopedAdapterProfile&) = delete;
};

// Runtime faults on a live device (one of ours).
void LoseDevice(IDirect3DDevice8* device, bool held); // lost now; held: DEVICELOST until freed
void ReleaseHeldLoss(IDirect3DDevice8* device);       // lost device may now be reset
void SetResetFailures(IDirect3DDevice8* device, int count);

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
// Draws from user pointers copy their vertex bytes (and index bytes) into `data`/`indices`.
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

// The one-pass span loops take eight pixels at a time with AVX2 where the processor has
// it; tests switch that off to check the SSE2 loops too (true restores the default).
void SetWideSpanLoops(bool enabled);

} // namespace d3d8_testing
