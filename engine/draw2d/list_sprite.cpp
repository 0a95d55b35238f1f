// The list-sprite module and the CListSprite ribbons: creation, strips, drawing.

#include "draw2d/list_sprite.h"

#include <algorithm>

#include "draw2d/blend_names.h"
#include "frame/log.h"
#include "frame/math_table.h"
#include "frame/message_loop.h"
#include "frame/module_list.h"
#include "graphics/device.h"
#include "graphics/effect_blend.h"
#include "graphics/texture.h"

namespace {

// Draws ribbons whose vertices go straight into a Direct3D 8 dynamic vertex buffer, strip after
// strip, with no copy in system memory. CreateListSprite fixes the capacity and makes the buffer,
// AddStrip fills the next free piece and moves the write offset on, and Render issues one draw
// call per strip without changing count or offset. The constructor links the object into the
// module's list, through which the device-loss, device-reset and render-all functions reach it.
// Releasing the buffer also resets the strips, so owners add them again after a device reset.
constexpr int kSubBlend = 3;
constexpr int kAddBlend = 2;
constexpr DWORD kVertexBufferUsage = D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC;
constexpr float kPriorityScale = 1.0f / 65536.0f;

struct ListSpriteModuleState {
    CModuleList list{"\n============================================== Destroy ListSprite\n"};
};

ListSpriteModuleState state;

// Keeps the low 32 bits of the address for the %08X log fields; on a 64-bit build the upper half
// is dropped, so the ID is a label and not a usable pointer.
std::uint32_t AddressBits(const void* p) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

} // namespace

CListSprite::CListSprite() {
    Log("○ CreateListSprite / ID [0x%08X] / ", AddressBits(this));
    state.list.GetList()->InsertTop(this);
}

CListSprite::~CListSprite() {
    Log("● ReleaseSprite  / ID [0x%08X]\n", AddressBits(this));
    if (texture_ != nullptr) texture_->Release();
    texture_ = nullptr;
    // A virtual call inside a destructor runs this class's version, not an override of a derived
    // class.
    ReleaseVertexBuffer();
}

CListSprite* CreateListSprite(int maxStrips, int points, int blend, ProgressCallback progress) {
    auto* sprite = new CListSprite;
    sprite->blend_ = blend;
    if (maxStrips > 0 && points > 0) {
        sprite->points_ = std::min(points, kMaxListSpritePoints);
        sprite->verticesPerStrip_ = 2 * sprite->points_;
        // Points are cut first, then strips. With 65536 points a strip has 131072 vertices, so
        // 1048576 / 131072 leaves room for at most 8 strips.
        const auto fitting =
            static_cast<int>(kMaxListSpriteVertices / std::uint32_t(sprite->verticesPerStrip_));
        sprite->maxStrips_ = std::min(maxStrips, fitting);
    }
    // Stride, strip count and vertices per strip must be set before CreateVertexBuffer, because
    // BufferBytes multiplies them for the length.
    sprite->stride_ = sizeof(TexturedVertex);
    sprite->fvf_ = kTexturedVertexFormat;
    if (progress != nullptr) progress(0);
    sprite->CreateVertexBuffer();
    if (progress != nullptr) progress(0);
    if (const char* name = BlendLogName(blend)) Log("%s", name);
    // An object of no capacity has 0 vertices per strip; the clamp turns the resulting -2 into 0
    // for the log.
    const int triangles = std::max(sprite->verticesPerStrip_ - 2, 0);
    Log("MaxPolygon %u / MaxVertex %u / %u ByteUse / Complete!\n",
        static_cast<unsigned>(triangles * sprite->maxStrips_),
        static_cast<unsigned>(sprite->maxStrips_ * sprite->verticesPerStrip_),
        static_cast<unsigned>(sprite->BufferBytes()));
    return sprite;
}

std::uint32_t CListSprite::BufferBytes() const {
    return std::uint32_t(stride_) * std::uint32_t(maxStrips_) * std::uint32_t(verticesPerStrip_);
}

void CListSprite::ReleaseVertexBuffer() {
    // The strips lived only in the buffer.
    Reset();
    if (vertexBuffer_ == nullptr) return;
    vertexBuffer_->Release();
    vertexBuffer_ = nullptr;
}

// Default-pool buffers do not survive a device reset, so this runs at creation and again from
// ListSpriteOnResetDevice. A capacity of 0 gives length 0 and is refused before the device is
// asked.
HRESULT CListSprite::CreateVertexBuffer() {
    ReleaseVertexBuffer();
    IDirect3DDevice8* device = GetDevice();
    const UINT length = BufferBytes();
    if (device == nullptr || length == 0) return D3DERR_INVALIDCALL;
    const HRESULT created = device->CreateVertexBuffer(length, kVertexBufferUsage, fvf_,
                                                       D3DPOOL_DEFAULT, &vertexBuffer_);
    if (FAILED(created)) vertexBuffer_ = nullptr;
    return created;
}

int CListSprite::SetTexture(CTexture* texture) {
    // The new reference first: the texture may be the one already held.
    const bool take = texture != nullptr && texture->IsValid() != 0;
    if (take) texture->AddRef();
    if (texture_ != nullptr) texture_->Release();
    texture_ = take ? texture : nullptr;
    // Parsed as (texture == nullptr || take) ? 1 : 0.
    return texture == nullptr || take ? 1 : 0;
}

int CListSprite::AddStrip(const float* x, const float* y, const float* priorities,
                          const float* halfWidths, const int* angles, const D3DCOLOR* colours,
                          const RECT* source) {
    if (stripCount_ >= maxStrips_ || vertexBuffer_ == nullptr) return 0;
    if (x == nullptr || y == nullptr || priorities == nullptr || halfWidths == nullptr ||
        angles == nullptr || colours == nullptr) {
        return 0;
    }
    const float t = GetTexelOffset();
    const float s = GetScreenOffset();
    float uLeft = 0.0f, vTop = 0.0f, uRight = 0.0f, vBottom = 0.0f;
    if (texture_ != nullptr && source != nullptr) {
        // The offset pulls both edges inward: with t = 0.5, a source from 0 to 64 on a texture 64
        // wide runs from 0.5/64 to 63.5/64.
        uLeft = (float(source->left) + t) * texture_->GetInvWidth();
        vTop = (float(source->top) + t) * texture_->GetInvHeight();
        uRight = (float(source->right) - t) * texture_->GetInvWidth();
        vBottom = (float(source->bottom) - t) * texture_->GetInvHeight();
    }

    const UINT bytes = std::uint32_t(verticesPerStrip_) * std::uint32_t(stride_);
    BYTE* data = nullptr;
    if (FAILED(vertexBuffer_->Lock(writeOffset_, bytes, &data, D3DLOCK_NOOVERWRITE)) ||
        data == nullptr) {
        return 0;
    }
    auto* out = reinterpret_cast<TexturedVertex*>(data);
    // A strip of one point has no step along v.
    const float dv = points_ > 1 ? (vBottom - vTop) / float(points_ - 1) : 0.0f;
    float v = vTop;
    for (int i = 0; i < points_; ++i) {
        // At angle 0, a point (100, 50) of half width 8 gives edges (100, 42) and (100, 58),
        // before the screen offset s is added.
        float ox = 0.0f;
        float oy = halfWidths[i];
        RotatePointFloat(&ox, &oy, angles[i]);
        const float z = priorities[i] * kPriorityScale;
        *out++ = TexturedVertex{x[i] - ox + s, y[i] - oy + s, z, 1.0f, colours[i], uLeft, v};
        *out++ = TexturedVertex{x[i] + ox + s, y[i] + oy + s, z, 1.0f, colours[i], uRight, v};
        // Five points over v 0 to 1 step by 0.25, so the last point lands on vBottom.
        v += dv;
    }
    // Offset and count move together and only after a successful lock, so strip k starts at vertex
    // k * verticesPerStrip_, which Render relies on.
    writeOffset_ += bytes;
    ++stripCount_;
    vertexBuffer_->Unlock();
    return 1;
}

void CListSprite::Render() {
    const int triangles = verticesPerStrip_ - 2;
    if (stripCount_ == 0 || triangles <= 0 || vertexBuffer_ == nullptr) return;
    IDirect3DDevice8* device = GetDevice();
    if (device == nullptr) return;
    const bool sub = blend_ == kSubBlend;
    // Mode 3 is drawn with blend mode 2 between the setup and finish calls; the two must stay
    // paired around the draws.
    if (sub) SetupEffectBlend(kSubBlend);
    device->SetVertexShader(fvf_);
    ::SetTexture(texture_, 0);
    SetBlendType(sub ? kAddBlend : blend_);
    device->SetStreamSource(0, vertexBuffer_, static_cast<UINT>(stride_));
    for (int k = 0; k < stripCount_; ++k) {
        // A strip of n vertices has n - 2 triangles: 5 points give 10 vertices and 8 triangles.
        // Separate calls keep neighbouring strips from being joined by stray triangles.
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, static_cast<UINT>(k * verticesPerStrip_),
                              static_cast<UINT>(triangles));
        AddPrimitiveCount(static_cast<std::uint32_t>(triangles));
    }
    if (sub) FinishEffectBlend();
}

void CListSprite::Reset() {
    stripCount_ = 0;
    writeOffset_ = 0;
}

// ---------------------------------------------------------------------------------------
// The module.

CObjectList* GetListSpriteList() {
    return state.list.GetList();
}

int InitializeListSprite() {
    Log("\n============================================== Initialize ListSprite\n");
    return state.list.Initialize();
}

void DestroyListSprite() {
    state.list.Destroy();
}

void ListSpriteOnLostDevice() {
    state.list.ForEach(&CListSprite::ReleaseVertexBuffer);
}

void ListSpriteOnResetDevice() {
    for (CListBase* object = state.list.GetList()->GetTop(); object != nullptr;
         object = object->GetNext()) {
        // The result is dropped: an object whose buffer fails stays in the list, where AddStrip
        // returns 0 and Render does nothing.
        static_cast<CListSprite*>(object)->CreateVertexBuffer();
    }
}

void RenderAllListSprites() {
    // New objects are inserted at the head, so the newest is drawn first, which matters where
    // blended ribbons overlap.
    state.list.ForEach(&CListSprite::Render);
}
