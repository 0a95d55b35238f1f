// CMesh: drawing, the shader constants and the bounding box.

#include <cmath>

#include "frame/message_loop.h"
#include "graphics/device.h"
#include "graphics/texture.h"
#include "graphics/view_projection.h"
#include "render3d/camera.h"
#include "render3d/light.h"
#include "render3d/material.h"
#include "render3d/mesh.h"
#include "render3d/model.h"

namespace {

// Matrix modes and the constants they need.
constexpr DWORD kToonModes[] = {0x20000, 0x200000, 0x2000000, 0x4000000};
constexpr DWORD kWorldViewModes[] = {0x40000, 0x400000};
// The last two modes are in kToonModes as well: their shader pieces pair toon with reflection, so
// they need both the light direction in c3 and the world matrix in c16-c19.
constexpr DWORD kWorldModes[] = {0x80000, 0x800000, 0x2000000, 0x4000000};
constexpr DWORD kShadowModes[] = {0x100000, 0x1000000};

template <std::size_t N> bool OneOf(DWORD value, const DWORD (&modes)[N]) {
    for (DWORD mode : modes) {
        if (mode == value) return true;
    }
    return false;
}

// Fills one four-float register. Without a device the call does nothing.
void Constant(DWORD reg, float x, float y, float z, float w) {
    const float c[4] = {x, y, z, w};
    if (IDirect3DDevice8* device = GetDevice()) device->SetVertexShaderConstant(reg, c, 1);
}

// The first `rows` rows of the transpose of m, from register `reg`.
void TransposedRows(DWORD reg, const CMatrix& m, DWORD rows) {
    // The shader's m4x4 and m4x3 take one dot product per register, while these matrices multiply
    // row vectors. Each register must therefore hold a column, which the transpose supplies.
    CMatrix t;
    t.SetTranspose(m);
    if (IDirect3DDevice8* device = GetDevice()) {
        device->SetVertexShaderConstant(reg, t.GetD3DXMatrix(), rows);
    }
}

// A light's direction in model space (the inverse world's rotation part), optionally negated.
CVector3 ModelDirection(int light, const CMatrix& inverseWorld, float sign) {
    // Taking the light into model space once per mesh lets the shader use the vertex normals
    // without a world transform. A sign of -1 makes N.L positive for surfaces that face against
    // the light's direction.
    CVector3 d(0.0f, 0.0f, 0.0f);
    GetLightDirection(light, &d);
    CVector3 out;
    out.SetTransformNormal(d, inverseWorld);
    return CVector3(out.x * sign, out.y * sign, out.z * sign);
}

void LightColour(DWORD reg, int light) {
    float r = 0.0f, g = 0.0f, b = 0.0f;
    GetLightDiffuse(light, &r, &g, &b);
    Constant(reg, r, g, b, 1.0f);
}

// The member order and the 16-byte size must match kLineVertexFormat: three floats of position,
// then the packed colour. The size is also the stride given to DrawPrimitiveUP.
struct LineVertex {
    float x;
    float y;
    float z;
    D3DCOLOR colour;
};
static_assert(sizeof(LineVertex) == 16);
constexpr DWORD kLineVertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE;
// The two corners of an edge differ in one bit of their index: bit 0 in the first four pairs, bit
// 1 in the next four, bit 2 in the last. boxCorners_ must be ordered to suit.
constexpr int kBoxEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                  {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

} // namespace

void CMesh::SetCommonConstants() {
    // The negative y scale flips projected y, since texture v runs downwards. A bone index byte i
    // reaches the shader as i / 255, and 765.01 turns it into just over 3 * i, the register offset
    // at three registers a bone. Index 2 gives about 6.00008; the small excess keeps the rounding
    // down in a0.x from landing on 5.
    Constant(0, 0.5f, -0.5f, 1.0f, 765.01f);
    const float start = GetFogStart(), end = GetFogEnd();
    // Equal start and end: a step at the end, as steep as a float slope allows.
    const float range = end - start;
    // The shader computes distance * c1.z + c1.w, which is (end - distance) / span. With start 10
    // and end 50 the constants are -0.025 and 1.25, giving 1 at distance 10 and 0 at 50.
    const float span = std::fabs(range) > 1e-6f ? range : 1e-6f;
    Constant(1, params_[3], params_[4], -1.0f / span, end / span);
    CVector3 eye(0.0f, 0.0f, 0.0f);
    GetCameraPosition(&eye);
    float ambient = 0.0f;
    GetAmbientLight(&ambient);
    Constant(2, eye.x, eye.y, eye.z, ambient);
}

void CMesh::SetTransformConstants(const MeshMatrices& m) {
    // The zero in w matters: the push along the normal uses c12.yyyw, so the position's w stays 1
    // whatever the normal's w is.
    Constant(12, params_[1], params_[2], params_[0], 0.0f);
    TransposedRows(20, m.worldViewProjection, 4);
}

void CMesh::SetLightConstants(const MeshMatrices& m) {
    if (shaderDesc_.colorKind == kLighting4Directional) {
        // Directions go to c3 onwards and colours to c7 onwards, so a kLightCount above four would
        // run the directions into the colours.
        for (int i = 0; i < kLightCount; ++i) {
            const CVector3 d = ModelDirection(i, m.inverseWorld, -1.0f);
            Constant(DWORD(3 + i), d.x, d.y, d.z, 0.0f);
            LightColour(DWORD(7 + i), i);
        }
    } else if (shaderDesc_.colorKind == kLightingHemisphere) {
        const CVector3 d = ModelDirection(0, m.inverseWorld, -1.0f);
        Constant(3, d.x, d.y, d.z, 0.0f);
        CVector3 up;
        // The world's up axis goes through the same inverse as the light, so the shader can weight
        // the upper and lower colours by the model-space normal. Lights 0 and 1 supply those two
        // colours.
        up.SetTransformNormal(CVector3(0.0f, 1.0f, 0.0f), m.inverseWorld);
        Constant(4, up.x, up.y, up.z, 0.0f);
        LightColour(7, 0);
        LightColour(8, 1);
    }
}

void CMesh::SetMatrixConstants(const MeshMatrices& m) {
    const DWORD mode = shaderDesc_.textureKind;
    // The toon piece computes (N.L + 1) * 0.5 as its texture coordinate, so for unit vectors -1..1
    // becomes 0..1. The direction is not negated here, unlike in SetLightConstants.
    if (OneOf(mode, kToonModes)) {
        const CVector3 d = ModelDirection(0, m.inverseWorld, 1.0f);
        Constant(3, d.x, d.y, d.z, 0.0f);
    }
    // The three groups share c16-c19, so a mode can have only one of these matrices.
    if (OneOf(mode, kWorldViewModes)) {
        TransposedRows(16, m.worldView, 4);
    } else if (OneOf(mode, kWorldModes)) {
        TransposedRows(16, m.world, 4);
    } else if (OneOf(mode, kShadowModes)) {
        CMatrix light;
        light.SetMultiply(m.world, ShadowViewProjection());
        TransposedRows(16, light, 4);
    }
}

void CMesh::SetFogConstants(const MeshMatrices& m) {
    if (shaderDesc_.fogKind == kFogViewRows) {
        SetRenderState(D3DRS_FOGENABLE, 1);
        // Three rows fill c13-c15 exactly; a fourth would overwrite c16, which SetMatrixConstants
        // has already set.
        TransposedRows(13, m.worldView, 3);
    } else if (shaderDesc_.fogKind == kFogWorldRows) {
        SetRenderState(D3DRS_FOGENABLE, 1);
        TransposedRows(13, m.world, 3);
    } else if (shaderDesc_.fogKind == kFogOff) {
        SetRenderState(D3DRS_FOGENABLE, 0);
    }
}

// Fills m and sets the device up for this mesh. On false, nothing has been set on the device and m
// is not to be used.
bool CMesh::PrepareDraw(MeshMatrices* m) {
    IDirect3DDevice8* device = GetDevice();
    if (visible_ == 0 || device == nullptr) return false;
    if (culling_ == 1 && CheckVisible(boxCorners_, boxPlanes_) == 0) return false;
    if (vertexBuffer_ == nullptr || indexBuffer_ == nullptr || vertexShader_ == nullptr ||
        vertexShader_->GetHandle() == kNoShader) {
        return false;
    }

    m->world = worldMatrix_;
    // The mesh's own matrix applies first and the model's after it. The products below follow the
    // same order, so world comes before view and projection.
    if (GetModelDrawMode() != 0) m->world.Multiply(*GetModelMatrix());
    CMatrix view, viewProjection;
    GetViewMatrix(&view);
    GetViewProjectionMatrix(&viewProjection);
    m->worldView.SetMultiply(m->world, view);
    m->worldViewProjection.SetMultiply(m->world, viewProjection);
    // Gives the matrix a defined value before the inversion, which a singular world matrix does
    // not allow.
    m->inverseWorld.Identity();
    m->inverseWorld.SetInverse(m->world);

    SetCommonConstants();
    SetTransformConstants(*m);
    SetLightConstants(*m);
    SetMatrixConstants(*m);
    SetFogConstants(*m);

    // The id tells whether this mesh's shader is still the one set; another module may have
    // set a vertex format of its own since, which the device reports.
    const DWORD handle = vertexShader_->GetHandle();
    DWORD current = 0;
    // The state id is checked first, and the device is asked only when the id matches. Any doubt,
    // including a failed query, leads to setting the shader again.
    const bool same = CheckStateId(DWORD(stateId_)) != 0 &&
                      SUCCEEDED(device->GetVertexShader(&current)) && current == handle;
    if (!same) device->SetVertexShader(handle);

    device->SetStreamSource(0, vertexBuffer_, UINT(stride_));
    device->SetIndices(indexBuffer_, 0);
    SetRenderState(D3DRS_SOFTWAREVERTEXPROCESSING, DWORD(IsSoftwareVertexProcessing()));
    return true;
}

// Runs once per material, after PrepareDraw has set what the whole mesh shares. The depth colour
// kind clears both stages, so that textures left from an earlier draw are not sampled.
void CMesh::SetMaterialForDraw(CMaterial* material) {
    const D3DMATERIAL8* m = material->GetMaterial();
    Constant(11, m->Diffuse.r, m->Diffuse.g, m->Diffuse.b, m->Diffuse.a);
    const bool untextured = shaderDesc_.colorKind == kLightingDepth;
    ::SetTexture(untextured ? nullptr : material->GetTexture(0), 0);
    ::SetTexture(untextured ? nullptr : material->GetTexture(1), 1);
}

// Returns 1 if at least one material was drawn, and 0 if the mesh was skipped or no draw call
// succeeded.
int CMesh::Render() {
    MeshMatrices m;
    if (!PrepareDraw(&m)) return 0;
    IDirect3DDevice8* device = GetDevice();
    int drawn = 0;
    for (CListBase* item = materials_.GetTop(); item != nullptr; item = item->GetNext()) {
        auto* material = static_cast<CMaterial*>(item);
        const std::int32_t start = material->GetStartIndex();
        const std::int32_t faces = material->GetFaceCount();
        // A range must lie wholly inside the index buffer: start 30 with 10 faces needs 60
        // indices. The sum is taken in 64 bits because faces * 3 could overflow 32.
        if (faces <= 0 || start < 0 ||
            std::int64_t(start) + std::int64_t(faces) * 3 > indexCount_) {
            continue;
        }
        SetMaterialForDraw(material);
        if (SUCCEEDED(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, UINT(vertexCount_),
                                                   UINT(start), UINT(faces)))) {
            AddPrimitiveCount(std::uint32_t(faces));
            drawn = 1;
        }
    }
    return drawn;
}

void CMesh::DrawBoundingBox(D3DCOLOR colour) {
    IDirect3DDevice8* device = GetDevice();
    if (device == nullptr) return;
    LineVertex lines[24];
    for (int e = 0; e < 12; ++e) {
        for (int k = 0; k < 2; ++k) {
            const D3DXVECTOR3& c = boxCorners_[kBoxEdges[e][k]];
            // Each edge takes two neighbouring vertices, so edge 3 fills entries 6 and 7 of the
            // line list.
            lines[e * 2 + k] = LineVertex{c.x, c.y, c.z, colour};
        }
    }
    for (DWORD stage = 0; stage < 4; ++stage)
        ::SetTexture(nullptr, stage);
    // The corners are world points.
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device->SetTransform(D3DTS_WORLD, &identity);
    // This replaces any mesh shader on the device with a fixed vertex format, a change that
    // PrepareDraw detects by asking the device for its current shader. DrawPrimitiveUP also clears
    // stream 0, which PrepareDraw sets again on every draw.
    device->SetVertexShader(kLineVertexFormat);
    device->DrawPrimitiveUP(D3DPT_LINELIST, 12, lines, sizeof(LineVertex));
}
