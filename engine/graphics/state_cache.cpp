// The cached render states, stage states and stage textures, the blend, fill and fog
// presets, and the viewport.

#include <array>
#include <bit>

#include "graphics/device.h"
#include "graphics/device_state.h"
#include "graphics/texture.h"

using device_layer::State;

namespace {

struct BlendFactors {
    DWORD source;
    DWORD dest;
};

// Indexed by blend type; type 3 (Sub) is drawn by an extra pass and changes nothing here.
constexpr std::array<BlendFactors, 8> kBlendFactors = {{
    {D3DBLEND_ONE, D3DBLEND_ZERO},             // 0 None
    {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA}, // 1 Normal
    {D3DBLEND_SRCALPHA, D3DBLEND_ONE},         // 2 Add
    {0, 0},                                    // 3 Sub
    {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR},        // 4 Mul
    {D3DBLEND_ONE, D3DBLEND_ONE},              // 5 OneOne
    {D3DBLEND_DESTCOLOR, D3DBLEND_ONE},        // 6 Bright
    {D3DBLEND_INVDESTCOLOR, D3DBLEND_ZERO},    // 7 Revease
}};

struct FillModes {
    DWORD fill;
    DWORD shade;
};

constexpr std::array<FillModes, 4> kFillModes = {{
    {D3DFILL_POINT, D3DSHADE_GOURAUD},
    {D3DFILL_WIREFRAME, D3DSHADE_GOURAUD},
    {D3DFILL_SOLID, D3DSHADE_FLAT},
    {D3DFILL_SOLID, D3DSHADE_GOURAUD},
}};

} // namespace

// A value equal to the cached one is not sent again. Setting a cached state directly on the device
// would therefore leave the cache wrong, and a later call with the cached value would be dropped.
// Without a device the value is still stored.
void SetRenderState(DWORD state, DWORD value) {
    auto& s = State();
    if (state >= kRenderStateCount || s.renderStates[state] == value) return;
    s.renderStates[state] = value;
    if (s.device != nullptr) s.device->SetRenderState(state, value);
}

void SetTextureStageState(DWORD stage, DWORD type, DWORD value) {
    auto& s = State();
    if (stage >= kTextureStageCount || type >= kStageStateCount) return;
    if (s.stageStates[stage][type] == value) return;
    s.stageStates[stage][type] = value;
    if (s.device != nullptr) s.device->SetTextureStageState(stage, type, value);
}

// The slot keeps a plain pointer and adds no reference, so a texture that goes away must be taken
// out with ForgetStageTexture. The comparison is by CTexture pointer: setting the same object
// again does nothing, even if its GetTexture result has changed.
void SetTexture(CTexture* texture, DWORD stage) {
    auto& s = State();
    if (stage >= kTextureStageCount || s.textures[stage] == texture) return;
    s.textures[stage] = texture;
    if (s.device != nullptr) {
        s.device->SetTexture(stage, texture != nullptr ? texture->GetTexture() : nullptr);
    }
}

// Reads the cache, not the device. An index out of range gives kUnknownState rather than leaving
// the output unset.
void GetRenderState(DWORD state, int* out) {
    if (out == nullptr) return;
    *out = state < kRenderStateCount ? static_cast<int>(State().renderStates[state])
                                     : static_cast<int>(kUnknownState);
}

void GetTextureStageState(DWORD stage, DWORD type, int* out) {
    if (out == nullptr) return;
    *out = stage < kTextureStageCount && type < kStageStateCount
               ? static_cast<int>(State().stageStates[stage][type])
               : static_cast<int>(kUnknownState);
}

void GetStageTexture(CTexture** out, DWORD stage) {
    if (out == nullptr) return;
    *out = stage < kTextureStageCount ? State().textures[stage] : nullptr;
    // The added reference is the caller's to release, unlike the slot's own pointer, which holds
    // none.
    if (*out != nullptr) (*out)->AddRef();
}

// Clears the texture from each stage that holds it, in the cache only, with no call to the device.
// Otherwise GetStageTexture could hand out a dead pointer, and a new texture at the same address
// would look already set.
void ForgetStageTexture(const CTexture* texture) {
    if (texture == nullptr) return;
    for (CTexture*& slot : State().textures) {
        if (slot == texture) slot = nullptr;
    }
}

void SetBlendType(int type) {
    // Type 3 must return here, because its table entry of zeros is a placeholder and not a pair of
    // blend factors.
    if (type < 0 || type >= static_cast<int>(kBlendFactors.size()) || type == 3) return;
    // Both factors pass through the cache, so going from type 1 to type 2 sends only the
    // destination factor; the source factor is the same.
    SetRenderState(D3DRS_SRCBLEND, kBlendFactors[type].source);
    SetRenderState(D3DRS_DESTBLEND, kBlendFactors[type].dest);
}

void SetBlendOperation(DWORD operation) {
    SetRenderState(D3DRS_BLENDOP, operation);
}

void SetFillType(int type) {
    // Types outside 0 to 3 keep the current modes. Types 2 and 3 both fill solid and differ only
    // in flat or Gouraud shading.
    if (type < 0 || type >= static_cast<int>(kFillModes.size())) return;
    SetRenderState(D3DRS_FILLMODE, kFillModes[type].fill);
    SetRenderState(D3DRS_SHADEMODE, kFillModes[type].shade);
}

void SetFog(float start, float end, DWORD colour) {
    auto& s = State();
    // The top byte is cleared before caching, so colours that differ only in alpha count as equal:
    // 0xFF102030 is stored as 0x102030.
    SetRenderState(D3DRS_FOGCOLOR, colour & 0xFFFFFF);
    // The vertex shaders compute the fog factor from start and end themselves, so the
    // device's range stays 0 to 1. These two go past the cache.
    if (s.device != nullptr) {
        // The device takes these floats as their raw bits in a DWORD, so a plain numeric cast
        // would be wrong: 1.0f must arrive as 0x3F800000, not as 1.
        s.device->SetRenderState(D3DRS_FOGSTART, std::bit_cast<DWORD>(0.0f));
        s.device->SetRenderState(D3DRS_FOGEND, std::bit_cast<DWORD>(1.0f));
    }
    // GetFogStart and GetFogEnd return these values, not the 0 to 1 range given to the device.
    s.fogStart = start;
    s.fogEnd = end;
}

float GetFogStart() {
    return State().fogStart;
}
float GetFogEnd() {
    return State().fogEnd;
}

HRESULT SetViewport(const RECT* rect) {
    auto& s = State();
    // A null rectangle leaves the stored viewport as it was.
    if (rect == nullptr) return D3DERR_INVALIDCALL;
    s.viewport.X = static_cast<DWORD>(rect->left);
    s.viewport.Y = static_cast<DWORD>(rect->top);
    // The rectangle's right and bottom are exclusive: (10, 20)-(650, 500) is stored as a 640 x 480
    // viewport at (10, 20).
    s.viewport.Width = static_cast<DWORD>(rect->right - rect->left);
    s.viewport.Height = static_cast<DWORD>(rect->bottom - rect->top);
    // The viewport is already stored by now, so GetViewportRect reports the new rectangle even
    // when this returns an error or the device refuses it.
    if (s.device == nullptr) return D3DERR_INVALIDCALL;
    return s.device->SetViewport(&s.viewport);
}

void GetViewportRect(RECT* out) {
    if (out == nullptr) return;
    const D3DVIEWPORT8& v = State().viewport;
    out->left = static_cast<LONG>(v.X);
    out->top = static_cast<LONG>(v.Y);
    // Adds the origin back to the size, so the result is the rectangle that was passed to
    // SetViewport.
    out->right = static_cast<LONG>(v.X + v.Width);
    out->bottom = static_cast<LONG>(v.Y + v.Height);
}

// Not cached: each call goes to the device when there is one. The count is in registers of four
// floats, so data must hold 4 * count floats.
HRESULT SetPixelShaderConstant(DWORD reg, const void* data, DWORD count) {
    IDirect3DDevice8* device = State().device;
    if (device == nullptr) return D3DERR_INVALIDCALL;
    return device->SetPixelShaderConstant(reg, data, count);
}
