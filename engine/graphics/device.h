// The device layer: the one Direct3D 8 object and device of the program, as a module of
// free functions. Start-up and shutdown (the graphics step of the module order), the
// requirement setters called before start-up, the state caches and presets every drawing
// module goes through, the scene, clear and present calls, back-buffer access, the
// capability getters, the video-memory counter, and the restore after a lost device.
// Main thread only.
#pragma once

#include <cstdint>
#include <span>

#include "d3d8/d3d8.h"
#include "frame/module_steps.h"
#include "win32/win32.h"

class CTexture;
class CSurface;

// The unknown value of a cache entry.
inline constexpr DWORD kUnknownState = 0xFFFFFFFF;
inline constexpr int kRenderStateCount = 256;
inline constexpr int kStageStateCount = 256;
inline constexpr int kTextureStageCount = 4;

// Device kinds, in the order creation falls back through them.
enum DeviceKind : int {
    kPureDevice = 0,
    kHardwareTnL = 1,
    kSoftwareTnL = 2,
    kReferenceRasterizer = 3,
};

// ---------------------------------------------------------------------------------------
// Start-up and shutdown.

// Loads D3D8.DLL, chooses the formats and the device kind, creates the device and sets the
// default states, logging every step. 1 when the device is ready; 0 on any failure (the
// fatal cases before the device exists also show an error box).
int InitializeDirectXGraphics();
// Releases device, Direct3D object and library, logging the counts and the peak video
// memory; safe after a failed or missing start-up.
void DestroyDirectXGraphics();

// The device is the one start step whose failure ends module start-up. Its own reset is
// RestoreDevice, which walks the other modules.
inline constexpr ModuleSteps kDirectXGraphicsModule = {.name = "DirectXGraphics",
                                                       .start = &InitializeDirectXGraphics,
                                                       .stop = &DestroyDirectXGraphics};

// Requirements, before start-up; each can only be switched on, and start-up keeps them.
void SetSoftwareEmulation();
void SetFullColorScreen();  // prefer a 32-bit back buffer in full screen
void SetFullColorTexture(); // the creators use the FullColor format
void SetVSync();
void SetUsePixelShader();                           // requires pixel shader 1.1
void SetTextureBlendCount(int count, int required); // stores min(count, 4)

// 1 when the device's shader version is at least major.minor (unsigned comparison).
int CheckVertexShaderVersion(int major, int minor);
int CheckPixelShaderVersion(int major, int minor);

// The texture formats creators ask for: FullColor when 32-bit textures were requested,
// else Normal (GetTextureFormat) or Alpha (GetAlphaTextureFormat).
D3DFORMAT GetTextureFormat();
D3DFORMAT GetAlphaTextureFormat();

// ---------------------------------------------------------------------------------------
// Cached state. A setter that finds its value in the cache makes no device call; the
// getters read the caches only (kUnknownState when nothing is known).

void SetRenderState(DWORD state, DWORD value);                   // states 0-255
void SetTextureStageState(DWORD stage, DWORD type, DWORD value); // stages 0-3, types 0-255
// The slot holds the texture without a reference; a texture leaving the program clears
// its slots (ForgetStageTexture), so no slot outlives its texture.
void SetTexture(CTexture* texture, DWORD stage);
void GetRenderState(DWORD state, int* out);
void GetTextureStageState(DWORD stage, DWORD type, int* out);
// Both hand out their object with a reference added (null stays null); the caller releases.
void GetStageTexture(CTexture** out, DWORD stage);
void GetRenderTargetObject(CSurface** out);

// Called by the CTexture destructor: every stage slot holding `texture` becomes none.
void ForgetStageTexture(const CTexture* texture);

// Blend presets 0-7 (None, Normal, Add, Sub, Mul, OneOne, Bright, Revease) set SRCBLEND and
// DESTBLEND; 3 (Sub, drawn by an extra pass) and other values change nothing.
void SetBlendType(int type);
void SetBlendOperation(DWORD operation);
// 0 point, 1 wireframe, 2 solid flat, 3 solid Gouraud; other values change nothing.
void SetFillType(int type);
// Fog colour (alpha cleared) through the cache; FOGSTART 0.0 and FOGEND 1.0 directly on the
// device; start and end are kept for the vertex shaders.
void SetFog(float start, float end, DWORD colour);
float GetFogStart();
float GetFogEnd();

// ---------------------------------------------------------------------------------------
// Viewport and shaders.

HRESULT SetViewport(const RECT* rect); // MinZ and MaxZ stay
void GetViewportRect(RECT* out);
HRESULT SetPixelShaderConstant(DWORD reg, const void* data, DWORD count);

// ---------------------------------------------------------------------------------------
// The frame.

int BeginScene(); // scene state id = 0; 1 when the device began the scene
HRESULT EndScene();
// 1 when `id` is the scene state id; else it becomes the id and the result is 0.
int CheckStateId(DWORD id);
HRESULT ClearTarget(D3DCOLOR colour);
HRESULT ClearTargetRect(const RECT* rect, D3DCOLOR colour);
HRESULT ClearZBuffer(float z);
HRESULT ClearZBufferRect(const RECT* rect, float z);

// Presents the back buffer; a lost device is restored inside the call (RestoreDevice(0)),
// and the frame is counted in every case. The results are the device's.
HRESULT Present();
HRESULT PresentToWindowClient(HWND window);
HRESULT PresentRect(const RECT* dest, const RECT* source);
HRESULT PresentToWindow(HWND window, const RECT* dest, const RECT* source);

// Back buffer 0 becomes the render target again, with no depth surface given.
void ResetRenderTarget();

// ---------------------------------------------------------------------------------------
// Device, back buffer and capabilities.

IDirect3D8* GetDirect3D();                  // no reference added
IDirect3DDevice8* GetDevice();              // no reference added; null without a device
int GetBackBuffer(IDirect3DSurface8** out); // 1 with a reference the caller releases
D3DFORMAT GetBackBufferFormat();
int GetBackBufferWidth();
int GetBackBufferHeight();
// Locks the whole back buffer. Re-entrant: while locked it returns 1 at once and leaves
// the outputs unwritten.
int LockBackBuffer(void** bits, int* pitch);
void UnlockBackBuffer();

int GetMaxSkinBones(); // 23, or (MaxVertexShaderConst - 27) / 3
int GetMaxTextureBlendStages();
int GetMaxSimultaneousTextures();
int GetMaxTextureWidth();
int GetMaxTextureHeight();
int GetAvailableVideoMemory(); // MB
int IsSoftwareVertexProcessing();

// ---------------------------------------------------------------------------------------
// The video-memory counter: signed bytes with the peak they reached.

void AddVideoMemoryUsage(std::int32_t bytes);
std::int32_t GetVideoMemoryUsage();
std::int32_t GetVideoMemoryPeak();

// ---------------------------------------------------------------------------------------
// Device loss and restore.

// Resets the device for the current window mode and rebuilds every module's video memory
// around it: each module of the restore order gives up its video memory, the device is reset
// (10 failed tries close the program, RequestExit), each module rebuilds in the same order,
// and the cached viewport and states are replayed. `skipTest` leaves out the
// cooperative-level test, so a working device is reset too (the window switch).
void RestoreDevice(int skipTest);
// The modules RestoreDevice walks, in their order (engine/app hands over the program's
// order; a restore without one walks no module). The entries must outlive their use.
void SetDeviceWalks(std::span<const ModuleSteps* const> walks);
std::span<const ModuleSteps* const> GetDeviceWalks();
// Remembers the depth-stencil surface that a restore attaches again (not owning).
void SetRenderTargetObject(CSurface* surface);
// Called by the CSurface destructor: forgets `surface` when it is the remembered one.
void ForgetDepthStencil(const CSurface* surface);
