// The device layer's one state block, shared by its source files (device_startup.cpp,
// state_cache.cpp, device_frame.cpp, device_restore.cpp) and by nothing else.
#pragma once

#include <array>
#include <cstdint>

#include "d3d8/d3d8.h"
#include "graphics/device.h"

namespace device_layer {

// Requirement flags set before start-up; start-up does not clear them.
struct Requirements {
    int softwareEmulation = 0;
    int fullColorScreen = 0;
    int fullColorTexture = 0;
    int vSync = 0;
    int usePixelShader = 0;
    int textureBlendCount = 0;
    int textureBlendRequired = 0;
};

// The capabilities start-up keeps of D3DCAPS8.
struct Capabilities {
    int hardwareRasterization = 0;
    int hardwareTnL = 0;
    int pureDevice = 0;
    int wBuffer = 0;
    int anisotropy = 0;
    int blendOperation = 0;
    int nonPowerOfTwo = 0;
    int nonSquare = 0;
    int mipmap = 0;
    int cubeTexture = 0;
    int volumeTexture = 0;
    DWORD maxTextureWidth = 0;
    DWORD maxTextureHeight = 0;
    DWORD maxTextureBlendStages = 0;
    DWORD maxSimultaneousTextures = 0;
    DWORD maxPrimitiveCount = 0;
    DWORD maxVertexIndex = 0;
    float maxPointSize = 0.0f;
    DWORD maxActiveLights = 0;
    DWORD pixelShaderVersion = 0;
    DWORD vertexShaderVersion = 0;
    DWORD maxVertexShaderConst = 0;
    DWORD maxVertexBlendMatrixIndex = 0;
};

struct DeviceState {
    IDirect3D8* direct3D = nullptr;
    IDirect3DDevice8* device = nullptr;
    HMODULE library = nullptr;

    D3DFORMAT desktopFormat = D3DFMT_UNKNOWN;
    D3DFORMAT backBufferFormat = D3DFMT_UNKNOWN;
    D3DFORMAT candidate16 = D3DFMT_UNKNOWN;
    D3DFORMAT candidate32 = D3DFMT_UNKNOWN;
    D3DFORMAT normalFormat = D3DFMT_UNKNOWN;
    D3DFORMAT alphaFormat = D3DFMT_UNKNOWN;
    D3DFORMAT fullColorFormat = D3DFMT_UNKNOWN;

    Requirements requirements;
    DWORD requiredPixelShader = 0;
    DWORD requiredVertexShader = 0;
    int kind = 0;
    int softwareVertexProcessing = 1;
    Capabilities caps;
    int skinBones = 23;
    D3DPRESENT_PARAMETERS present{};

    std::array<DWORD, kRenderStateCount> renderStates{};
    std::array<std::array<DWORD, kStageStateCount>, kTextureStageCount> stageStates{};
    std::array<CTexture*, kTextureStageCount> textures{};
    D3DVIEWPORT8 viewport{};
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    DWORD sceneStateId = 0;
    int backBufferLocked = 0;
    CSurface* depthStencil = nullptr;

    // Zero at program start; never cleared.
    std::int32_t videoMemory = 0;
    std::int32_t videoMemoryPeak = 0;
};

DeviceState& State();

// Every cache entry unknown and every texture slot none.
void ClearCaches();
// The present parameters for the mode, built by start-up and again by every restore.
void BuildPresentParameters(int windowed, int resizable);

} // namespace device_layer
