// Resources in CPU memory: counting, locking, and the sampling copy of textures.

#include "resources.h"

#include <algorithm>
#include <atomic>

#include "formats.h"

namespace d3d8_internal {

// Keeps surfaces, textures and buffers in CPU memory and decides when they die. A resource counts
// the application's references and the device's binds separately and deletes itself when both
// reach zero. It enters a shared Registry on construction and leaves it on destruction, which lets
// the registry total the default pool. A surface lock first runs the registry's settle callback,
// so that queued drawing is finished before the pixels are exposed. Write locks also mark the
// surface's decoded 32-bit copy stale, and SampleBits rebuilds it on the next request.
void Registry::SetSettle(std::function<void()> settle) {
    std::lock_guard lock(mutex_);
    settle_ = std::move(settle);
}

void Registry::Settle() {
    // The callback is copied under the lock and called outside it, so it can create or release
    // resources, which take the same mutex, without blocking on itself.
    std::function<void()> settle;
    {
        std::lock_guard lock(mutex_);
        settle = settle_;
    }
    if (settle) settle();
}

void Registry::Add(Resource* resource) {
    std::lock_guard lock(mutex_);
    live_.insert(resource);
}

void Registry::Remove(Resource* resource) {
    std::lock_guard lock(mutex_);
    live_.erase(resource);
}

std::uint64_t Registry::DefaultPoolBytes() const {
    std::lock_guard lock(mutex_);
    std::uint64_t bytes = 0;
    for (const Resource* resource : live_) {
        // A texture's level is not registered itself, so its bytes enter this sum once, through
        // the texture.
        if (resource->Pool() == D3DPOOL_DEFAULT) bytes += resource->Bytes();
    }
    return bytes;
}

bool Registry::HoldsDefaultPoolResource() const {
    std::lock_guard lock(mutex_);
    // Resources that only binds keep alive do not count here: the application has already released
    // them.
    return std::any_of(live_.begin(), live_.end(), [](const Resource* resource) {
        return resource->Pool() == D3DPOOL_DEFAULT && resource->ExternalRefs() > 0;
    });
}

Resource::Resource(std::shared_ptr<Registry> registry, D3DPOOL pool, std::uint64_t bytes)
    : registry_(std::move(registry)), pool_(pool), bytes_(bytes) {
    if (registry_) registry_->Add(this);
}

Resource::~Resource() {
    if (registry_) registry_->Remove(this);
}

ULONG Resource::AddExternal() {
    return ++refs_;
}

// Returns the external count alone, so 0 does not mean the object is gone: a bound resource lives
// on until its last Unbind. The count is held in a local because the members must not be touched
// after the delete.
ULONG Resource::ReleaseExternal() {
    if (refs_ == 0) return 0; // a release too many is ignored, not a double free
    const ULONG left = --refs_;
    if (left == 0 && binds_ == 0) delete this;
    return left;
}

void Resource::Bind() {
    ++binds_;
}

void Resource::Unbind() {
    if (binds_ == 0) return;
    if (--binds_ == 0 && refs_ == 0) delete this;
}

namespace {

// Accepts only non-empty rectangles. The casts cannot wrap, because by then right and bottom are
// known to exceed a left and top of at least 0.
bool RectInside(const RECT& r, UINT width, UINT height) {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
           static_cast<UINT>(r.right) <= width && static_cast<UINT>(r.bottom) <= height;
}

} // namespace

// A surface inside a texture gives its base a null registry, so that it is not listed beside its
// container, but keeps the registry in owner_ because locking still has to settle. Rows are stored
// without padding: 100 x 50 at two bytes per pixel has a pitch of 200 and 10000 bytes.
Surface::Surface(std::shared_ptr<Registry> registry, SurfaceKind kind, UINT width, UINT height,
                 D3DFORMAT format, D3DPOOL pool, DWORD usage, bool lockable, Texture* container)
    : Resource(container ? nullptr : registry, pool,
               std::uint64_t(width) * height * BytesPerPixel(format)),
      kind_(kind), width_(width), height_(height), format_(format), pool_(pool), usage_(usage),
      lockable_(lockable), container_(container), owner_(std::move(registry)),
      pitch_(width * BytesPerPixel(format)), bits_(std::size_t(pitch_) * height) {}

// A texture level has no lifetime of its own. Its references go to the texture, so holding the
// surface keeps the whole texture alive and the member level_ is never deleted by itself.
Resource& Surface::Counts() {
    if (container_ != nullptr) return *container_;
    return *this;
}

ULONG Surface::AddRef() {
    return Counts().AddExternal();
}
ULONG Surface::Release() {
    return Counts().ReleaseExternal();
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc) {
    if (desc == nullptr) return D3DERR_INVALIDCALL;
    desc->Format = format_;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = usage_;
    desc->Pool = pool_;
    desc->Size = static_cast<UINT>(bits_.size());
    desc->MultiSampleType = D3DMULTISAMPLE_NONE;
    desc->Width = width_;
    desc->Height = height_;
    return D3D_OK;
}

HRESULT Surface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    if (locked == nullptr || !lockable_ || locked_) return D3DERR_INVALIDCALL;
    if (owner_) owner_->Settle(); // the pixels of every draw queued before
    const RECT whole{0, 0, static_cast<LONG>(width_), static_cast<LONG>(height_)};
    const RECT& r = rect != nullptr ? *rect : whole;
    if (!RectInside(r, width_, height_)) return D3DERR_INVALIDCALL;
    locked->Pitch = static_cast<INT>(pitch_);
    // The pointer addresses the rectangle's top-left pixel while the pitch stays that of the full
    // row. With a pitch of 200 and two bytes per pixel, left 10 and top 2 give 2 * 200 + 10 * 2 =
    // 420.
    locked->pBits =
        bits_.data() + std::size_t(r.top) * pitch_ + std::size_t(r.left) * BytesPerPixel(format_);
    locked_ = true;
    // A read-only lock leaves the decoded copy valid and saves a full decode at the next sampling.
    if ((flags & D3DLOCK_READONLY) == 0) sampleStale_ = true;
    return D3D_OK;
}

HRESULT Surface::UnlockRect() {
    if (!locked_) return D3DERR_INVALIDCALL;
    locked_ = false;
    return D3D_OK;
}

const std::uint32_t* Surface::SampleBits() {
    if (sampleStale_) {
        sample_.resize(std::size_t(width_) * height_);
        // The format is resolved once out here, so the pixel loop runs with a fixed codec type.
        WithCodec(format_, [&](auto codec) {
            using C = decltype(codec);
            for (UINT y = 0; y < height_; ++y) {
                const std::uint8_t* row = bits_.data() + std::size_t(y) * pitch_;
                std::uint32_t* out = sample_.data() + std::size_t(y) * width_;
                for (UINT x = 0; x < width_; ++x)
                    out[x] = C::Decode(row + x * C::bytes);
            }
        });
        sampleStale_ = false;
    }
    return sample_.data();
}

// A default-pool texture can be locked only when it is dynamic; those of the other pools always
// can.
Texture::Texture(std::shared_ptr<Registry> registry, UINT width, UINT height, D3DFORMAT format,
                 D3DPOOL pool, DWORD usage)
    : Resource(registry, pool, std::uint64_t(width) * height * BytesPerPixel(format)),
      level_(registry, SurfaceKind::TextureLevel, width, height, format, pool, usage,
             pool != D3DPOOL_DEFAULT || (usage & D3DUSAGE_DYNAMIC) != 0, this) {}

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (level != 0) return D3DERR_INVALIDCALL;
    return level_.GetDesc(desc);
}

HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) {
    if (level != 0 || surface == nullptr) return D3DERR_INVALIDCALL;
    // This reference is the one that the returned surface's Release gives back, since the level
    // counts on its texture.
    AddExternal();
    *surface = &level_;
    return D3D_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    if (level != 0) return D3DERR_INVALIDCALL;
    return level_.LockRect(locked, rect, flags);
}

HRESULT Texture::UnlockRect(UINT level) {
    if (level != 0) return D3DERR_INVALIDCALL;
    return level_.UnlockRect();
}

// Only validates the rectangle. No region is stored, as a writing lock marks the whole level for
// decoding anyway.
HRESULT Texture::AddDirtyRect(const RECT* rect) {
    if (rect != nullptr && !RectInside(*rect, level_.Width(), level_.Height())) {
        return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

Texture* AsTexture(IDirect3DBaseTexture8* texture) {
    if (texture == nullptr || texture->GetType() != D3DRTYPE_TEXTURE) return nullptr;
    return static_cast<Texture*>(static_cast<IDirect3DTexture8*>(texture));
}

namespace {
std::atomic<bool> g_fillOnDiscard{false};
} // namespace

void FillBuffersOnDiscard(bool enabled) {
    g_fillOnDiscard.store(enabled, std::memory_order_relaxed);
}

HRESULT Buffer::Lock(UINT offset, UINT size, BYTE** data, DWORD flags) {
    if (data == nullptr || offset > data_.size()) return D3DERR_INVALIDCALL;
    // Size 0 means everything from the offset to the end: offset 40 in a 100-byte buffer gives 60.
    // The offset check above keeps this subtraction from wrapping, and the next test compares with
    // the remainder because offset + size could overflow.
    if (size == 0) size = static_cast<UINT>(data_.size()) - offset;
    if (size > data_.size() - offset) return D3DERR_INVALIDCALL;
    // Discard gives up the whole buffer, so the fill covers all of it and not just the locked
    // range. It makes code that relies on the old contents show.
    if ((flags & D3DLOCK_DISCARD) != 0 && g_fillOnDiscard.load(std::memory_order_relaxed)) {
        std::fill(data_.begin(), data_.end(), kDiscardedByte);
    }
    *data = data_.data() + offset;
    // Locks are counted, so a buffer may be locked again before it is unlocked, unlike a surface.
    ++locks_;
    return D3D_OK;
}

HRESULT Buffer::Unlock() {
    if (locks_ == 0) return D3DERR_INVALIDCALL;
    --locks_;
    return D3D_OK;
}

VertexBuffer::VertexBuffer(std::shared_ptr<Registry> registry, UINT length, DWORD usage, DWORD fvf,
                           D3DPOOL pool)
    : Resource(std::move(registry), pool, length), Buffer(length, usage), fvf_(fvf) {}

HRESULT VertexBuffer::Lock(UINT offset, UINT size, BYTE** data, DWORD flags) {
    return Buffer::Lock(offset, size, data, flags);
}
HRESULT VertexBuffer::Unlock() {
    return Buffer::Unlock();
}

HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
    if (desc == nullptr) return D3DERR_INVALIDCALL;
    *desc = {D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, Usage(), Pool(), Length(), fvf_};
    return D3D_OK;
}

IndexBuffer::IndexBuffer(std::shared_ptr<Registry> registry, UINT length, DWORD usage,
                         D3DFORMAT format, D3DPOOL pool)
    : Resource(std::move(registry), pool, length), Buffer(length, usage), format_(format) {}

HRESULT IndexBuffer::Lock(UINT offset, UINT size, BYTE** data, DWORD flags) {
    return Buffer::Lock(offset, size, data, flags);
}
HRESULT IndexBuffer::Unlock() {
    return Buffer::Unlock();
}

HRESULT IndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* desc) {
    if (desc == nullptr) return D3DERR_INVALIDCALL;
    *desc = {format_, D3DRTYPE_INDEXBUFFER, Usage(), Pool(), Length()};
    return D3D_OK;
}

} // namespace d3d8_internal
