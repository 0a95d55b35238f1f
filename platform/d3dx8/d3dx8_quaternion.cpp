// Quaternion interpolation of the D3DX surface.
#include <cmath>

#include "d3dx8/d3dx8.h"

D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* q1,
                                    const D3DXQUATERNION* q2, float t) {
    const D3DXQUATERNION a = *q1, b = *q2; // out may be either
    float cosine = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation: go the shorter way round.
    const float sign = cosine < 0.0f ? -1.0f : 1.0f;
    cosine *= sign;
    float wa = 1.0f - t, wb = t;
    if (cosine < 0.9999f) {
        const float angle = std::acos(std::fmin(cosine, 1.0f));
        const float inverseSine = 1.0f / std::sin(angle);
        wa = std::sin((1.0f - t) * angle) * inverseSine;
        wb = std::sin(t * angle) * inverseSine;
    }
    wb *= sign;
    *out = D3DXQUATERNION{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z,
                          wa * a.w + wb * b.w};
    return out;
}
