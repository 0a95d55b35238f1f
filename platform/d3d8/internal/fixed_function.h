// Fixed-function transform and lighting: untransformed FVF vertices into clip space, lit in
// camera space, with vertex fog and the user clip distances.
//
// Lighting follows Direct3D 8: per light, attenuation 1 / (a0 + a1 d + a2 d^2) (1 for
// directional lights, 0 beyond the range) and the spot factor; the diffuse colour is
// emissive + ambient x (global ambient + sum of the lights' ambient) + diffuse x sum of
// N.L x light diffuse, with the diffuse colour's alpha; the specular colour (when
// SPECULARENABLE) is specular x sum of (N.H)^power x light specular, only where N.L > 0,
// with H from the direction to the eye (LOCALVIEWER) or to -z. Material colours come from
// the material or, with COLORVERTEX, from the vertex colours the material sources name.
#pragma once

#include <array>
#include <vector>

#include "clipping.h"
#include "d3d8/d3d8.h"
#include "fvf_layout.h"

namespace d3d8_internal {

inline constexpr int kMaxLights = 8;

struct LightSlot {
    bool set = false;
    bool enabled = false;
    D3DLIGHT8 light{};
};

// The device's transform and lighting state.
struct TransformStates {
    D3DMATRIX world{}, view{}, projection{}; // identity after SetDefaults
    std::array<LightSlot, kMaxLights> lights{};
    D3DMATERIAL8 material{};
    std::array<std::array<float, 4>, kMaxUserClipPlanes> clipPlanes{};
    void SetDefaults();
};

// The light Direct3D 8 enables when LightEnable finds none set: white, directional, down +z.
D3DLIGHT8 DefaultLight();

// What a draw's vertices are transformed and lit with, from the states, once per draw.
struct FixedFunctionSetup {
    struct Light {
        DWORD type = D3DLIGHT_DIRECTIONAL;
        std::array<float, 3> diffuse{}, specular{}, ambient{};
        std::array<float, 3> position{};  // camera space
        std::array<float, 3> direction{}; // camera space, unit: where the light shines
        float range = 0, falloff = 0, attenuation[3] = {};
        float cosInner = 1, cosOuter = 1; // of half the spot's cone angles
    };
    float worldViewProjection[4][4];
    float worldView[4][4];
    float world[4][4];
    float normal[3][3]; // inverse transpose of world x view (zero when singular)
    bool lighting = false;
    bool specular = false;
    bool normalizeNormals = false;
    bool localViewer = true;
    bool colourVertex = true;
    DWORD diffuseSource = D3DMCS_COLOR1, specularSource = D3DMCS_COLOR2;
    DWORD ambientSource = D3DMCS_MATERIAL, emissiveSource = D3DMCS_MATERIAL;
    std::array<float, 4> ambient{}; // the global ambient colour, r g b a
    D3DMATERIAL8 material{};
    std::vector<Light> lights;
    DWORD fogMode = D3DFOG_NONE; // vertex fog into the specular alpha
    float fogStart = 0, fogEnd = 1, fogDensity = 1;
    bool rangeFog = false;
    DWORD userPlanes = 0;
    float planes[kMaxUserClipPlanes][4]; // world space
};

// `renderStates` are the device's 256.
void PrepareFixedFunction(const TransformStates& states, const DWORD* renderStates,
                          FixedFunctionSetup& setup);

// Transforms the vertices numbered numbers[0 .. count) (or first + 0, 1, ... when numbers
// is null) of layout `layout` at base + number x stride into out[0 .. count).
void TransformFixedFunction(const FixedFunctionSetup& setup, const FvfLayout& layout,
                            const std::uint8_t* base, UINT stride, UINT first, const UINT* numbers,
                            std::size_t count, ClipVertex* out);

} // namespace d3d8_internal
