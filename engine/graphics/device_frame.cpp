// The per-frame device calls: the scene bracket, clears and presents; back-buffer access,
// the device and capability getters, and the video-memory counter.

#include "frame/app_settings.h"
#include "frame/message_loop.h"
#include "graphics/device.h"
#include "graphics/device_state.h"

using device_layer::State;

namespace {

// A lost device is restored inside the present that reported it; every present counts.
HRESULT PresentAndCount(const RECT* source, const RECT* dest, HWND window) {
    IDirect3DDevice8* device = State().device;
    // Stands as the answer when there is no device; such a present still adds to the frame count.
    HRESULT result = D3DERR_INVALIDCALL;
    if (device != nullptr) {
        result = device->Present(source, dest, window, nullptr);
        // With 0, RestoreDevice first tests the cooperative level and returns at once if the
        // device answers D3D_OK. The caller still gets D3DERR_DEVICELOST for this present, even
        // when the restore succeeds.
        if (result == D3DERR_DEVICELOST) RestoreDevice(0);
    }
    AddFrameCount(1);
    return result;
}

HRESULT ClearRects(const RECT* rect, DWORD flags, D3DCOLOR colour, float z) {
    IDirect3DDevice8* device = State().device;
    if (device == nullptr) return D3DERR_INVALIDCALL;
    if (rect == nullptr) return device->Clear(0, nullptr, flags, colour, z, 0);
    const D3DRECT area{rect->left, rect->top, rect->right, rect->bottom};
    return device->Clear(1, &area, flags, colour, z, 0);
}

} // namespace

// The stored id is reset with or without a device, so CheckStateId does not match against ids from
// the previous scene.
int BeginScene() {
    auto& s = State();
    s.sceneStateId = 0;
    return s.device != nullptr && SUCCEEDED(s.device->BeginScene()) ? 1 : 0;
}

HRESULT EndScene() {
    IDirect3DDevice8* device = State().device;
    return device != nullptr ? device->EndScene() : D3DERR_INVALIDCALL;
}

// Answers 1 when id equals the one stored last, otherwise stores it and answers 0. After
// BeginScene the stored id is 0, so the ids 5, 5, 7 give 0, 1, 0, while a first id of 0 gives 1.
int CheckStateId(DWORD id) {
    auto& s = State();
    if (s.sceneStateId == id) return 1;
    s.sceneStateId = id;
    return 0;
}

HRESULT ClearTarget(D3DCOLOR colour) {
    return ClearRects(nullptr, D3DCLEAR_TARGET, colour, 0.0f);
}
HRESULT ClearTargetRect(const RECT* rect, D3DCOLOR colour) {
    // ClearRects takes a null rectangle to mean the whole target, so null has to be refused here.
    if (rect == nullptr) return D3DERR_INVALIDCALL;
    return ClearRects(rect, D3DCLEAR_TARGET, colour, 0.0f);
}
HRESULT ClearZBuffer(float z) {
    return ClearRects(nullptr, D3DCLEAR_ZBUFFER, 0, z);
}
HRESULT ClearZBufferRect(const RECT* rect, float z) {
    if (rect == nullptr) return D3DERR_INVALIDCALL;
    return ClearRects(rect, D3DCLEAR_ZBUFFER, 0, z);
}

HRESULT Present() {
    return PresentAndCount(nullptr, nullptr, GetWindowHandle());
}

// Source and destination are the same rectangle, so the top-left part of the back buffer, as large
// as the client area, is copied without scaling.
HRESULT PresentToWindowClient(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return PresentAndCount(&client, &client, window);
}

// Callers pass the destination first, but PresentAndCount takes the source first, as the device
// does.
HRESULT PresentRect(const RECT* dest, const RECT* source) {
    return PresentAndCount(source, dest, GetWindowHandle());
}

HRESULT PresentToWindow(HWND window, const RECT* dest, const RECT* source) {
    return PresentAndCount(source, dest, window);
}

void ResetRenderTarget() {
    IDirect3DSurface8* backBuffer = nullptr;
    if (GetBackBuffer(&backBuffer) == 0) return;
    // GetBackBuffer answered 1, so the device exists. The null second argument leaves it without a
    // depth buffer.
    State().device->SetRenderTarget(backBuffer, nullptr);
    backBuffer->Release();
}

IDirect3D8* GetDirect3D() {
    return State().direct3D;
}
IDirect3DDevice8* GetDevice() {
    return State().device;
}

// On 1 the caller owns a reference to the surface and must release it.
int GetBackBuffer(IDirect3DSurface8** out) {
    IDirect3DDevice8* device = State().device;
    if (out == nullptr || device == nullptr) return 0;
    *out = nullptr;
    return SUCCEEDED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, out)) && *out != nullptr ? 1
                                                                                                : 0;
}

D3DFORMAT GetBackBufferFormat() {
    return State().present.BackBufferFormat;
}
int GetBackBufferWidth() {
    return static_cast<int>(State().present.BackBufferWidth);
}
int GetBackBufferHeight() {
    return static_cast<int>(State().present.BackBufferHeight);
}

int LockBackBuffer(void** bits, int* pitch) {
    auto& s = State();
    // A lock already held answers 1 without writing bits or pitch, so the caller has to keep the
    // values from the first lock.
    if (s.backBufferLocked != 0) return 1;
    IDirect3DSurface8* backBuffer = nullptr;
    if (GetBackBuffer(&backBuffer) == 0) return 0;
    D3DLOCKED_RECT locked{};
    s.backBufferLocked = SUCCEEDED(backBuffer->LockRect(&locked, nullptr, 0)) ? 1 : 0;
    if (s.backBufferLocked != 0) {
        if (bits != nullptr) *bits = locked.pBits;
        if (pitch != nullptr) *pitch = locked.Pitch;
    }
    // Drops the reference that GetBackBuffer added. The swap chain keeps the surface, which stays
    // locked until UnlockBackBuffer fetches it again.
    backBuffer->Release();
    return s.backBufferLocked;
}

void UnlockBackBuffer() {
    auto& s = State();
    if (s.backBufferLocked == 0) return;
    IDirect3DSurface8* backBuffer = nullptr;
    if (GetBackBuffer(&backBuffer) == 0) return;
    backBuffer->UnlockRect();
    backBuffer->Release();
    s.backBufferLocked = 0;
}

int GetMaxSkinBones() {
    return State().skinBones;
}
int GetMaxTextureBlendStages() {
    return static_cast<int>(State().caps.maxTextureBlendStages);
}
int GetMaxSimultaneousTextures() {
    return static_cast<int>(State().caps.maxSimultaneousTextures);
}
int GetMaxTextureWidth() {
    return static_cast<int>(State().caps.maxTextureWidth);
}
int GetMaxTextureHeight() {
    return static_cast<int>(State().caps.maxTextureHeight);
}

int GetAvailableVideoMemory() {
    IDirect3DDevice8* device = State().device;
    // The device answers in bytes and the shift leaves whole megabytes: 268435456 gives 256.
    return device != nullptr ? static_cast<int>(device->GetAvailableTextureMem() >> 20) : 0;
}

int IsSoftwareVertexProcessing() {
    return State().softwareVertexProcessing;
}

// A negative count gives memory back and leaves the peak alone: from zero, +100, -40 and +20 end
// with a usage of 80 and a peak of 100.
void AddVideoMemoryUsage(std::int32_t bytes) {
    auto& s = State();
    s.videoMemory += bytes;
    if (s.videoMemory > s.videoMemoryPeak) s.videoMemoryPeak = s.videoMemory;
}

std::int32_t GetVideoMemoryUsage() {
    return State().videoMemory;
}
std::int32_t GetVideoMemoryPeak() {
    return State().videoMemoryPeak;
}
