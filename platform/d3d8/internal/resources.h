// The device's resources: surfaces, textures, vertex and index buffers, all in CPU memory.
// Each keeps two counts: the application's references (COM) and the device's bindings
// (render target, depth buffer, stage textures, streams). It is destroyed when both are 0.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "d3d8/d3d8.h"

namespace d3d8_internal {

class Resource;

// The live resources of one device: texture-memory use and the Reset check. Shared by the
// device and its resources, so either may go first.
class Registry {
public:
    // What every lock of a surface runs first (the device's queued draws); null: nothing.
    void SetSettle(std::function<void()> settle);
    void Settle();
    void Add(Resource* resource);
    void Remove(Resource* resource);
    std::uint64_t DefaultPoolBytes() const;
    // True when the application still holds a default-pool resource.
    bool HoldsDefaultPoolResource() const;

private:
    mutable std::mutex mutex_;
    std::unordered_set<Resource*> live_;
    std::function<void()> settle_;
};

class Resource {
public:
    Resource(std::shared_ptr<Registry> registry, D3DPOOL pool, std::uint64_t bytes);
    virtual ~Resource();
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    ULONG AddExternal();
    ULONG ReleaseExternal();
    void Bind();
    void Unbind();
    ULONG ExternalRefs() const { return refs_; }
    D3DPOOL Pool() const { return pool_; }
    std::uint64_t Bytes() const { return bytes_; }

private:
    std::shared_ptr<Registry> registry_;
    D3DPOOL pool_;
    std::uint64_t bytes_;
    ULONG refs_ = 1;
    ULONG binds_ = 0;
};

enum class SurfaceKind { Image, RenderTarget, DepthStencil, BackBuffer, TextureLevel };

class Texture;

class Surface final : public IDirect3DSurface8, public Resource {
public:
    // A standalone surface (registered) or the level of `container` (whose counts it uses).
    Surface(std::shared_ptr<Registry> registry, SurfaceKind kind, UINT width, UINT height,
            D3DFORMAT format, D3DPOOL pool, DWORD usage, bool lockable, Texture* container);

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

    SurfaceKind Kind() const { return kind_; }
    UINT Width() const { return width_; }
    UINT Height() const { return height_; }
    D3DFORMAT Format() const { return format_; }
    UINT Pitch() const { return pitch_; }
    std::uint8_t* Bits() { return bits_.data(); }
    const std::uint8_t* Bits() const { return bits_.data(); }
    bool Locked() const { return locked_; }
    // The device binds a texture level through its texture.
    Resource& Counts();
    // Pixels changed behind a lock (drawing, copies): the sampling copy is stale.
    void MarkChanged() { sampleStale_ = true; }
    bool SampleStale() const { return sampleStale_; }
    // The pixels as 0xAARRGGBB, width x height, for texture sampling.
    const std::uint32_t* SampleBits();

private:
    SurfaceKind kind_;
    UINT width_;
    UINT height_;
    D3DFORMAT format_;
    D3DPOOL pool_;
    DWORD usage_;
    bool lockable_;
    Texture* container_;
    std::shared_ptr<Registry> owner_; // the device's, also for texture levels
    UINT pitch_;
    std::vector<std::uint8_t> bits_;
    bool locked_ = false;
    bool sampleStale_ = true;
    std::vector<std::uint32_t> sample_;
};

class Texture final : public IDirect3DTexture8, public Resource {
public:
    Texture(std::shared_ptr<Registry> registry, UINT width, UINT height, D3DFORMAT format,
            D3DPOOL pool, DWORD usage);

    ULONG AddRef() override { return AddExternal(); }
    ULONG Release() override { return ReleaseExternal(); }
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD GetLevelCount() override { return 1; }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;
    HRESULT AddDirtyRect(const RECT* rect) override;

    Surface& Level() { return level_; }
    Resource& Counts() { return *this; }

private:
    Surface level_;
};

// Our texture behind a base-texture pointer (null when it is not one of ours).
Texture* AsTexture(IDirect3DBaseTexture8* texture);

// What a discarded buffer holds while FillBuffersOnDiscard is on: as floats far beyond
// the screen, so a draw of stale vertices shows nothing.
inline constexpr std::uint8_t kDiscardedByte = 0xCD;
// Test switch (d3d8_testing::SetDiscardFill): a DISCARD lock overwrites the whole buffer.
void FillBuffersOnDiscard(bool enabled);

class Buffer {
public:
    Buffer(UINT length, DWORD usage) : data_(length), usage_(usage) {}
    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags);
    HRESULT Unlock();
    const std::uint8_t* Data() const { return data_.data(); }
    UINT Length() const { return static_cast<UINT>(data_.size()); }
    DWORD Usage() const { return usage_; }

private:
    std::vector<std::uint8_t> data_;
    DWORD usage_;
    int locks_ = 0;
};

class VertexBuffer final : public IDirect3DVertexBuffer8, public Resource, public Buffer {
public:
    VertexBuffer(std::shared_ptr<Registry> registry, UINT length, DWORD usage, DWORD fvf,
                 D3DPOOL pool);
    ULONG AddRef() override { return AddExternal(); }
    ULONG Release() override { return ReleaseExternal(); }
    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;
    Resource& Counts() { return *this; }

private:
    DWORD fvf_;
};

class IndexBuffer final : public IDirect3DIndexBuffer8, public Resource, public Buffer {
public:
    IndexBuffer(std::shared_ptr<Registry> registry, UINT length, DWORD usage, D3DFORMAT format,
                D3DPOOL pool);
    ULONG AddRef() override { return AddExternal(); }
    ULONG Release() override { return ReleaseExternal(); }
    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;
    D3DFORMAT Format() const { return format_; }
    Resource& Counts() { return *this; }

private:
    D3DFORMAT format_;
};

// A device binding that holds a resource's binding count; moves, never copies.
template <typename T> class Binding {
public:
    Binding() = default;
    ~Binding() { Reset(nullptr); }
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;
    void Reset(T* object) {
        if (object == object_) return;
        if (object != nullptr) object->Counts().Bind();
        T* old = object_;
        object_ = object;
        if (old != nullptr) old->Counts().Unbind();
    }
    T* Get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

} // namespace d3d8_internal
