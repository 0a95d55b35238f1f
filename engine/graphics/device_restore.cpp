// Device loss and restore: the modules give up their video memory, the device is reset for
// the current window mode, the modules rebuild, and the cached states are replayed.

#include "frame/app_settings.h"
#include "frame/log.h"
#include "graphics/device.h"
#include "graphics/device_state.h"
#include "graphics/surface.h"

using device_layer::State;

namespace {

constexpr int kResetTries = 10;
constexpr DWORD kResetRetryMilliseconds = 100;

std::span<const ModuleSteps* const> deviceWalks;

} // namespace

std::span<const ModuleSteps* const> GetDeviceWalks() {
    return deviceWalks;
}

void SetDeviceWalks(std::span<const ModuleSteps* const> walks) {
    deviceWalks = walks;
}

void RestoreDevice(int skipTest) {
    auto& s = State();
    IDirect3DDevice8* device = s.device;
    if (device == nullptr) return;
    if (skipTest == 0 && device->TestCooperativeLevel() == D3D_OK) return;

    device_layer::BuildPresentParameters(IsWindowMode(), IsResizableWindow());
    const std::span<const ModuleSteps* const> walks = deviceWalks;
    for (const ModuleSteps* module : walks) {
        if (module->onLostDevice != nullptr) module->onLostDevice();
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
    for (const ModuleSteps* module : walks) {
        if (module->onResetDevice != nullptr) module->onResetDevice();
    }

    // The reset left the device's defaults: the viewport and every known state are replayed,
    // so that the caches and the device agree again. The texture slots are forgotten instead
    // (the next draw sets its texture).
    s.textures.fill(nullptr);
    device->SetViewport(&s.viewport);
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
