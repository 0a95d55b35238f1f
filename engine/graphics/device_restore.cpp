// Device loss and restore: the modules give up their video memory, the device is reset for
// the current window mode, the modules rebuild, and the cached states are replayed.

#include <array>

#include "frame/app_settings.h"
#include "frame/log.h"
#include "graphics/device.h"
#include "graphics/device_state.h"
#include "graphics/device_walks.h"
#include "graphics/surface.h"

using device_layer::State;

namespace {

constexpr int kResetTries = 10;
constexpr DWORD kResetRetryMilliseconds = 100;

// The modules that hold video memory, in their restore order. Modules join this table as
// they are built: textures, sprites, list sprites, primitives and the 3D modules follow.
constexpr std::array kBuiltInWalks = {
    DeviceWalk{"surface", &SurfaceOnLostDevice, &SurfaceOnResetDevice},
};

std::span<const DeviceWalk> installedWalks;

} // namespace

std::span<const DeviceWalk> GetDeviceWalks() {
    if (!installedWalks.empty()) return installedWalks;
    return kBuiltInWalks;
}

void SetDeviceWalks(std::span<const DeviceWalk> walks) {
    installedWalks = walks;
}

void RestoreDevice(int skipTest) {
    auto& s = State();
    IDirect3DDevice8* device = s.device;
    if (device == nullptr) return;
    if (skipTest == 0 && device->TestCooperativeLevel() == D3D_OK) return;

    device_layer::BuildPresentParameters(IsWindowMode(), IsResizableWindow());
    const std::span<const DeviceWalk> walks = GetDeviceWalks();
    for (const DeviceWalk& walk : walks) {
        if (walk.onLostDevice != nullptr) walk.onLostDevice();
    }

    bool reset = false;
    for (int i = 0; i < kResetTries && !reset; ++i) {
        reset = SUCCEEDED(device->Reset(&s.present));
        if (!reset) Sleep(kResetRetryMilliseconds);
    }
    if (!reset) {
        Log("--------------------------------------------------\n");
        Log("         デバイスの復旧が出来ませんでした         \n");
        Log("--------------------------------------------------\n");
        RequestExit();
        return;
    }

    device->ResourceManagerDiscardBytes(0);
    for (const DeviceWalk& walk : walks) {
        if (walk.onResetDevice != nullptr) walk.onResetDevice();
    }
    // RestoreTransform (the view and projection of the 3D part) joins here with the camera.

    s.textures.fill(nullptr);
    for (DWORD state = 0; state < kRenderStateCount; ++state) {
        if (s.renderStates[state] != kUnknownState) {
            device->SetRenderState(state, s.renderStates[state]);
        }
    }
    for (DWORD type = 0; type < kStageStateCount; ++type) {
        for (DWORD stage = 0; stage < kTextureStageCount; ++stage) {
            if (s.stageStates[stage][type] != kUnknownState) {
                device->SetTextureStageState(stage, type, s.stageStates[stage][type]);
            }
        }
    }
    if (s.depthStencil != nullptr) s.depthStencil->SetDepthStencil();
}

void SetRenderTargetObject(CSurface* surface) {
    State().depthStencil = surface;
}

void ForgetDepthStencil(const CSurface* surface) {
    auto& s = State();
    if (surface != nullptr && s.depthStencil == surface) s.depthStencil = nullptr;
}

void GetRenderTargetObject(CSurface** out) {
    if (out == nullptr) return;
    *out = State().depthStencil;
    if (*out != nullptr) (*out)->AddRef();
}
