// The six immediate draws of CTexture: one textured quad each, four vertices drawn as a fan.

#include <cstddef>

#include "frame/math_table.h"
#include "frame/message_loop.h"
#include "graphics/device.h"
#include "graphics/effect_blend.h"
#include "graphics/texture.h"

namespace {

// Pre-transformed vertex with a colour and one texture set (28 bytes, format 0x144).
struct TextureVertex {
    // The device reads these fields as raw bytes in the order the vertex format lays down:
    // position with rhw, then the diffuse colour, then the texture coordinates. Reordering them or
    // adding one breaks every draw in this file.
    float x;
    float y;
    float z;
    float rhw;
    D3DCOLOR colour;
    float u;
    float v;
};
static_assert(sizeof(TextureVertex) == 28);

constexpr DWORD kTextureVertexFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// Brings a priority into the depth range: 32768 becomes 0.5, and values from 0 up to but not
// including 65536 stay below 1.
constexpr float kPriorityScale = 1.0f / 65536.0f;
constexpr int kSubBlend = 3;
constexpr int kAddBlend = 2;

// Texture coordinates of a source rectangle: the texel offset inside each edge, over the
// requested size.
struct SourceCoords {
    float u0, v0, u1, v1;
};

// Moves each edge inwards so that filtering does not pick up neighbouring texels. If the offset
// were 0.5, a source from 0 to 64 in a requested width of 256 would give 0.5/256 and 63.5/256.
SourceCoords Coords(float left, float top, float right, float bottom, float invWidth,
                    float invHeight) {
    const float t = GetTexelOffset();
    return {(left + t) * invWidth, (top + t) * invHeight, (right - t) * invWidth,
            (bottom - t) * invHeight};
}

// The corners of a destination rectangle plus the screen offset: top-left, top-right,
// bottom-right, bottom-left.
void RectCorners(float left, float top, float right, float bottom, float x[4], float y[4]) {
    // The clockwise order matters: DrawCorners ties texture coordinates to the index, and the fan
    // needs neighbours to follow each other.
    const float s = GetScreenOffset();
    x[0] = x[3] = left + s;
    x[1] = x[2] = right + s;
    y[0] = y[1] = top + s;
    y[2] = y[3] = bottom + s;
}

// Turns the corners about the rectangle's centre (taken without the screen offset, so the
// offset turns with them).
void Rotate(float left, float top, float right, float bottom, int angle, float x[4], float y[4]) {
    // Runs on the output of RectCorners, with the same unshifted edges. For a rectangle from (0,
    // 0) to (4, 2) the centre is (2, 1); with a screen offset of -0.5 the first corner is turned
    // as the distance (-2.5, -1.5).
    const float cx = (left + right) * 0.5f;
    const float cy = (top + bottom) * 0.5f;
    for (int i = 0; i < 4; ++i) {
        // RotatePointFloat changes both values in place, so the distances are taken into locals
        // before either corner coordinate is overwritten.
        float dx = x[i] - cx;
        float dy = y[i] - cy;
        RotatePointFloat(&dx, &dy, angle);
        x[i] = dx + cx;
        y[i] = dy + cy;
    }
}

} // namespace

// The common end of the six draws. It does not check `valid_` or its arrays; the callers do that
// first. Corners run top-left, top-right, bottom-right, bottom-left and already include the screen
// offset.
void CTexture::DrawCorners(const float x[4], const float y[4], float z, float u0, float v0,
                           float u1, float v1, D3DCOLOR colour, int blend) {
    const float depth = z * kPriorityScale;
    const TextureVertex vertices[4] = {
        {x[0], y[0], depth, 1.0f, colour, u0, v0},
        {x[1], y[1], depth, 1.0f, colour, u1, v0},
        {x[2], y[2], depth, 1.0f, colour, u1, v1},
        {x[3], y[3], depth, 1.0f, colour, u0, v1},
    };
    // Blend 3 is drawn as blend 2 between SetupEffectBlend and FinishEffectBlend. The two calls
    // must stay paired around the draw, and the blend type is set after the setup.
    const bool sub = blend == kSubBlend;
    if (sub) SetupEffectBlend(kSubBlend);
    SetTexture(this, 0);
    IDirect3DDevice8* device = GetDevice();
    // In Direct3D 8 a vertex format code given here selects the fixed pipeline for vertices of
    // that layout.
    if (device != nullptr) device->SetVertexShader(kTextureVertexFormat);
    SetBlendType(sub ? kAddBlend : blend);
    if (device != nullptr) {
        // The fan forms triangles 0-1-2 and 0-2-3. The vertices are consumed during the call, so
        // an array on the stack is enough.
        device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, vertices, sizeof(TextureVertex));
    }
    if (sub) FinishEffectBlend();
    AddPrimitiveCount(2);
}

// The source rectangle is in texels of the requested size, and `invWidth_` and `invHeight_` turn
// it into coordinates, so a texture that was made smaller draws the same area.
void CTexture::DrawF(const CFloatRect* dst, float z, const CFloatRect* src, D3DCOLOR colour,
                     int blend) {
    if (valid_ == 0 || dst == nullptr || src == nullptr) return;
    float x[4], y[4];
    RectCorners(dst->GetLeft(), dst->GetTop(), dst->GetRight(), dst->GetBottom(), x, y);
    const SourceCoords c = Coords(src->GetLeft(), src->GetTop(), src->GetRight(), src->GetBottom(),
                                  invWidth_, invHeight_);
    DrawCorners(x, y, z, c.u0, c.v0, c.u1, c.v1, colour, blend);
}

void CTexture::Draw(const RECT* dst, float z, const RECT* src, D3DCOLOR colour, int blend) {
    if (valid_ == 0 || dst == nullptr || src == nullptr) return;
    float x[4], y[4];
    RectCorners(float(dst->left), float(dst->top), float(dst->right), float(dst->bottom), x, y);
    const SourceCoords c = Coords(float(src->left), float(src->top), float(src->right),
                                  float(src->bottom), invWidth_, invHeight_);
    DrawCorners(x, y, z, c.u0, c.v0, c.u1, c.v1, colour, blend);
}

// Only the destination turns; the texture coordinates stay with their corners, so the picture
// rotates with the quad about its centre.
void CTexture::DrawRotateF(const CFloatRect* dst, float z, const CFloatRect* src, int angle,
                           D3DCOLOR colour, int blend) {
    if (valid_ == 0 || dst == nullptr || src == nullptr) return;
    const float left = dst->GetLeft(), top = dst->GetTop();
    const float right = dst->GetRight(), bottom = dst->GetBottom();
    float x[4], y[4];
    RectCorners(left, top, right, bottom, x, y);
    Rotate(left, top, right, bottom, angle, x, y);
    const SourceCoords c = Coords(src->GetLeft(), src->GetTop(), src->GetRight(), src->GetBottom(),
                                  invWidth_, invHeight_);
    DrawCorners(x, y, z, c.u0, c.v0, c.u1, c.v1, colour, blend);
}

void CTexture::DrawRotate(const RECT* dst, float z, const RECT* src, int angle, D3DCOLOR colour,
                          int blend) {
    if (valid_ == 0 || dst == nullptr || src == nullptr) return;
    const float left = float(dst->left), top = float(dst->top);
    const float right = float(dst->right), bottom = float(dst->bottom);
    float x[4], y[4];
    RectCorners(left, top, right, bottom, x, y);
    Rotate(left, top, right, bottom, angle, x, y);
    const SourceCoords c = Coords(float(src->left), float(src->top), float(src->right),
                                  float(src->bottom), invWidth_, invHeight_);
    DrawCorners(x, y, z, c.u0, c.v0, c.u1, c.v1, colour, blend);
}

// The corners may form any quadrilateral but must come in the order DrawCorners expects; another
// order mirrors, turns or folds the picture.
void CTexture::DrawQuadF(const CFloatPoint corners[4], float z, const CFloatRect* src,
                         D3DCOLOR colour, int blend) {
    if (valid_ == 0 || corners == nullptr || src == nullptr) return;
    const float s = GetScreenOffset();
    float x[4], y[4];
    for (std::size_t i = 0; i < 4; ++i) {
        x[i] = corners[i].GetX() + s;
        y[i] = corners[i].GetY() + s;
    }
    const SourceCoords c = Coords(src->GetLeft(), src->GetTop(), src->GetRight(), src->GetBottom(),
                                  invWidth_, invHeight_);
    DrawCorners(x, y, z, c.u0, c.v0, c.u1, c.v1, colour, blend);
}

void CTexture::DrawQuad(const int corners[8], float z, const RECT* src, D3DCOLOR colour,
                        int blend) {
    if (valid_ == 0 || corners == nullptr || src == nullptr) return;
    const float s = GetScreenOffset();
    float x[4], y[4];
    for (std::size_t i = 0; i < 4; ++i) {
        // The array holds x and y in turn, so corner 2 is read from elements 4 and 5.
        x[i] = float(corners[i * 2]) + s;
        y[i] = float(corners[i * 2 + 1]) + s;
    }
    const SourceCoords c = Coords(float(src->left), float(src->top), float(src->right),
                                  float(src->bottom), invWidth_, invHeight_);
    DrawCorners(x, y, z, c.u0, c.v0, c.u1, c.v1, colour, blend);
}
