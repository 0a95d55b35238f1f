// The 2D effect module's state pair: SetupEffectBlend sets the states every untextured
// screen-space shape relies on and draws blend mode 3 (Sub) for every 2D batch of the
// engine; FinishEffectBlend closes a Sub pass. Sub is drawn as three passes over the
// render target: invert it, add the source (SRCALPHA, ONE), invert it again, which leaves
// destination - source x alpha, clamped at 0.
//
// A Sub draw: SetupEffectBlend(3); then the caller's textures and vertex format (after the
// setter, which unbinds stages 0-3 and sets format 0x44), SetBlendType(2) and the draw;
// then FinishEffectBlend(). The blend factors stay at INVDESTCOLOR, ZERO afterwards: every
// draw sets its own blend type first. Main thread only.
#pragma once

#include "d3d8/d3d8.h"
#include "frame/module_steps.h"

// The untextured pre-transformed vertex of the effect shapes (20 bytes, format 0x44).
struct EffectVertex {
    float x; // screen pixels
    float y;
    float z;         // always 0
    float rhw;       // always 1
    D3DCOLOR colour; // 0xAARRGGBB
};
static_assert(sizeof(EffectVertex) == 20);

inline constexpr DWORD kEffectVertexFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

// Logs the module's banner and builds the inversion quad over the screen. Returns 1.
int InitializeEffect();
// Logs the module's banner; there is nothing to free.
void DestroyEffect();

inline constexpr ModuleSteps kEffectModule = {
    .name = "effect", .start = &InitializeEffect, .stop = &DestroyEffect};

// Keeps `mode`, then (through the state cache) turns depth, alpha test, lighting and fog off,
// culling off, solid Gouraud fill, no texture on stages 0-3, and vertex format 0x44 on the
// device. Mode 3 inverts the render target and leaves the Add factors set; any other mode
// is handed to SetBlendType.
void SetupEffectBlend(int mode);
// After a Sub pass (the kept mode is 3): unbinds stages 0-3, sets format 0x44 and inverts
// the render target back. Otherwise nothing.
void FinishEffectBlend();
