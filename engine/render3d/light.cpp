// The light table.

#include "render3d/light.h"

#include <array>
#include <cstring>

#include "frame/vector3.h"

namespace {

// Stores four light records, a caller's value for each and one ambient level in a single file-wide
// table. Setters and getters reach a record through Find, whose null result turns a bad index into
// a no-op. Lights start zeroed and get their type only from SetLight, while colours, direction and
// position may be set before or after it.
struct LightTable {
    std::array<D3DLIGHT8, kLightCount> lights{};
    std::array<int, kLightCount> values{};
    float ambient = 0.0f;
};

LightTable table;

// The record of `index`, or null outside 0-3 (compared unsigned, so -1 is outside too).
D3DLIGHT8* Find(int index) {
    return static_cast<unsigned>(index) < unsigned(kLightCount) ? &table.lights[std::size_t(index)]
                                                                : nullptr;
}

} // namespace

// Changes only the type and the kept value, so colours and vectors set earlier survive.
void SetLight(int index, int value) {
    D3DLIGHT8* light = Find(index);
    if (light == nullptr) return;
    light->Type = D3DLIGHT_DIRECTIONAL;
    table.values[std::size_t(index)] = value;
}

void SetAmbientLight(float ambient) {
    table.ambient = ambient;
}

void SetLightDiffuse(int index, float red, float green, float blue) {
    if (D3DLIGHT8* light = Find(index)) light->Diffuse = {red, green, blue, 1.0f};
}

void SetLightSpecular(int index, float red, float green, float blue) {
    if (D3DLIGHT8* light = Find(index)) light->Specular = {red, green, blue, 1.0f};
}

void SetLightDirection(int index, CVector3* direction) {
    D3DLIGHT8* light = Find(index);
    if (light == nullptr || direction == nullptr) return;
    // Normalising happens before the copy, so the caller's vector and the stored direction end up
    // equal.
    direction->Normalize();
    light->Direction = {direction->x, direction->y, direction->z};
}

void SetLightPosition(int index, const CVector3* position) {
    D3DLIGHT8* light = Find(index);
    if (light == nullptr || position == nullptr) return;
    light->Position = {position->x, position->y, position->z};
}

float* GetAmbientLight(float* out) {
    if (out != nullptr) *out = table.ambient;
    return out;
}

void GetLightDiffuse(int index, float* red, float* green, float* blue) {
    const D3DLIGHT8* light = Find(index);
    if (light == nullptr) return;
    if (red != nullptr) *red = light->Diffuse.r;
    if (green != nullptr) *green = light->Diffuse.g;
    if (blue != nullptr) *blue = light->Diffuse.b;
}

void GetLightSpecular(int index, float* red, float* green, float* blue) {
    const D3DLIGHT8* light = Find(index);
    if (light == nullptr) return;
    if (red != nullptr) *red = light->Specular.r;
    if (green != nullptr) *green = light->Specular.g;
    if (blue != nullptr) *blue = light->Specular.b;
}

// Returns out in every case, so the result does not reveal a bad index; fill the vector beforehand
// if that matters.
CVector3* GetLightDirection(int index, CVector3* out) {
    const D3DLIGHT8* light = Find(index);
    if (light != nullptr && out != nullptr) {
        *out = CVector3(light->Direction.x, light->Direction.y, light->Direction.z);
    }
    return out;
}

CVector3* GetLightPosition(int index, CVector3* out) {
    const D3DLIGHT8* light = Find(index);
    if (light != nullptr && out != nullptr) {
        *out = CVector3(light->Position.x, light->Position.y, light->Position.z);
    }
    return out;
}

int GetLightValue(int index) {
    // A kept value of 0 looks the same as a bad index.
    return Find(index) != nullptr ? table.values[std::size_t(index)] : 0;
}

// The pointer leads into the table itself, so later setter calls show through it.
const D3DLIGHT8* GetLight(int index) {
    return Find(index);
}

void ClearLight(int index) {
    // The type is zeroed as well, so the light needs SetLight again to be directional.
    if (D3DLIGHT8* light = Find(index)) std::memset(light, 0, sizeof(*light));
}
