// The device's transform and lighting states: transforms, material, lights, clip planes.
#include <cmath>
#include <cstring>

#include "d3d8/d3d8_testing.h"
#include "device.h"

namespace d3d8_internal {
namespace {

// Keeps the fixed-function inputs of a draw, namely matrices, material, lights and clip planes, in
// transforms_. A setter checks its arguments, copies the data in and calls TransformChanged,
// because DrawTransformed reuses its prepared fixed-function state until a serial moves. A refused
// call changes no state. Setters are recorded with their result, while the getters only copy
// values out.
D3DMATRIX* TransformSlot(TransformStates& states, D3DTRANSFORMSTATETYPE state) {
    switch (state) {
    case D3DTS_WORLD:
        return &states.world;
    case D3DTS_VIEW:
        return &states.view;
    case D3DTS_PROJECTION:
        return &states.projection;
    default:
        return nullptr;
    }
}

bool Valid(const D3DLIGHT8& l) {
    if (l.Type != D3DLIGHT_POINT && l.Type != D3DLIGHT_SPOT && l.Type != D3DLIGHT_DIRECTIONAL) {
        return false;
    }
    if (l.Type != D3DLIGHT_DIRECTIONAL) {
        // The tests are written as negated passes so that NaN, for which these comparisons are
        // false, is refused along with negative values.
        if (!(l.Range >= 0.0f) || !(l.Attenuation0 >= 0.0f) || !(l.Attenuation1 >= 0.0f) ||
            !(l.Attenuation2 >= 0.0f)) {
            return false;
        }
        // All three factors at zero would make the attenuation divisor zero at any distance; 0, 1,
        // 0 is accepted.
        if (l.Attenuation0 == 0.0f && l.Attenuation1 == 0.0f && l.Attenuation2 == 0.0f) {
            return false;
        }
    }
    // Spot and directional lights need a direction, and a zero vector cannot be normalised. A
    // point light's direction is not looked at.
    if (l.Type != D3DLIGHT_POINT) {
        const D3DVECTOR& d = l.Direction;
        if (!(d.x * d.x + d.y * d.y + d.z * d.z > 0.0f)) return false;
    }
    // The inner cone may not be wider than the outer: Theta 0.5 with Phi 0.3 is refused, while
    // equal angles pass.
    if (l.Type == D3DLIGHT_SPOT && !(l.Theta >= 0.0f && l.Theta <= l.Phi && l.Phi <= 3.14159265f)) {
        return false;
    }
    return true;
}

} // namespace

// Also zeroes the vertex shader constants, which are stored outside transforms_.
void Device::SetDefaultTransformStates() {
    transforms_.SetDefaults();
    std::memset(vertexConstants_, 0, sizeof(vertexConstants_));
    TransformChanged();
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    const auto guard = Guard();
    D3DMATRIX* slot = TransformSlot(transforms_, state);
    const HRESULT result = slot != nullptr && matrix != nullptr ? D3D_OK : D3DERR_INVALIDCALL;
    if (result == D3D_OK) {
        *slot = *matrix;
        TransformChanged();
    }
    if (Recording()) {
        d3d8_testing::RecordedCall call{"SetTransform", {state, Given(matrix)}, result, {}, {}};
        // The matrix is recorded even when the state was refused; only a null pointer leaves the
        // data empty.
        if (matrix != nullptr) {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(matrix->m);
            call.data.assign(bytes, bytes + sizeof(matrix->m));
        }
        RecordCall(std::move(call));
    }
    return result;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
    const auto guard = Guard();
    const D3DMATRIX* slot = TransformSlot(transforms_, state);
    if (slot == nullptr || matrix == nullptr) return D3DERR_INVALIDCALL;
    *matrix = *slot;
    return D3D_OK;
}

HRESULT Device::SetMaterial(const D3DMATERIAL8* material) {
    const auto guard = Guard();
    HRESULT result = D3DERR_INVALIDCALL;
    if (material != nullptr && material->Power >= 0.0f) {
        transforms_.material = *material;
        TransformChanged();
        result = D3D_OK;
    }
    return Record("SetMaterial", {Given(material)}, result);
}

HRESULT Device::GetMaterial(D3DMATERIAL8* material) {
    const auto guard = Guard();
    if (material == nullptr) return D3DERR_INVALIDCALL;
    *material = transforms_.material;
    return D3D_OK;
}

HRESULT Device::SetLight(DWORD index, const D3DLIGHT8* light) {
    const auto guard = Guard();
    HRESULT result = D3DERR_INVALIDCALL;
    if (index < kMaxLights && light != nullptr && Valid(*light)) {
        // Leaves slot.enabled as it was, so replacing a light that is on keeps it on.
        LightSlot& slot = transforms_.lights[index];
        slot.set = true;
        slot.light = *light;
        TransformChanged();
        result = D3D_OK;
    }
    return Record("SetLight", {index, Given(light)}, result);
}

HRESULT Device::GetLight(DWORD index, D3DLIGHT8* light) {
    const auto guard = Guard();
    if (index >= kMaxLights || light == nullptr) return D3DERR_INVALIDCALL;
    const LightSlot& slot = transforms_.lights[index];
    if (!slot.set) return D3DERR_NOTFOUND;
    *light = slot.light;
    return D3D_OK;
}

HRESULT Device::LightEnable(DWORD index, BOOL enable) {
    const auto guard = Guard();
    HRESULT result = D3DERR_INVALIDCALL;
    if (index < kMaxLights) {
        LightSlot& slot = transforms_.lights[index];
        // Switching a slot that was never set, on or off, first fills it with the default light,
        // after which GetLight succeeds instead of returning D3DERR_NOTFOUND.
        if (!slot.set) {
            slot.set = true;
            slot.light = DefaultLight();
        }
        slot.enabled = enable != FALSE;
        TransformChanged();
        result = D3D_OK;
    }
    return Record("LightEnable", {index, DWORD(enable)}, result);
}

HRESULT Device::SetClipPlane(DWORD index, const float* plane) {
    const auto guard = Guard();
    HRESULT result = D3DERR_INVALIDCALL;
    if (index < kMaxUserClipPlanes && plane != nullptr) {
        std::memcpy(transforms_.clipPlanes[index].data(), plane, 4 * sizeof(float));
        TransformChanged();
        result = D3D_OK;
    }
    // The full record reads four floats from the plane, so null has to leave here first; the
    // second argument, 0 or 1, tells the two cases apart.
    if (plane == nullptr) return Record("SetClipPlane", {index, 0}, result);
    return Record("SetClipPlane",
                  {index, 1, FloatBits(plane[0]), FloatBits(plane[1]), FloatBits(plane[2]),
                   FloatBits(plane[3])},
                  result);
}

} // namespace d3d8_internal
