// The Sub pass pair and the effect module's start and stop steps.

#include "graphics/effect_blend.h"

#include <algorithm>
#include <array>

#include "frame/app_settings.h"
#include "frame/log.h"
#include "frame/message_loop.h"
#include "graphics/device.h"

namespace {

constexpr int kSubBlend = 3;
constexpr int kAddBlend = 2;
constexpr int kInvertBlend = 7; // Revease: INVDESTCOLOR, ZERO
constexpr int kGouraudFill = 3;

struct EffectState {
    int mode = 0;
    std::array<EffectVertex, 4> inversionQuad{};
};

EffectState state;

// A fan over (0, 0)-(width, height) in opaque white, which Revease turns into 1 - dest.
void BuildInversionQuad(float width, float height) {
    constexpr D3DCOLOR kWhite = 0xFFFFFFFF;
    state.inversionQuad = {{
        {0.0f, 0.0f, 0.0f, 1.0f, kWhite},
        {width, 0.0f, 0.0f, 1.0f, kWhite},
        {width, height, 0.0f, 1.0f, kWhite},
        {0.0f, height, 0.0f, 1.0f, kWhite},
    }};
}

// The quad covers the screen and the back buffer: in a resizable window the back buffer is
// the desktop's size, and a quad of the screen size alone would leave Sub an Add beyond it.
// The device scissors the rest to the viewport.
void FitInversionQuad() {
    int width = 0;
    int height = 0;
    GetScreenSize(&width, &height);
    width = std::max(width, GetBackBufferWidth());
    height = std::max(height, GetBackBufferHeight());
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    if (state.inversionQuad[2].x != w || state.inversionQuad[2].y != h) BuildInversionQuad(w, h);
}

// No texture on any stage and the effect vertex format: the inversion quad is plain white.
void SetUntexturedStates() {
    for (DWORD stage = 0; stage < kTextureStageCount; ++stage) {
        SetTexture(nullptr, stage);
    }
    IDirect3DDevice8* device = GetDevice();
    if (device != nullptr) device->SetVertexShader(kEffectVertexFormat);
}

void DrawInversionQuad() {
    SetBlendType(kInvertBlend);
    IDirect3DDevice8* device = GetDevice();
    if (device != nullptr) {
        device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, state.inversionQuad.data(),
                                sizeof(EffectVertex));
    }
}

} // namespace

int InitializeEffect() {
    Log("\n============================================== Initialize Effect\n");
    state.mode = 0;
    int width = 0;
    int height = 0;
    GetScreenSize(&width, &height);
    BuildInversionQuad(static_cast<float>(width), static_cast<float>(height));
    return 1;
}

void DestroyEffect() {
    Log("\n============================================== Destroy Effect\n");
}

void SetupEffectBlend(int mode) {
    state.mode = mode;
    SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    SetRenderState(D3DRS_LIGHTING, FALSE);
    SetRenderState(D3DRS_FOGENABLE, FALSE);
    SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    SetFillType(kGouraudFill);
    SetUntexturedStates();
    if (mode == kSubBlend) {
        FitInversionQuad();
        DrawInversionQuad();
        SetBlendType(kAddBlend);
        AddPrimitiveCount(2);
    } else {
        SetBlendType(mode);
    }
}

void FinishEffectBlend() {
    if (state.mode != kSubBlend) return;
    // The draw between bound its own textures and vertex format: the inversion needs its
    // own again, or it would be drawn textured and read with the caller's vertex layout.
    SetUntexturedStates();
    DrawInversionQuad();
    AddPrimitiveCount(2);
}
