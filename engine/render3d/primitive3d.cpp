// The 3D primitive module and the CPrimitive3D batch: creation, shapes, axes and drawing.

#include "render3d/primitive3d.h"

#include <algorithm>
#include <cstring>

#include "draw2d/blend_names.h"
#include "frame/log.h"
#include "frame/math_table.h"
#include "frame/message_loop.h"
#include "frame/module_list.h"
#include "graphics/device.h"
#include "graphics/effect_blend.h"
#include "graphics/texture.h"

namespace {

// Collects points, lines or triangles in system memory and draws each batch through a Direct3D 8
// vertex buffer under its own world matrix. The shape functions check the batch's kind and convert
// texel coordinates, then AddVertices appends; DrawRibbon computes its coordinates itself and
// appends directly. Render uploads the used bytes and keeps them until Clear. Turns and moves
// change only the stored axes and position, so UpdateMatrix must run before Render for them to
// show. One module list serves device loss, reset, drawing and shutdown.
constexpr int kSubBlend = 3;
constexpr int kAddBlend = 2;

CModuleList& Batches() {
    static CModuleList list("\n============================================== Destroy Primitive\n");
    return list;
}

// The creation functions pass 1, 2 or 3, so the default case stands for 3.
D3DPRIMITIVETYPE PrimitiveTypeOf(int verticesPerPrimitive) {
    switch (verticesPerPrimitive) {
    case 1:
        return D3DPT_POINTLIST;
    case 2:
        return D3DPT_LINELIST;
    default:
        return D3DPT_TRIANGLELIST;
    }
}

// `r` x the matrix whose rows are a, b, c: the three new rows.
void TurnRows(const CMatrix& r, CVector3* a, CVector3* b, CVector3* c) {
    // Copied first, because the outputs overwrite the inputs. Each new row mixes the old axes by
    // one row of r: a first row of (0, 1, 0) makes the new X axis the old Y axis.
    const CVector3 rows[3] = {*a, *b, *c};
    CVector3* out[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        const float p = r.Get(i + 1, 1), q = r.Get(i + 1, 2), s = r.Get(i + 1, 3);
        *out[i] = CVector3(p * rows[0].x + q * rows[1].x + s * rows[2].x,
                           p * rows[0].y + q * rows[1].y + s * rows[2].y,
                           p * rows[0].z + q * rows[1].z + s * rows[2].z);
    }
}

} // namespace

CPrimitive3D::CPrimitive3D() {
    // Lets a batch whose vertices are already in world space be drawn without any call to
    // UpdateMatrix.
    worldMatrix_.Identity();
    Log("○ CreatePrimitive3D / ID [0x%08X] / ", LogAddress(this));
    Batches().GetList()->InsertTop(this);
}

CPrimitive3D::~CPrimitive3D() {
    if (countedBytes_ == 0) {
        Log("● ReleasePrimitive3D  / ID [0x%08X]\n", LogAddress(this));
    } else {
        // Mirrors the amount added in Create, whatever has happened to the vertex buffer since.
        AddVideoMemoryUsage(-countedBytes_);
        Log("● ReleasePrimitive3D  / ID [0x%08X] / [VRAM %.3lfMB]\n", LogAddress(this),
            VideoMemoryMegabytes());
    }
    FreeBatchMemory(buffer_);
    buffer_ = nullptr;
    if (texture_ != nullptr) texture_->Release();
    texture_ = nullptr;
    ReleaseBuffer();
}

std::uint32_t CPrimitive3D::BufferBytes() const {
    return std::uint32_t(maxPrimitives_) * std::uint32_t(verticesPerPrimitive_) *
           std::uint32_t(sizeof(BatchVertex));
}

CPrimitive3D* CPrimitive3D::Create(std::int32_t maxPrimitives, std::int32_t blendType,
                                   int verticesPerPrimitive) {
    auto* batch = new CPrimitive3D;
    batch->blendType_ = blendType;
    batch->maxPrimitives_ = std::clamp(maxPrimitives, 0, kMaxPrimitives3D);
    batch->verticesPerPrimitive_ = verticesPerPrimitive;
    // Capacity and vertices per primitive must be set by now, since BufferBytes multiplies them. A
    // failure here is tolerated: the batch still collects, and a device reset tries again.
    batch->CreateBuffer();
    batch->buffer_ = static_cast<BatchVertex*>(AllocateBatchMemory(batch->BufferBytes()));
    if (batch->buffer_ == nullptr) {
        // Zero capacity makes AddVertices refuse before it touches the null buffer, and
        // CreateBuffer refuse after a later reset.
        batch->maxPrimitives_ = 0; // a batch without memory takes and draws nothing
        batch->ReleaseBuffer();
    }

    if (const char* name = BlendLogName(blendType)) Log("%s", name);
    // Recomputed after the failure path, so a batch without memory counts 0 bytes and its
    // destructor leaves the video-memory counter alone.
    const std::uint32_t bytes = batch->BufferBytes();
    const auto vertices =
        std::uint32_t(batch->maxPrimitives_) * std::uint32_t(verticesPerPrimitive);
    const auto kilobytes = static_cast<std::uint32_t>((bytes + sizeof(CPrimitive3D)) / 1024);
    if (IsSoftwareVertexProcessing() != 0) {
        Log("MaxPolygon %d / MaxVertex %u / %u KByteUse / Complete!\n", batch->maxPrimitives_,
            vertices, kilobytes);
    } else {
        batch->countedBytes_ = static_cast<std::int32_t>(bytes);
        AddVideoMemoryUsage(batch->countedBytes_);
        Log("MaxPolygon %d / MaxVertex %u / %u KByteUse / Complete! [VRAM %.3lfMB]\n",
            batch->maxPrimitives_, vertices, kilobytes, VideoMemoryMegabytes());
    }
    return batch;
}

CPrimitive3D* CreatePrimitive3DPoints(std::int32_t maxPrimitives, std::int32_t blendType) {
    return CPrimitive3D::Create(maxPrimitives, blendType, 1);
}

CPrimitive3D* CreatePrimitive3DLines(std::int32_t maxPrimitives, std::int32_t blendType) {
    return CPrimitive3D::Create(maxPrimitives, blendType, 2);
}

CPrimitive3D* CreatePrimitive3DTriangles(std::int32_t maxPrimitives, std::int32_t blendType) {
    return CPrimitive3D::Create(maxPrimitives, blendType, 3);
}

// Polygons have no kind of their own: the caller splits them into triangles.
CPrimitive3D* CreatePrimitive3DPolygons(std::int32_t maxPrimitives, std::int32_t blendType) {
    return CreatePrimitive3DTriangles(maxPrimitives, blendType);
}

// Takes texture coordinates as they are, already scaled to 0..1 when a texture is used. The count
// must match the batch's kind, or every later primitive in the list would start at the wrong
// vertex.
int CPrimitive3D::AddVertices(const BatchVertex* vertices, int count) {
    if (vertices == nullptr || count != verticesPerPrimitive_ ||
        primitiveCount_ >= maxPrimitives_) {
        return 0;
    }
    std::memcpy(reinterpret_cast<std::uint8_t*>(buffer_) + usedBytes_, vertices,
                sizeof(BatchVertex) * std::size_t(count));
    usedBytes_ += std::uint32_t(sizeof(BatchVertex)) * std::uint32_t(count);
    ++primitiveCount_;
    return 1;
}

void CPrimitive3D::ReleaseBuffer() {
    if (vertexBuffer_ == nullptr) return;
    vertexBuffer_->Release();
    vertexBuffer_ = nullptr;
}

int CPrimitive3D::CreateBuffer() {
    // Dropping the old buffer first makes a repeated call harmless, with no reference leaked.
    ReleaseBuffer();
    IDirect3DDevice8* device = GetDevice();
    const std::uint32_t bytes = BufferBytes();
    if (device == nullptr || bytes == 0) return 0;
    if (FAILED(device->CreateVertexBuffer(bytes, kBatchBufferUsage, kBatchVertexFormat,
                                          D3DPOOL_DEFAULT, &vertexBuffer_))) {
        vertexBuffer_ = nullptr;
        return 0;
    }
    return 1;
}

// Resets only the two counters, which have to stay in step; memory, texture, axes and matrix are
// kept for the next fill.
void CPrimitive3D::Clear() {
    primitiveCount_ = 0;
    usedBytes_ = 0;
}

void CPrimitive3D::Render() {
    IDirect3DDevice8* device = GetDevice();
    if (primitiveCount_ == 0 || vertexBuffer_ == nullptr || device == nullptr) return;
    BYTE* data = nullptr;
    // A failed upload would draw what the discarded buffer holds.
    if (FAILED(vertexBuffer_->Lock(0, usedBytes_, &data, D3DLOCK_DISCARD))) return;
    std::memcpy(data, buffer_, usedBytes_);
    vertexBuffer_->Unlock();

    // The Sub pass unbinds the stages and sets its own vertex format: the batch's come after.
    const bool sub = blendType_ == kSubBlend;
    if (sub) SetupEffectBlend(kSubBlend);
    // The matrix is the one UpdateMatrix last composed. Unlike CPerticle::Render, this function
    // sets no lighting, fog or culling state itself, so the caller has to arrange those.
    device->SetTransform(D3DTS_WORLD, worldMatrix_.GetD3DXMatrix());
    device->SetVertexShader(kBatchVertexFormat);
    device->SetStreamSource(0, vertexBuffer_, sizeof(BatchVertex));
    ::SetTexture(texture_, 0);
    SetBlendType(sub ? kAddBlend : blendType_);
    // Counts primitives, not vertices: 12 vertices in a line batch are 6 primitives.
    device->DrawPrimitive(PrimitiveTypeOf(verticesPerPrimitive_), 0, UINT(primitiveCount_));
    AddPrimitiveCount(std::uint32_t(primitiveCount_));
    if (sub) FinishEffectBlend();
}

void CPrimitive3D::SetTexture(CTexture* texture) {
    // Null does not clear the texture; once set, it can only be replaced by another valid one.
    if (texture == nullptr || texture->IsValid() == 0) return;
    texture->AddRef(); // first: the texture may be the one already held
    if (texture_ != nullptr) texture_->Release();
    texture_ = texture;
}

// Takes u and v in texels and scales them by the current texture: u = 32 on a 64-texel width
// becomes 0.5. Without a texture they pass unchanged, so the texture should be set before shapes
// are added.
int CPrimitive3D::AddShape(const BatchVertex* vertices, int count) {
    if (vertices == nullptr || count != verticesPerPrimitive_) return 0;
    // Three are enough, because count must equal verticesPerPrimitive_, which the creation
    // functions set to at most 3.
    BatchVertex copy[3];
    std::memcpy(copy, vertices, sizeof(BatchVertex) * std::size_t(count));
    if (texture_ != nullptr) {
        const float iu = texture_->GetInvWidth(), iv = texture_->GetInvHeight();
        for (int i = 0; i < count; ++i) {
            copy[i].u *= iu;
            copy[i].v *= iv;
        }
    }
    return AddVertices(copy, count);
}

int CPrimitive3D::DrawQuad(const BatchVertex vertices[4]) {
    if (vertices == nullptr || verticesPerPrimitive_ != 3 || primitiveCount_ + 2 > maxPrimitives_) {
        return 0;
    }
    // The four vertices run round the outline: 0, 1, 2 and then 2, 3, 0 share a diagonal and wind
    // the same way. The corner order of CPerticle::Draw would not work here.
    const BatchVertex second[3] = {vertices[2], vertices[3], vertices[0]};
    return AddShape(vertices, 3) & AddShape(second, 3);
}

int CPrimitive3D::DrawTriangle(const BatchVertex vertices[3]) {
    return AddShape(vertices, 3);
}

int CPrimitive3D::DrawLine(const BatchVertex vertices[2]) {
    return AddShape(vertices, 2);
}

int CPrimitive3D::DrawPoint(const BatchVertex* vertex) {
    return AddShape(vertex, 1);
}

// Lays a strip along the points: each one is widened into two edge vertices, and neighbouring
// pairs are joined by two triangles. Mode selects the plane of the widening: 0 is xy, 1 is yz, 2
// is zx.
int CPrimitive3D::DrawRibbon(int mode, const BatchVertex* points, const float* widths,
                             const int* angles, const D3DCOLOR* colours, const RECT* source,
                             int count) {
    if (mode < 0 || mode > 2 || verticesPerPrimitive_ != 3) return 0;
    // Comes before the null tests, so an empty ribbon may pass null arrays and still succeeds. It
    // also keeps count - 1 above zero for the division below.
    if (count < 2) return 1; // no segment
    if (points == nullptr || widths == nullptr || angles == nullptr || colours == nullptr) {
        return 0;
    }
    // Two triangles a segment, all or none.
    if (std::int64_t(primitiveCount_) + 2 * std::int64_t(count - 1) > maxPrimitives_) return 0;

    // These are final coordinates, inset by the texel offset, which is why the ribbon goes to
    // AddVertices; AddShape would scale them a second time.
    float u0 = 0.0f, vt = 0.0f, u1 = 0.0f, vb = 0.0f;
    if (texture_ != nullptr && source != nullptr) {
        const float t = GetTexelOffset();
        const float iw = texture_->GetInvWidth(), ih = texture_->GetInvHeight();
        u0 = (float(source->left) + t) * iw;
        vt = (float(source->top) + t) * ih;
        u1 = (float(source->right) - t) * iw;
        vb = (float(source->bottom) - t) * ih;
    }
    // The two edge vertices of point i.
    auto edges = [&](int i, BatchVertex* minus, BatchVertex* plus) {
        float a = 0.0f;
        // Used on both sides of the point, so a width of 3 makes the ribbon 6 across. At angle 0
        // the offset lies along the second axis of the mode's plane: y, z or x.
        float b = widths[i];
        RotatePointFloat(&a, &b, angles[i]);
        float offset[3] = {0.0f, 0.0f, 0.0f};
        switch (mode) {
        case 0:
            offset[0] = a;
            offset[1] = b;
            break;
        case 1:
            offset[1] = a;
            offset[2] = b;
            break;
        default:
            offset[2] = a;
            offset[0] = b;
            break;
        }
        const BatchVertex& p = points[i];
        // Spreads the source's height by point index, not by distance: with 5 points, point 2 gets
        // the middle row however the points are spaced.
        const float row = vt + (vb - vt) * float(i) / float(count - 1);
        *minus =
            BatchVertex{p.x - offset[0], p.y - offset[1], p.z - offset[2], colours[i], u0, row};
        *plus = BatchVertex{p.x + offset[0], p.y + offset[1], p.z + offset[2], colours[i], u1, row};
    };
    for (int i = 0; i + 1 < count; ++i) {
        BatchVertex m0, p0, m1, p1;
        edges(i, &m0, &p0);
        edges(i + 1, &m1, &p1);
        const BatchVertex first[3] = {m0, p0, m1};
        // Winds the opposite way to the first triangle, so a culling mode that drops one facing
        // would hide half of each segment.
        const BatchVertex second[3] = {m1, p1, p0};
        // The results can be ignored because the room was checked above: 5 points make 4 segments
        // and need 8 free triangles.
        AddVertices(first, 3);
        AddVertices(second, 3);
    }
    return 1;
}

// Changes the stored values only; the world matrix keeps its old contents until UpdateMatrix.
void CPrimitive3D::ResetAxes() {
    axisZ_ = CVector3(0.0f, 0.0f, 1.0f);
    axisY_ = CVector3(0.0f, 1.0f, 0.0f);
    axisX_ = CVector3(1.0f, 0.0f, 0.0f);
    position_ = CVector3(0.0f, 0.0f, 0.0f);
}

// Normalizing removes the length error that repeated turns build up, so the axes cannot carry a
// scale. It does not make them perpendicular again.
void CPrimitive3D::UpdateMatrix() {
    axisX_.Normalize();
    axisY_.Normalize();
    axisZ_.Normalize();
    const CVector3* rows[4] = {&axisX_, &axisY_, &axisZ_, &position_};
    for (int r = 0; r < 4; ++r) {
        worldMatrix_.Set(r + 1, 1, rows[r]->x);
        worldMatrix_.Set(r + 1, 2, rows[r]->y);
        worldMatrix_.Set(r + 1, 3, rows[r]->z);
        worldMatrix_.Set(r + 1, 4, r == 3 ? 1.0f : 0.0f);
    }
}

void CPrimitive3D::Yaw(int angle) {
    RotateY(angle);
}

void CPrimitive3D::Pitch(int angle) {
    RotateX(angle);
}

void CPrimitive3D::Roll(int angle) {
    RotateZ(angle);
}

// Multiplying from the left turns the batch about its own current axes, not the world's, and
// leaves position_ alone. The order of turns therefore matters: a yaw followed by a pitch differs
// from the reverse.
void CPrimitive3D::Turn(const CMatrix& r) {
    TurnRows(r, &axisX_, &axisY_, &axisZ_);
}

void CPrimitive3D::RotateX(int angle) {
    CMatrix r;
    Turn(r.RotationX(angle));
}

void CPrimitive3D::RotateY(int angle) {
    CMatrix r;
    Turn(r.RotationY(angle));
}

void CPrimitive3D::RotateZ(int angle) {
    CMatrix r;
    Turn(r.RotationZ(angle));
}

// Shifts along the world axes, whatever way the batch is turned, and returns the batch so that
// calls can be chained.
CPrimitive3D* CPrimitive3D::Move(float dx, float dy, float dz) {
    position_.x += dx;
    position_.y += dy;
    position_.z += dz;
    return this;
}

// ---------------------------------------------------------------------------------------
// The module.

CObjectList* GetPrimitive3DList() {
    return Batches().GetList();
}

int InitializePrimitive3D() {
    Log("\n============================================== Initialize Primitive\n");
    return Batches().Initialize();
}

void DestroyPrimitive3D() {
    Batches().Destroy();
}

void Primitive3DOnLostDevice() {
    // Has to run before the device is reset, because default-pool buffers still held would make
    // the reset fail.
    Batches().ForEach(&CPrimitive3D::ReleaseBuffer);
}

void Primitive3DOnResetDevice() {
    for (CListBase* object = GetPrimitive3DList()->GetTop(); object != nullptr;
         object = object->GetNext()) {
        // The cast relies on the list holding only CPrimitive3D objects. Collected vertices
        // survive in system memory, so the next Render can upload them to the new buffer.
        static_cast<CPrimitive3D*>(object)->CreateBuffer();
    }
}

void RenderAllPrimitive3D() {
    // Runs from the newest batch to the oldest, as the constructor inserts at the head.
    Batches().ForEach(&CPrimitive3D::Render);
}
