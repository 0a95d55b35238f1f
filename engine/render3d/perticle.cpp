// The particle module and the CPerticle batch: creation, billboards and drawing.

#include "render3d/perticle.h"

#include <algorithm>
#include <cstring>

#include "draw2d/blend_names.h"
#include "frame/log.h"
#include "frame/math_table.h"
#include "frame/matrix.h"
#include "frame/message_loop.h"
#include "frame/module_list.h"
#include "graphics/device.h"
#include "graphics/effect_blend.h"
#include "graphics/texture.h"
#include "render3d/camera.h"

namespace {

// Collects camera-facing rectangles as triangles in system memory and sends them to a Direct3D 8
// vertex buffer only when they are drawn. Draw works out texture coordinates and corners,
// Billboard turns and places them, and AddTriangle appends the result; Render then uploads the
// used bytes and leaves them in place until Clear. Corners are turned when a particle is added, so
// the camera and the texture have to be set before that. Batches link themselves into one module
// list, which the device, drawing and shutdown functions walk.
constexpr int kSubBlend = 3;
constexpr int kAddBlend = 2;
constexpr int kVerticesPerTriangle = 3;
// What the creation line counts for each triangle besides its vertices (the log's own sum).
constexpr std::uint32_t kLoggedBytesPerTriangle = 160;

// Built on the first call, so a batch can be constructed before InitializePerticle has run.
CModuleList& Batches() {
    static CModuleList list("\n============================================== Destroy Perticle\n");
    return list;
}

// The direction a particle faces along when the eye sits at its centre: the view's forward
// axis (column 3 of the global view), else +z.
CVector3 ViewForward() {
    CMatrix view;
    GetViewMatrix(&view);
    CVector3 forward(view.Get(1, 3), view.Get(2, 3), view.Get(3, 3));
    forward.Normalize();
    // The test follows Normalize, so it relies on a zero vector coming out of it as zero.
    if (forward.LengthSq() == 0.0f) forward = CVector3(0.0f, 0.0f, 1.0f);
    return forward;
}

} // namespace

CPerticle::CPerticle() {
    // The line is left open; CreatePerticle finishes it with the blend name and sizes.
    Log("○ CreatePerticle  / ID [0x%08X] / ", LogAddress(this));
    // The newest batch becomes the head, so RenderAllPerticle draws it before older ones, which
    // matters when blended batches overlap.
    Batches().GetList()->InsertTop(this);
}

CPerticle::~CPerticle() {
    if (countedBytes_ == 0) {
        Log("● ReleasePerticle  / ID [0x%08X]\n", LogAddress(this));
    } else {
        // Takes off exactly what creation added, even if the vertex buffer has since been released
        // or remade: the counter follows the batch, not the buffer.
        AddVideoMemoryUsage(-countedBytes_);
        Log("● ReleasePerticle  / ID [0x%08X] / [VRAM %.3lfMB]\n", LogAddress(this),
            VideoMemoryMegabytes());
    }
    FreeBatchMemory(buffer_);
    buffer_ = nullptr;
    if (texture_ != nullptr) texture_->Release();
    texture_ = nullptr;
    ReleaseBuffer();
}

// Sized by capacity, not by use. At the particle cap this is 4,194,304 triangles or 12,582,912
// vertices, so the product fits 32 bits for vertices of up to 341 bytes.
std::uint32_t CPerticle::BufferBytes() const {
    return std::uint32_t(vertexSize_) * std::uint32_t(maxTriangles_) * kVerticesPerTriangle;
}

CPerticle* CreatePerticle(std::int32_t particles, std::int32_t blendType) {
    auto* batch = new CPerticle;
    batch->blendType_ = blendType;
    // 100 particles give 200 triangles and 600 vertices; a negative count gives an empty capacity.
    batch->maxTriangles_ = 2 * std::clamp(particles, 0, kMaxParticles);
    // Needs maxTriangles_ set, as BufferBytes reads it. The result can be ignored: without a
    // vertex buffer Render returns early, and PerticleOnResetDevice tries again.
    batch->CreateBuffer();
    batch->buffer_ = static_cast<BatchVertex*>(AllocateBatchMemory(batch->BufferBytes()));
    if (batch->buffer_ == nullptr) {
        batch->maxTriangles_ = 0; // a batch without memory takes and draws nothing
        batch->ReleaseBuffer();
    }

    if (const char* name = BlendLogName(blendType)) Log("%s", name);
    // Read after the failure path above, so a batch that got no memory logs and counts zero.
    const auto triangles = std::uint32_t(batch->maxTriangles_);
    const std::uint32_t bytes = batch->BufferBytes();
    // The log's own memory sum, which is not what was allocated.
    const auto kilobytes = static_cast<std::uint32_t>(
        (std::uint64_t(triangles) * kLoggedBytesPerTriangle +
         std::uint64_t(batch->vertexSize_) * triangles * 6 + sizeof(CPerticle)) /
        1024);
    if (IsSoftwareVertexProcessing() != 0) {
        Log("MaxPolygon %d / MaxVertex %u / %u KByteUse / Complete!\n", batch->maxTriangles_,
            triangles * kVerticesPerTriangle, kilobytes);
    } else {
        batch->countedBytes_ = static_cast<std::int32_t>(bytes);
        AddVideoMemoryUsage(batch->countedBytes_);
        Log("MaxPolygon %d / MaxVertex %u / %u KByteUse / Complete! [VRAM %.3lfMB]\n",
            batch->maxTriangles_, triangles * kVerticesPerTriangle, kilobytes,
            VideoMemoryMegabytes());
    }
    return batch;
}

int CPerticle::AddTriangle(const BatchVertex vertices[3]) {
    // The capacity test also guards the copy below against a null buffer_, since a batch without
    // memory has capacity 0.
    if (vertices == nullptr || triangleCount_ >= maxTriangles_) return 0;
    std::memcpy(reinterpret_cast<std::uint8_t*>(buffer_) + usedBytes_, vertices,
                sizeof(BatchVertex) * kVerticesPerTriangle);
    // Must advance together with triangleCount_: Render copies by the byte count but draws by the
    // triangle count.
    usedBytes_ += std::uint32_t(vertexSize_) * kVerticesPerTriangle;
    ++triangleCount_;
    return 1;
}

void CPerticle::Billboard(CVector3 corners[4], const CVector3* centre) {
    if (corners == nullptr || centre == nullptr) return;
    CVector3 eye;
    GetCameraPosition(&eye);
    CVector3 f(centre->x - eye.x, centre->y - eye.y, centre->z - eye.z);
    f.Normalize();
    if (f.LengthSq() == 0.0f) f = ViewForward();
    CVector3 up(0.0f, 1.0f, 0.0f);
    // Straight up or down, f and the usual up are parallel and their cross product would be zero.
    // Looking down, f = (0, -1, 0) takes up = (0, 0, 1) instead.
    if (f.x == 0.0f && f.z == 0.0f && (f.y == 1.0f || f.y == -1.0f))
        up = CVector3(0.0f, 0.0f, -f.y);
    CVector3 r;
    // The cross product points left, hence the negation: f = (0, 0, 1) and up = (0, 1, 0) give
    // (-1, 0, 0), so r = (1, 0, 0), and f x r gives u = (0, 1, 0).
    r.SetCross(f, up).Normalize();
    r = CVector3(-r.x, -r.y, -r.z);
    CVector3 u;
    u.SetCross(f, r).Normalize();
    // Rows 1 to 3 are the axes and row 4 the translation, so a corner (x, y, 0) lands at centre +
    // x * r + y * u. Identity supplies the fourth column.
    CMatrix m;
    m.Identity();
    const CVector3* rows[4] = {&r, &u, &f, centre};
    for (int row = 0; row < 4; ++row) {
        m.Set(row + 1, 1, rows[row]->x);
        m.Set(row + 1, 2, rows[row]->y);
        m.Set(row + 1, 3, rows[row]->z);
    }
    for (int i = 0; i < 4; ++i)
        corners[i].Transform(m);
}

void CPerticle::ReleaseBuffer() {
    if (vertexBuffer_ == nullptr) return;
    vertexBuffer_->Release();
    vertexBuffer_ = nullptr;
}

int CPerticle::CreateBuffer() {
    ReleaseBuffer();
    IDirect3DDevice8* device = GetDevice();
    const std::uint32_t bytes = BufferBytes();
    if (device == nullptr || bytes == 0) return 0;
    // Default-pool memory does not survive a device reset, so this buffer must be released before
    // one and created again afterwards.
    if (FAILED(device->CreateVertexBuffer(bytes, kBatchBufferUsage, fvf_, D3DPOOL_DEFAULT,
                                          &vertexBuffer_))) {
        vertexBuffer_ = nullptr;
        return 0;
    }
    return 1;
}

// A null or invalid texture leaves the batch untextured, whereas CPrimitive3D::SetTexture keeps
// the one it holds.
void CPerticle::SetTexture(CTexture* texture) {
    CTexture* old = texture_;
    texture_ = nullptr;
    if (texture != nullptr && texture->IsValid() != 0) {
        texture->AddRef(); // before the old one goes: it may be the same texture
        texture_ = texture;
    }
    if (old != nullptr) old->Release();
}

int CPerticle::Draw(float x, float y, float z, float width, float height, const RECT* source,
                    D3DCOLOR colour, const int* angle) {
    // Room for both triangles is checked first, so half a particle cannot be added. AddTriangle is
    // public and can leave an odd count: with 199 of 200 taken, this refuses.
    if (triangleCount_ + 2 > maxTriangles_) return 0;
    float u0 = 0.0f, vt = 0.0f, u1 = 0.0f, vb = 0.0f;
    if (texture_ != nullptr && source != nullptr) {
        // Pulls each edge inward by t texels. With t = 0.5, a source from 0 to 32 on a 64-texel
        // width gives u from 0.5/64 to 31.5/64.
        const float t = GetTexelOffset();
        const float iw = texture_->GetInvWidth(), ih = texture_->GetInvHeight();
        u0 = (float(source->left) + t) * iw;
        vt = (float(source->top) + t) * ih;
        u1 = (float(source->right) - t) * iw;
        vb = (float(source->bottom) - t) * ih;
    }
    const float w = width / 2.0f, h = height / 2.0f;
    CVector3 c[4] = {{-w, h, 0.0f}, {w, h, 0.0f}, {-w, -h, 0.0f}, {w, -h, 0.0f}};
    if (angle != nullptr) {
        // Turned while still centred on the origin, so the particle spins about its own centre;
        // after Billboard this would move it.
        for (CVector3& corner : c)
            RotatePointFloat(&corner.x, &corner.y, *angle);
    }
    const CVector3 centre(x, y, z);
    Billboard(c, &centre);
    auto vertex = [&](int i, float u, float v) {
        return BatchVertex{c[i].x, c[i].y, c[i].z, colour, u, v};
    };
    const BatchVertex first[3] = {vertex(0, u0, vt), vertex(1, u1, vt), vertex(2, u0, vb)};
    // Winds the opposite way to the first triangle, so Render needs culling off to show both
    // halves.
    const BatchVertex second[3] = {vertex(2, u0, vb), vertex(3, u1, vb), vertex(1, u1, vt)};
    return AddTriangle(first) & AddTriangle(second);
}

int CPerticle::DrawParticle(float x, float y, float z, float width, float height,
                            const RECT* source, D3DCOLOR colour) {
    return Draw(x, y, z, width, height, source, colour, nullptr);
}

int CPerticle::DrawParticleRotated(float x, float y, float z, float width, float height,
                                   const RECT* source, D3DCOLOR colour, int angle) {
    return Draw(x, y, z, width, height, source, colour, &angle);
}

void CPerticle::Clear() {
    triangleCount_ = 0;
    usedBytes_ = 0;
}

void CPerticle::Render() {
    IDirect3DDevice8* device = GetDevice();
    if (triangleCount_ == 0 || vertexBuffer_ == nullptr || device == nullptr) return;
    BYTE* data = nullptr;
    // A failed upload would draw what the discarded buffer holds.
    if (FAILED(vertexBuffer_->Lock(0, usedBytes_, &data, D3DLOCK_DISCARD))) return;
    // Only the used part is copied; the discarding lock gives up the old contents, so each Render
    // uploads the whole batch again.
    std::memcpy(data, buffer_, usedBytes_);
    vertexBuffer_->Unlock();

    SetRenderState(D3DRS_LIGHTING, FALSE);
    SetRenderState(D3DRS_FOGENABLE, FALSE);
    SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // Billboard already put the vertices in world space, so any other world matrix would move them
    // twice.
    CMatrix identity;
    identity.Identity();
    device->SetTransform(D3DTS_WORLD, identity.GetD3DXMatrix());
    // The Sub pass unbinds the stages and sets its own vertex format: the batch's come after.
    const bool sub = blendType_ == kSubBlend;
    if (sub) SetupEffectBlend(kSubBlend);
    device->SetVertexShader(fvf_);
    ::SetTexture(texture_, 0);
    device->SetStreamSource(0, vertexBuffer_, UINT(vertexSize_));
    // Within the Sub pass the batch itself is drawn with mode 2, and FinishEffectBlend has to
    // follow the draw call.
    SetBlendType(sub ? kAddBlend : blendType_);
    device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, UINT(triangleCount_));
    AddPrimitiveCount(std::uint32_t(triangleCount_));
    if (sub) FinishEffectBlend();
}

// ---------------------------------------------------------------------------------------
// The module.

CObjectList* GetPerticleList() {
    return Batches().GetList();
}

int InitializePerticle() {
    Log("\n============================================== Initialize Perticle\n");
    return Batches().Initialize();
}

void DestroyPerticle() {
    Batches().Destroy();
}

void PerticleOnLostDevice() {
    Batches().ForEach(&CPerticle::ReleaseBuffer);
}

void PerticleOnResetDevice() {
    for (CListBase* object = GetPerticleList()->GetTop(); object != nullptr;
         object = object->GetNext()) {
        // The cast relies on the list holding only CPerticle objects. A batch whose buffer is
        // refused keeps its triangles but is skipped by Render.
        static_cast<CPerticle*>(object)->CreateBuffer();
    }
}

void RenderAllPerticle() {
    Batches().ForEach(&CPerticle::Render);
}
