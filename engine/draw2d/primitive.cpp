// The primitive module and the CPrimitive batch: creation, pushes, upload and drawing.

#include "draw2d/primitive.h"

#include <algorithm>
#include <cstring>

#include "draw2d/blend_names.h"
#include "frame/log.h"
#include "frame/message_loop.h"
#include "frame/module_list.h"
#include "graphics/device.h"
#include "graphics/effect_blend.h"
#include "graphics/texture.h"
#include "win32/win32.h"

namespace {

// Collects points, lines or triangles in system memory and draws them with one call per batch. The
// shape pushes turn corners into vertices through PushCorners, and PushPrimitive applies
// perspective and zoom, then stores the result either in a linear copy or, in sort mode, in
// records chained by priority bucket. Render calls Flush to copy the store in use into the vertex
// buffer before drawing. Neither empties the batch, so Clear has to run before a new set is
// collected. The module's list lets the device-loss, device-reset and render-all functions reach
// the batches.
constexpr int kSubBlend = 3;
constexpr int kAddBlend = 2;
constexpr DWORD kVertexBufferUsage = D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC;
constexpr std::size_t kAllocationUnit = 4096;
constexpr float kPriorityScale = 1.0f / 65536.0f;
constexpr float kMaxPriority = 65535.0f;
// The perspective divisor (65536 + a) / 65536 is held at this or above: a primitive at or
// behind the eye would divide by zero or turn over.
constexpr float kMinPerspectiveDivisor = 1.0f / 65536.0f;
// What the log counts for each vertex: its sort-record share and its system copy.
constexpr std::uint32_t kLoggedBytesPerVertex = 116;

struct PrimitiveModuleState {
    CModuleList list{"\n============================================== Destroy Primitive\n"};
};

PrimitiveModuleState state;

std::uint32_t AddressBits(const void* p) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

double VideoMemoryMB() {
    return static_cast<double>(GetVideoMemoryUsage()) / 1024.0 / 1024.0;
}

// Rounds up to whole units of 4096 bytes: 1 becomes 4096 and 4097 becomes 8192. A request for 0
// bytes gives null, which Create handles like failed memory.
void* AllocateBlock(std::size_t bytes) {
    if (bytes == 0) return nullptr;
    const std::size_t rounded = (bytes + kAllocationUnit - 1) / kAllocationUnit * kAllocationUnit;
    return VirtualAlloc(nullptr, rounded, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

void FreeBlock(void* block) {
    // MEM_RELEASE requires a size of 0 and frees the whole reservation made by AllocateBlock.
    if (block != nullptr) VirtualFree(block, 0, MEM_RELEASE);
}

// The bucket of a priority: truncated toward zero, held to 0-65535 (NaN sorts to 0).
int BucketOf(float priority) {
    // Written as a negated comparison so that NaN, which fails every ordered comparison, lands
    // here along with negatives and fractions below 1.
    if (!(priority >= 1.0f)) return 0;
    if (priority >= kMaxPriority) return kPrimitiveBucketCount - 1;
    // Only values from 1 to below 65535 get here, so the cast cannot overflow; 300.7 goes to
    // bucket 300.
    return static_cast<int>(priority);
}

// The shapes' range check: 0 up to (not including) 65536; NaN is outside.
bool InPriorityRange(float priority) {
    return priority >= 0.0f && priority < 65536.0f;
}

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

} // namespace

CPrimitive::CPrimitive() {
    Log("○ CreatePrimitive  / ID [0x%08X] / ", AddressBits(this));
    state.list.GetList()->InsertTop(this);
}

CPrimitive::~CPrimitive() {
    // Zero when the batch was made under software vertex processing or has no capacity; then
    // nothing was added to the counter and nothing is taken off.
    if (countedBytes_ == 0) {
        Log("● ReleasePrimitive  / ID [0x%08X]\n", AddressBits(this));
    } else {
        // Subtracted before logging, so the megabytes shown are those left without this batch.
        AddVideoMemoryUsage(-countedBytes_);
        Log("● ReleasePrimitive  / ID [0x%08X] / [VRAM %.3lfMB]\n", AddressBits(this),
            VideoMemoryMB());
    }
    FreeBlock(systemCopy_);
    FreeBlock(records_);
    if (texture_ != nullptr) texture_->Release();
    texture_ = nullptr;
    ReleaseVertexBuffer();
}

CPrimitive* CPrimitive::Create(std::uint32_t maxPrimitives, std::uint32_t blendType,
                               int verticesPerPrimitive) {
    auto* batch = new CPrimitive;
    batch->blend_ = static_cast<int>(blendType);
    batch->count_ = 0;
    // The capacity and vertices per primitive must be in place before CreateVertexBuffer, which
    // computes its length from them.
    batch->maxCount_ = std::min(maxPrimitives, kMaxPrimitives);
    batch->verticesPerPrimitive_ = verticesPerPrimitive;
    batch->CreateVertexBuffer();

    const std::size_t vertices = std::size_t(batch->maxCount_) * std::size_t(verticesPerPrimitive);
    batch->records_ = static_cast<PrimitiveSortRecord*>(
        AllocateBlock(batch->maxCount_ * sizeof(PrimitiveSortRecord)));
    batch->systemCopy_ =
        static_cast<TexturedVertex*>(AllocateBlock(vertices * sizeof(TexturedVertex)));
    // Also taken when maxPrimitives is 0, since both blocks are then null. With maxCount_ at 0
    // every push is refused, so neither pointer is written through.
    if (batch->records_ == nullptr || batch->systemCopy_ == nullptr) {
        batch->maxCount_ = 0; // a batch without memory takes and draws nothing
        batch->ReleaseVertexBuffer();
    }

    if (const char* name = BlendLogName(batch->blend_)) Log("%s", name);
    // Computed after the capacity may have dropped to 0, so the log and the video-memory counter
    // show what the batch can really hold.
    const auto vertexCount =
        static_cast<std::uint32_t>(batch->maxCount_ * std::uint32_t(verticesPerPrimitive));
    const auto kilobytes = static_cast<std::uint32_t>(
        (std::size_t(vertexCount) * kLoggedBytesPerVertex + sizeof(CPrimitive)) / 1024);
    if (IsSoftwareVertexProcessing() != 0) {
        Log("MaxPolygon %d / MaxVertex %u / %u KByteUse / Complete!\n",
            static_cast<int>(batch->maxCount_), vertexCount, kilobytes);
    } else {
        // Remembered so that the destructor takes off exactly what was added here. A device loss
        // or reset does not touch the counter.
        batch->countedBytes_ = static_cast<std::int32_t>(vertexCount * sizeof(TexturedVertex));
        AddVideoMemoryUsage(batch->countedBytes_);
        Log("MaxPolygon %d / MaxVertex %u / %u KByteUse / Complete! [VRAM %.3lfMB]\n",
            static_cast<int>(batch->maxCount_), vertexCount, kilobytes, VideoMemoryMB());
    }
    return batch;
}

CPrimitive* CreatePointPrimitive(std::uint32_t maxPrimitives, std::uint32_t blendType) {
    return CPrimitive::Create(maxPrimitives, blendType, 1);
}

CPrimitive* CreateLinePrimitive(std::uint32_t maxPrimitives, std::uint32_t blendType) {
    return CPrimitive::Create(maxPrimitives, blendType, 2);
}

CPrimitive* CreateTrianglePrimitive(std::uint32_t maxPrimitives, std::uint32_t blendType) {
    return CPrimitive::Create(maxPrimitives, blendType, 3);
}

CPrimitive* CreatePolygonPrimitive(std::uint32_t maxPrimitives, std::uint32_t blendType) {
    return CreateTrianglePrimitive(maxPrimitives, blendType);
}

void CPrimitive::Insert(const TexturedVertex* v, float priority) {
    // count_ indexes the next free record. PushPrimitive has checked that it is below maxCount_
    // and raises it only after this returns.
    PrimitiveSortRecord& record = records_[count_];
    std::memcpy(record.vertex, v, sizeof(TexturedVertex) * std::size_t(verticesPerPrimitive_));
    record.next = nullptr;
    const int b = BucketOf(priority);
    // A reference to the array slot, so assigning head changes the bucket itself.
    PrimitiveSortRecord*& head = buckets_[b];
    if (head == nullptr) {
        head = &record;
    } else {
        // Behind the head: the first of a priority stays first, later ones newest first.
        record.next = head->next;
        // Pushing A, B, C at one priority chains them as A, C, B, the order in which Flush uploads
        // them.
        head->next = &record;
    }
    // Keeps the used range covering every filled bucket; one left outside would be skipped by
    // Flush and by Clear.
    lowBucket_ = std::min(lowBucket_, b);
    highBucket_ = std::max(highBucket_, b);
}

int CPrimitive::PushPrimitive(const TexturedVertex* vertices, float priority, int vertexCount) {
    // The count must equal the batch's own 1, 2 or 3, which also keeps the copy below within v[3].
    if (vertices == nullptr || vertexCount != verticesPerPrimitive_ || count_ >= maxCount_) {
        return 0;
    }
    // The moves work on a local copy, so the caller's vertices stay as they were.
    TexturedVertex v[3];
    std::memcpy(v, vertices, sizeof(TexturedVertex) * std::size_t(vertexCount));
    if (perspective_ != 0) {
        // With z0 = 0, k = 2 and priority 32768, a is 65536, the divisor 2 and f 0.5, so x = 300
        // about a centre of 100 becomes 200. At priority z0 nothing moves. Only x and y change; z
        // and the sorting bucket keep the given priority.
        const float a = (priority - perspectiveZ0_) * perspectiveK_;
        const float divisor = std::max((a + 65536.0f) * kPriorityScale, kMinPerspectiveDivisor);
        const float f = 1.0f / divisor;
        for (int i = 0; i < vertexCount; ++i) {
            v[i].x = (v[i].x - perspectiveX_) * f + perspectiveX_;
            v[i].y = (v[i].y - perspectiveY_) * f + perspectiveY_;
        }
    }
    // Zoom works on the positions the perspective has already moved; with different centres,
    // swapping the two steps would give other results.
    if (zoom_ != 0) {
        for (int i = 0; i < vertexCount; ++i) {
            v[i].x = (v[i].x - zoomX_) * zoomScale_ + zoomX_;
            v[i].y = (v[i].y - zoomY_) * zoomScale_ + zoomY_;
        }
    }
    if (sort_ != 0) {
        Insert(v, priority);
    } else {
        // usedBytes_ is the write position in the linear copy. It stays 0 in sort mode, where the
        // vertices live in the records.
        std::memcpy(reinterpret_cast<std::uint8_t*>(systemCopy_) + usedBytes_, v,
                    sizeof(TexturedVertex) * std::size_t(vertexCount));
        usedBytes_ += static_cast<std::uint32_t>(sizeof(TexturedVertex) * std::size_t(vertexCount));
    }
    ++count_;
    return 1;
}

int CPrimitive::PushCorners(const PrimitiveCorner* corners, int count, float priority) {
    if (corners == nullptr || !InPriorityRange(priority)) return 0;
    // Texel coordinates are scaled at push time, so the texture must be set first; a later
    // SetTexture leaves stored coordinates alone. On a texture 64 wide, u = 32 becomes 0.5.
    // Without a texture u and v pass through unscaled.
    const float iu = texture_ != nullptr ? texture_->GetInvWidth() : 1.0f;
    const float iv = texture_ != nullptr ? texture_->GetInvHeight() : 1.0f;
    TexturedVertex v[3];
    for (int i = 0; i < count; ++i) {
        v[i] = TexturedVertex{corners[i].x,      corners[i].y,      priority * kPriorityScale, 1.0f,
                              corners[i].colour, corners[i].u * iu, corners[i].v * iv};
    }
    return PushPrimitive(v, priority, count);
}

int CPrimitive::PushQuad(const PrimitiveCorner corners[4], float priority) {
    // Room for both triangles is checked up front: with 100 of 101 places used the quad is refused
    // rather than half added.
    if (corners == nullptr || verticesPerPrimitive_ != 3 || count_ + 2 > maxCount_) return 0;
    // The two triangles share the diagonal from corner 0 to corner 2, so the corners must go round
    // the outline in order.
    const PrimitiveCorner second[3] = {corners[2], corners[3], corners[0]};
    if (PushCorners(corners, 3, priority) == 0) return 0;
    return PushCorners(second, 3, priority);
}

int CPrimitive::PushTriangle(const PrimitiveCorner corners[3], float priority) {
    // A batch of another kind is refused in PushPrimitive, where the count of 3 is compared with
    // the batch's own; lines and points work the same way.
    return PushCorners(corners, 3, priority);
}

int CPrimitive::PushLine(const PrimitiveCorner corners[2], float priority) {
    return PushCorners(corners, 2, priority);
}

int CPrimitive::PushPoint(const PrimitiveCorner* corner, float priority) {
    return PushCorners(corner, 1, priority);
}

HRESULT CPrimitive::Flush(int verticesPerPrimitive) {
    if (vertexBuffer_ == nullptr || verticesPerPrimitive != verticesPerPrimitive_) {
        return D3DERR_INVALIDCALL;
    }
    const std::size_t recordBytes = sizeof(TexturedVertex) * std::size_t(verticesPerPrimitive_);
    // Each mode has its own measure of size: records times vertices per primitive when sorted, the
    // bytes written when not.
    const auto bytes = static_cast<UINT>(sort_ != 0 ? count_ * recordBytes : usedBytes_);
    // Returns before the lock because Direct3D takes a lock size of 0 as the whole buffer.
    if (bytes == 0) return D3D_OK;
    BYTE* data = nullptr;
    // Discarding gives up the old contents, so the whole batch is written again on each call.
    const HRESULT locked = vertexBuffer_->Lock(0, bytes, &data, D3DLOCK_DISCARD);
    if (FAILED(locked)) return locked;
    if (sort_ == 0) {
        std::memcpy(data, systemCopy_, usedBytes_);
    } else {
        // Back to front; the buckets stay filled until Clear, so the batch can be drawn again.
        std::size_t at = 0;
        // Every pushed record hangs in exactly one bucket within this range, so the copies add up
        // to the number of bytes locked.
        for (int b = highBucket_; b >= lowBucket_; --b) {
            for (const PrimitiveSortRecord* r = buckets_[b]; r != nullptr; r = r->next) {
                std::memcpy(data + at, r->vertex, recordBytes);
                at += recordBytes;
            }
        }
    }
    return vertexBuffer_->Unlock();
}

void CPrimitive::ReleaseVertexBuffer() {
    if (vertexBuffer_ == nullptr) return;
    vertexBuffer_->Release();
    vertexBuffer_ = nullptr;
}

// Touches only the buffer. Stored primitives remain in system memory, and the next Render uploads
// them into the new one.
HRESULT CPrimitive::CreateVertexBuffer() {
    ReleaseVertexBuffer();
    IDirect3DDevice8* device = GetDevice();
    const auto length = static_cast<UINT>(maxCount_ * std::uint32_t(verticesPerPrimitive_) *
                                          sizeof(TexturedVertex));
    if (device == nullptr || length == 0) return D3DERR_INVALIDCALL;
    const HRESULT created = device->CreateVertexBuffer(
        length, kVertexBufferUsage, kTexturedVertexFormat, D3DPOOL_DEFAULT, &vertexBuffer_);
    if (FAILED(created)) vertexBuffer_ = nullptr;
    return created;
}

void CPrimitive::SetTexture(CTexture* texture) {
    // Unlike CListSprite::SetTexture, null does not remove the texture held; it can only be
    // replaced by another valid one.
    if (texture == nullptr || texture->IsValid() == 0) return;
    // The new reference first: the texture may be the one already held.
    texture->AddRef();
    if (texture_ != nullptr) texture_->Release();
    texture_ = texture;
}

void CPrimitive::Render() {
    if (count_ == 0 || vertexBuffer_ == nullptr) return;
    // A failed upload would draw what the discarded buffer holds.
    if (FAILED(Flush(verticesPerPrimitive_))) return;
    IDirect3DDevice8* device = GetDevice();
    if (device == nullptr) return;
    const bool sub = blend_ == kSubBlend;
    if (sub) SetupEffectBlend(kSubBlend);
    device->SetVertexShader(kTexturedVertexFormat);
    ::SetTexture(texture_, 0);
    SetBlendType(sub ? kAddBlend : blend_);
    device->SetStreamSource(0, vertexBuffer_, sizeof(TexturedVertex));
    // Takes the number of primitives, not vertices: 10 triangles pass 10 although 30 vertices are
    // read.
    device->DrawPrimitive(PrimitiveTypeOf(verticesPerPrimitive_), 0, count_);
    AddPrimitiveCount(count_);
    if (sub) FinishEffectBlend();
}

// Affects later pushes only, since positions are moved when they are stored. A k of 0 gives a
// divisor of 1 and leaves them in place.
void CPrimitive::SetPerspective(float cx, float cy, float z0, float k) {
    perspectiveX_ = cx;
    perspectiveY_ = cy;
    perspectiveZ0_ = z0;
    perspectiveK_ = k;
    perspective_ = 1;
}

void CPrimitive::ClearPerspective() {
    perspective_ = 0;
}

void CPrimitive::SetZoom(float cx, float cy, float scale) {
    zoomX_ = cx;
    zoomY_ = cy;
    zoomScale_ = scale;
    zoom_ = 1;
}

void CPrimitive::ClearZoom() {
    zoom_ = 0;
}

void CPrimitive::SetSortMode(int sorted) {
    sort_ = sorted;
    // The two modes keep primitives in different stores, so ones pushed under the old mode would
    // not be found by Flush under the new one. The batch is emptied even when the mode does not
    // change.
    Clear();
}

void CPrimitive::Clear() {
    count_ = 0;
    usedBytes_ = 0;
    // The records are reused from the first: no bucket may still point at one.
    for (int b = lowBucket_; b <= highBucket_; ++b)
        buckets_[b] = nullptr;
    // An empty range: the next Insert sets both ends through min and max, so a first push into
    // bucket 500 gives 500 to 500, and a Clear before that loops over nothing.
    lowBucket_ = kPrimitiveBucketCount;
    highBucket_ = -1;
}

void CPrimitive::SetClipRect(const RECT* rect) {
    if (rect != nullptr) {
        clipRect_ = *rect;
        clip_ = 1;
    } else {
        clipRect_ = {};
        clip_ = 0;
    }
}

// ---------------------------------------------------------------------------------------
// The module.

CObjectList* GetPrimitiveList() {
    return state.list.GetList();
}

int InitializePrimitive() {
    Log("\n============================================== Initialize Primitive\n");
    return state.list.Initialize();
}

void DestroyPrimitive() {
    state.list.Destroy();
}

void PrimitiveOnLostDevice() {
    state.list.ForEach(&CPrimitive::ReleaseVertexBuffer);
}

void PrimitiveOnResetDevice() {
    for (CListBase* object = state.list.GetList()->GetTop(); object != nullptr;
         object = object->GetNext()) {
        // A failure is not reported here; that batch keeps its primitives, but Render skips it
        // while it has no buffer.
        static_cast<CPrimitive*>(object)->CreateVertexBuffer();
    }
}

void RenderAllPrimitives() {
    // The constructor inserts at the head, so the batch created last is drawn first and older ones
    // blend over it.
    state.list.ForEach(&CPrimitive::Render);
}
