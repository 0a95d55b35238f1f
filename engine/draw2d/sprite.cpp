// The sprite module and the CSprite batch: creation, pushes, upload and drawing.

#include "draw2d/sprite.h"

#include <algorithm>
#include <cstring>

#include "frame/log.h"
#include "frame/message_loop.h"
#include "frame/module_list.h"
#include "graphics/device.h"
#include "graphics/effect_blend.h"
#include "graphics/polygon_clip.h"
#include "graphics/texture.h"
#include "win32/win32.h"

namespace {

constexpr int kSubBlend = 3;
constexpr int kAddBlend = 2;
// The buffer is only written and is refilled at every Flush. Dynamic usage is what permits the
// DISCARD lock there.
constexpr DWORD kVertexBufferUsage = D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC;
constexpr std::size_t kAllocationUnit = 4096;
// More quads than this are not asked for: the buffers' sizes must fit in 32 bits.
constexpr int kMaxQuads = 1 << 22;
constexpr float kPriorityScale = 1.0f / 65536.0f;
// The perspective divisor (65536 + a) / 65536 is held at this or above: a triangle at or
// behind the eye would divide by zero or turn over.
constexpr float kMinPerspectiveDivisor = 1.0f / 65536.0f;

// Indexed by blend mode, so the order must follow the mode numbers, with Add at 2 and Sub at 3.
const char* const kBlendNames[] = {"None Blend / ",   "Normal Blend / ", "Add Blend / ",
                                   "Sub Blend / ",    "Mul Blend / ",    "OneOne Blend / ",
                                   "Bright Blend / ", "Revease Blend / "};

struct SpriteModuleState {
    CModuleList list{"\n============================================== Destroy Sprite\n"};
    // ClipPolygonToRect's output, shared by every batch.
    SpriteVertex clipScratch[kClipMaxTriangles * 3];
    // Tells Take how the last PushTriangle ended: -1 when clipping was not reached, 0 when nothing
    // was left, otherwise the number of pieces.
    int clippedTriangles = 0;
};

SpriteModuleState state;

std::uint32_t AddressBits(const void* p) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

double VideoMemoryMB() {
    return static_cast<double>(GetVideoMemoryUsage()) / 1024.0 / 1024.0;
}

// 1 byte gives 4096, 4096 stays 4096 and 4097 gives 8192.
std::size_t RoundUp(std::size_t bytes) {
    return (bytes + kAllocationUnit - 1) / kAllocationUnit * kAllocationUnit;
}

void* AllocateBlock(std::size_t bytes) {
    // A request for nothing gives null, so CreateSprite treats a batch of 0 quads like one whose
    // memory failed.
    if (bytes == 0) return nullptr;
    return VirtualAlloc(nullptr, RoundUp(bytes), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

void FreeBlock(void* block) {
    // MEM_RELEASE demands size 0 and the address VirtualAlloc returned, so a block can only be
    // freed whole.
    if (block != nullptr) VirtualFree(block, 0, MEM_RELEASE);
}

// The bucket of a priority: truncated toward zero, held to 0-65535 (NaN sorts to 0).
int BucketOf(float priority) {
    // Written as a negated test because every comparison with NaN is false. Both tests also keep
    // the cast in range: 0.9 gives 0, 12.7 gives 12 and 70000 gives 65535.
    if (!(priority >= 1.0f)) return 0;
    if (priority >= kMaxSpritePriority) return kSpriteBucketCount - 1;
    return static_cast<int>(priority);
}

} // namespace

CSprite::CSprite() {
    state.list.GetList()->InsertTop(this);
    Log("○ CreateSprite  / ID [0x%08X] / ", AddressBits(this));
}

CSprite::~CSprite() {
    // Zero means nothing was counted: vertices are processed in software, or the batch has no
    // capacity.
    if (countedBytes_ == 0) {
        Log("● ReleaseSprite  / ID [0x%08X]\n", AddressBits(this));
    } else {
        AddVideoMemoryUsage(-countedBytes_);
        Log("● ReleaseSprite  / ID [0x%08X] / [VRAM %.3lfMB]\n", AddressBits(this),
            VideoMemoryMB());
    }
    FreeBlock(systemCopy_);
    FreeBlock(records_);
    for (CTexture*& texture : textures_) {
        if (texture != nullptr) texture->Release();
        texture = nullptr;
    }
    ReleaseVertexBuffer();
}

CSprite* CreateSprite(int quads, int stages, int blend, ProgressCallback) {
    auto* sprite = new CSprite;
    const int stageCount = std::clamp(stages, 0, kSpriteStageCount);
    sprite->blend_ = blend;
    sprite->count_ = 0;
    // At the limit this is 8388608 triangles. With the largest stride, 52, they need 1308622848
    // bytes, which still fits the signed countedBytes_.
    sprite->maxPolygon_ = 2u * static_cast<std::uint32_t>(std::clamp(quads, 0, kMaxQuads));
    sprite->stageCount_ = stageCount;
    // Position, depth, rhw and colour take 20 bytes and each coordinate pair 8, so two stages give
    // 36. Append and Flush copy this many bytes from the front of a SpriteVertex, so the
    // coordinates must stay its last member.
    sprite->stride_ = 20 + 8 * stageCount;
    sprite->fvf_ = SpriteVertexFormat(stageCount);
    // Reads the stride, capacity and format, so those must be set first. A failure here is left
    // for Render to notice through the null buffer.
    sprite->CreateVertexBuffer();

    const std::size_t triangles = sprite->maxPolygon_;
    const std::size_t copyBytes = std::size_t(sprite->stride_) * 3 * triangles;
    // Both stores are made whatever the mode, because SetSortMode may switch between them at any
    // time.
    sprite->records_ =
        static_cast<SpriteSortRecord*>(AllocateBlock(triangles * sizeof(SpriteSortRecord)));
    sprite->systemCopy_ = static_cast<std::uint8_t*>(AllocateBlock(copyBytes));
    if (sprite->records_ == nullptr || sprite->systemCopy_ == nullptr) {
        sprite->maxPolygon_ = 0; // a batch without memory takes and draws nothing
        sprite->ReleaseVertexBuffer();
    }

    if (blend >= 0 && blend < static_cast<int>(std::size(kBlendNames))) {
        Log("%s", kBlendNames[blend]);
    }
    // Worked out after the capacity may have dropped to 0, so a batch without memory is logged and
    // counted as empty.
    const std::uint32_t vertexBytes =
        static_cast<std::uint32_t>(sprite->stride_) * 3 * sprite->maxPolygon_;
    const std::size_t memory =
        sizeof(CSprite) + vertexBytes + sprite->maxPolygon_ * sizeof(SpriteSortRecord);
    const auto kilobytes = static_cast<std::uint32_t>(memory / 1024);
    if (IsSoftwareVertexProcessing() != 0) {
        Log("MaxPolygon %d / MaxVertex %u / %u KByteUse / Complete!\n",
            static_cast<int>(sprite->maxPolygon_), 3 * sprite->maxPolygon_, kilobytes);
    } else {
        // Remembered so that the destructor takes off exactly this amount. Releasing or remaking
        // the buffer around a device reset leaves the counter alone.
        sprite->countedBytes_ = static_cast<std::int32_t>(vertexBytes);
        AddVideoMemoryUsage(sprite->countedBytes_);
        Log("MaxPolygon %d / MaxVertex %u / %u KByteUse / Complete! [VRAM %.3lfMB]\n",
            static_cast<int>(sprite->maxPolygon_), 3 * sprite->maxPolygon_, kilobytes,
            VideoMemoryMB());
    }
    return sprite;
}

// Hands out the pointer without a reference; a caller keeping it past the next SetTexture must add
// one.
CTexture* CSprite::GetStageTexture(int stage) const {
    return stage >= 0 && stage < kSpriteStageCount ? textures_[stage] : nullptr;
}

// The caller must have checked that count_ is below maxPolygon_, as count_ picks the next free
// record. byteCount_ stays untouched, and Flush relies on it being 0 in sort mode.
void CSprite::Insert(const SpriteVertex* v, float priority) {
    SpriteSortRecord& record = records_[count_];
    std::memcpy(record.vertex, v, sizeof(record.vertex));
    record.next = nullptr;
    const int b = BucketOf(priority);
    SpriteSortRecord*& head = buckets_[b];
    if (head == nullptr) {
        head = &record;
    } else {
        // Behind the head: the first of a priority stays first, later ones newest first.
        record.next = head->next;
        // Pushing A, B, C at one priority gives the chain A, C, B, which is also the drawing
        // order. No search for the end of the chain is needed.
        head->next = &record;
    }
    lowBucket_ = std::min(lowBucket_, b);
    highBucket_ = std::max(highBucket_, b);
    ++count_;
}

// The caller must have checked the room. The stride leaves out the coordinate sets this batch has
// no stage for, so the copy already has the vertex buffer's layout.
void CSprite::Append(const SpriteVertex* v, int triangles) {
    for (int i = 0; i < 3 * triangles; ++i) {
        std::memcpy(systemCopy_ + byteCount_, &v[i], std::size_t(stride_));
        byteCount_ += static_cast<std::uint32_t>(stride_);
    }
    count_ += static_cast<std::uint32_t>(triangles);
}

// The order is fixed: perspective, zoom, screen offset, clipping. The clipping rectangle is
// therefore compared with final screen positions. As v is changed in place, a refused triangle
// comes back moved too and must be rebuilt before another try.
int CSprite::PushTriangle(SpriteVertex* v, float priority) {
    if (v == nullptr) return 0;
    if (perspective_ != 0) {
        // With z0 0, k 2 and priority 32768, a is 65536, the divisor 2 and f 0.5: an x of 100
        // about centre 320 becomes 210. A negative a pushes points away from the centre instead.
        const float a = (priority - perspectiveZ0_) * perspectiveK_;
        const float divisor = std::max((a + 65536.0f) * kPriorityScale, kMinPerspectiveDivisor);
        const float f = 1.0f / divisor;
        for (int i = 0; i < 3; ++i) {
            v[i].x = (v[i].x - perspectiveX_) * f + perspectiveX_;
            v[i].y = (v[i].y - perspectiveY_) * f + perspectiveY_;
        }
    }
    if (zoom_ != 0) {
        for (int i = 0; i < 3; ++i) {
            v[i].x = (v[i].x - zoomX_) * zoomScale_ + zoomX_;
            v[i].y = (v[i].y - zoomY_) * zoomScale_ + zoomY_;
        }
    }
    // Added after both scalings, which would otherwise change its size.
    const float offset = GetScreenOffset();
    for (int i = 0; i < 3; ++i) {
        v[i].x += offset;
        v[i].y += offset;
    }

    if (clip_ == 0) {
        if (count_ >= maxPolygon_) return 0;
        if (sort_ != 0) {
            Insert(v, priority);
        } else {
            Append(v, 1);
        }
        return 1;
    }

    const int n = ClipPolygonToRect(v, state.clipScratch, &clipRect_, 3);
    state.clippedTriangles = n;
    if (n == 0) return 0;
    if (sort_ != 0) {
        for (int i = 0; i < n; ++i) {
            // With room for two and three pieces to add, two go in and the result is 0; the
            // unsorted path below would add none.
            if (count_ >= maxPolygon_) return 0; // the pieces already in stay
            Insert(&state.clipScratch[3 * i], priority);
        }
        return 1;
    }
    if (count_ + static_cast<std::uint32_t>(n) > maxPolygon_) return 0;
    Append(state.clipScratch, n);
    return 1;
}

int CSprite::Take(SpriteVertex* v, float priority) {
    // PushTriangle can return before it clips, and a 0 left from an earlier triangle would then be
    // read as clipped away.
    state.clippedTriangles = -1;
    if (PushTriangle(v, priority) != 0) return 1;
    // A triangle wholly outside the rectangle counts as success, so a quad partly off the edge is
    // not reported as a full batch.
    return clip_ != 0 && state.clippedTriangles == 0 ? 1 : 0;
}

HRESULT CSprite::Flush() {
    if (vertexBuffer_ == nullptr) return D3DERR_INVALIDCALL;
    BYTE* data = nullptr;
    // Unsorted: the bytes in use. Sorted: the byte count is 0, which locks the whole buffer.
    const HRESULT locked = vertexBuffer_->Lock(0, byteCount_, &data, D3DLOCK_DISCARD);
    if (FAILED(locked)) return locked;
    if (sort_ == 0) {
        std::memcpy(data, systemCopy_, byteCount_);
    } else {
        // Back to front; the buckets stay filled until Clear, so the batch can be drawn again.
        std::size_t at = 0;
        // Bucket 900 is written before bucket 3. In an empty batch high is -1 and low 65536, so
        // the loop does not run.
        for (int b = highBucket_; b >= lowBucket_; --b) {
            for (const SpriteSortRecord* r = buckets_[b]; r != nullptr; r = r->next) {
                for (const SpriteVertex& vertex : r->vertex) {
                    std::memcpy(data + at, &vertex, std::size_t(stride_));
                    at += std::size_t(stride_);
                }
            }
        }
    }
    return vertexBuffer_->Unlock();
}

void CSprite::ReleaseVertexBuffer() {
    if (vertexBuffer_ == nullptr) return;
    vertexBuffer_->Release();
    vertexBuffer_ = nullptr;
}

// The contents are not restored here: the triangles stay in system memory and the next Render
// uploads them.
HRESULT CSprite::CreateVertexBuffer() {
    ReleaseVertexBuffer();
    IDirect3DDevice8* device = GetDevice();
    if (device == nullptr) return D3DERR_INVALIDCALL;
    const UINT length = static_cast<UINT>(stride_) * maxPolygon_ * 3;
    return device->CreateVertexBuffer(length, kVertexBufferUsage, fvf_, D3DPOOL_DEFAULT,
                                      &vertexBuffer_);
}

void CSprite::SetTexture(CTexture* texture, int stage) {
    if (stage < 0 || stage >= kSpriteStageCount) return;
    // The new reference first: the texture may be the one the stage already holds.
    const bool take = texture != nullptr && texture->IsValid() != 0;
    if (take) texture->AddRef();
    if (textures_[stage] != nullptr) textures_[stage]->Release();
    // A null or invalid texture empties the stage, so the old one does not linger.
    textures_[stage] = take ? texture : nullptr;
}

void CSprite::Render() {
    if (count_ == 0 || vertexBuffer_ == nullptr) return;
    // A failed upload would draw what the discarded buffer holds.
    if (FAILED(Flush())) return;
    IDirect3DDevice8* device = GetDevice();
    if (device == nullptr) return;
    const bool sub = blend_ == kSubBlend;
    // All early returns lie above, so each setup is matched by FinishEffectBlend.
    if (sub) SetupEffectBlend(kSubBlend);
    device->SetVertexShader(fvf_);
    // Stages without a texture are bound as null, which removes what an earlier draw left there.
    for (int i = 0; i < stageCount_; ++i) {
        ::SetTexture(textures_[i], static_cast<DWORD>(i));
    }
    // Without stages the batch is untextured: stage 0 must not sample a texture left bound.
    if (stageCount_ == 0) ::SetTexture(nullptr, 0);
    SetBlendType(sub ? kAddBlend : blend_);
    device->SetStreamSource(0, vertexBuffer_, static_cast<UINT>(stride_));
    // count_ is in triangles, as the call expects. The start is vertex 0 because Flush fills the
    // buffer from its beginning.
    device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, count_);
    AddPrimitiveCount(count_);
    if (sub) FinishEffectBlend();
}

// Applied as triangles are pushed, so those already in the batch keep their positions. The same
// holds for zoom and clipping.
void CSprite::SetPerspective(float cx, float cy, float z0, float k) {
    perspectiveX_ = cx;
    perspectiveY_ = cy;
    perspectiveZ0_ = z0;
    perspectiveK_ = k;
    perspective_ = 1;
}

void CSprite::ClearPerspective() {
    perspective_ = 0;
}

void CSprite::SetZoom(float cx, float cy, float scale) {
    zoomX_ = cx;
    zoomY_ = cy;
    zoomScale_ = scale;
    zoom_ = 1;
}

void CSprite::ClearZoom() {
    zoom_ = 0;
}

void CSprite::SetSortMode(int on) {
    sort_ = on;
    // Sorted triangles live in the records and unsorted ones in the system copy, but both share
    // count_. Triangles kept across a switch would make Flush read the wrong store.
    Clear();
}

void CSprite::SetClipRect(const RECT* rect) {
    if (rect != nullptr) {
        clipRect_ = *rect;
        clip_ = 1;
    } else {
        clipRect_ = {};
        clip_ = 0;
    }
}

// Neither store is wiped; later pushes overwrite them from the start.
void CSprite::Clear() {
    byteCount_ = 0;
    count_ = 0;
    // The records are reused from the first: no bucket may still point at one.
    for (int b = lowBucket_; b <= highBucket_; ++b)
        buckets_[b] = nullptr;
    // This empty range lets the first Insert set both ends: a push into bucket 500 makes low and
    // high 500.
    lowBucket_ = kSpriteBucketCount;
    highBucket_ = -1;
}

// ---------------------------------------------------------------------------------------
// The module.

CObjectList* GetSpriteList() {
    return state.list.GetList();
}

int InitializeSprite() {
    Log("\n============================================== Initialize Sprite\n");
    return state.list.Initialize();
}

void DestroySprite() {
    state.list.Destroy();
}

// Direct3D 8 refuses to reset a device while resources in the default pool exist, and the vertex
// buffers are made there.
void SpriteOnLostDevice() {
    state.list.ForEach(&CSprite::ReleaseVertexBuffer);
}

void SpriteOnResetDevice() {
    for (CListBase* object = state.list.GetList()->GetTop(); object != nullptr;
         object = object->GetNext()) {
        // The cast relies on the list holding nothing but CSprite objects. A failure is not passed
        // on: that batch keeps its triangles, but Render skips it.
        static_cast<CSprite*>(object)->CreateVertexBuffer();
    }
}

void RenderAllSprites() {
    // New batches enter at the head, so the newest is drawn first. Nothing is cleared, and without
    // Clear the next frame's pushes add to this one's.
    state.list.ForEach(&CSprite::Render);
}
