// The device: creation, states, resources, scenes, clears, presentation, loss and reset.

#include "device.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "d3d8/d3d8_testing.h"
#include "formats.h"
#include "fvf_layout.h"
#include "target_clear.h"

namespace d3d8_internal {

// Owns the swap chain, bindings, states and loss condition of a Direct3D 8 device and carries out
// the calls that create resources, change state, copy, clear and present. A typical entry point
// takes Guard, works out its HRESULT, often in a lambda so that each check can return early, and
// passes the arguments and result to Record. With more than one raster thread, work waits in
// queue_, so code that reads or replaces surface contents calls FinishDrawing first. A lost device
// is either LostHeld, when Reset is refused, or Lost, when Reset may bring it back to Operational.
Device::Device(Direct3D* parent, D3DDEVTYPE type, DWORD behaviourFlags,
               const D3DPRESENT_PARAMETERS& parameters,
               std::unique_ptr<d3d8_internal::Presenter> presenter)
    : parent_(parent), type_(type), behaviourFlags_(behaviourFlags), parameters_(parameters),
      presenter_(std::move(presenter)), presentsBeforeLoss_(parent->Faults().presentsBeforeLoss),
      resetFailures_(parent->Faults().resetFailures) {
    // Keeps the Direct3D object alive as long as the device, which reads the faults from it later;
    // the destructor gives the reference back.
    parent_->AddRef();
    // A count of 0 means one back buffer, and the stored parameters show the number in use.
    if (parameters_.BackBufferCount == 0) parameters_.BackBufferCount = 1;
    BuildSwapChain(parameters_);
    // Zero selects the thread count of the adapter profile, and the queue is made only if that is
    // above 1.
    SetRasterThreads(0);
    // A lock of any of the device's surfaces sees every draw queued before it.
    registry_->SetSettle([this] { FinishDrawing(); });
    RegisterDevice(this);
}

// The order matters: the device leaves the registration first, then queued draws run while the
// surfaces they use are still bound, and the parent is released last.
Device::~Device() {
    UnregisterDevice(this);
    // The callback captures this device, so it must be gone before the members it uses are
    // destroyed.
    registry_->SetSettle(nullptr);
    queue_.reset(); // draws what is queued
    DropBindings();
    parent_->Release();
}

// Changes the thread count by replacing the queue. A count of 1 leaves queue_ null, and null is
// what the rest of the device takes to mean drawing at once on the calling thread. Zero or a
// negative count falls back to the profile.
void Device::SetRasterThreads(int threads) {
    const auto guard = Guard();
    if (threads <= 0) threads = Profile().rasterThreads;
    // An unchanged count returns before the queue is touched, so it does not force waiting draws
    // to finish.
    if (threads == RasterThreads()) return;
    queue_.reset(); // draws what is queued, with the threads that queued it
    if (threads > 1) queue_ = std::make_unique<FrameQueue>(threads);
}

int Device::RasterThreads() const {
    return queue_ != nullptr ? queue_->Threads() : 1;
}

// Waits for the queued work; without a queue there is nothing pending and it returns at once.
// Methods that already hold the guard call it too, which works because the mutex is recursive.
void Device::FinishDrawing() {
    const auto guard = Guard();
    if (queue_ != nullptr) queue_->Finish();
}

// Unbinds what draws read from but leaves the render target and depth buffer, so SetDefaultStates
// can use it right after the new swap chain is bound.
void Device::DropDrawBindings() {
    for (auto& texture : textures_)
        texture.Reset(nullptr);
    stream_.Reset(nullptr);
    indices_.Reset(nullptr);
}

// Also lets go of the swap chain's surfaces. Afterwards renderTarget_ is null, and methods that
// read its size must not run until BuildSwapChain has bound a new one.
void Device::DropBindings() {
    DropDrawBindings();
    renderTarget_.Reset(nullptr);
    depthStencil_.Reset(nullptr);
    autoDepth_.Reset(nullptr);
    backBuffer_.Reset(nullptr);
}

// Locks only for a device created with D3DCREATE_MULTITHREADED; otherwise the returned lock is
// empty and costs nothing. The caller has to keep it in a named local, since a discarded temporary
// would unlock at once. The mutex is recursive because locked methods call one another, as
// GetAvailableTextureMem does with FinishDrawing.
std::unique_lock<std::recursive_mutex> Device::Guard() {
    if (behaviourFlags_ & D3DCREATE_MULTITHREADED) return std::unique_lock(mutex_);
    return {};
}

// Makes the back buffer and the optional depth buffer, binds them as the current targets and puts
// all states back to their defaults. The constructor and Reset both come through here, so a reset
// device starts in the same state as a new one.
void Device::BuildSwapChain(const D3DPRESENT_PARAMETERS& p) {
    const bool lockable = (p.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) != 0;
    auto* back =
        new Surface(registry_, SurfaceKind::BackBuffer, p.BackBufferWidth, p.BackBufferHeight,
                    p.BackBufferFormat, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET, lockable, nullptr);
    // The back buffer is bound twice, as backBuffer_ and as renderTarget_. SetRenderTarget may
    // replace the second, while the first keeps the surface for Present and GetBackBuffer.
    backBuffer_.Reset(back);
    back->Release(); // the device's binding keeps it
    renderTarget_.Reset(back);
    if (p.EnableAutoDepthStencil) {
        auto* depth =
            new Surface(registry_, SurfaceKind::DepthStencil, p.BackBufferWidth, p.BackBufferHeight,
                        p.AutoDepthStencilFormat, D3DPOOL_DEFAULT, D3DUSAGE_DEPTHSTENCIL,
                        p.AutoDepthStencilFormat == D3DFMT_D16_LOCKABLE, nullptr);
        // As with the back buffer, autoDepth_ keeps the surface alive while another depth buffer,
        // or none, is bound in depthStencil_.
        autoDepth_.Reset(depth);
        depth->Release();
        depthStencil_.Reset(depth);
    } else {
        autoDepth_.Reset(nullptr);
        depthStencil_.Reset(nullptr);
    }
    // Has to come last, because the default viewport is taken from the size of the render target
    // bound above.
    SetDefaultStates();
}

// Needs parameters_ to be up to date and a render target to be bound: the first decides the
// default of the depth test, the second the viewport.
void Device::SetDefaultStates() {
    StateChanged();
    DefaultRenderStates(renderStates_, parameters_.EnableAutoDepthStencil != 0);
    DefaultStageStates(stageStates_);
    DropDrawBindings();
    streamStride_ = 0;
    baseVertexIndex_ = 0;
    vertexShader_ = 0;
    pixelShader_ = 0;
    pixelShaderConstants_.fill(0.0f);
    SetDefaultTransformStates();
    FullViewport();
}

// Covers the whole render target with the depth range 0 to 1; a 640 by 480 target gives {0, 0,
// 640, 480, 0, 1}.
void Device::FullViewport() {
    viewport_ = {0, 0, renderTarget_.Get()->Width(), renderTarget_.Get()->Height(), 0.0f, 1.0f};
}

ULONG Device::AddRef() {
    const auto guard = Guard();
    return ++refs_;
}

// Deletes the device when the count reaches zero. A count that is already zero stays there,
// because decrementing the unsigned value would wrap round to a huge number.
ULONG Device::Release() {
    ULONG left;
    {
        // The lock lives in this inner block so that it is released before the delete; the mutex
        // is a member and must not be destroyed while held.
        const auto guard = Guard();
        if (refs_ == 0) return 0;
        left = --refs_;
    }
    if (left == 0) delete this;
    return left;
}

// Turns a loss that the presenter reported into a resettable one once the presenter is available
// again. Losses held by Lose, by the adapter faults or by a change of focus do not set
// lostByPresenter_ and so do not end here. The device becomes Lost, not Operational, so the caller
// still has to call Reset.
void Device::CheckPresenter() {
    if (condition_ == Condition::LostHeld && lostByPresenter_ && presenter_->Available()) {
        condition_ = Condition::Lost;
        lostByPresenter_ = false;
    }
}

// Tells a waiting caller what to do next: D3DERR_DEVICELOST means keep polling,
// D3DERR_DEVICENOTRESET means Reset may be tried. The presenter is asked first, so polling is
// enough to notice its return.
HRESULT Device::TestCooperativeLevel() {
    const auto guard = Guard();
    CheckPresenter();
    HRESULT result = D3D_OK;
    if (condition_ == Condition::LostHeld) result = D3DERR_DEVICELOST;
    if (condition_ == Condition::Lost) result = D3DERR_DEVICENOTRESET;
    return Record("TestCooperativeLevel", {}, result);
}

UINT Device::GetAvailableTextureMem() {
    const auto guard = Guard();
    FinishDrawing(); // resources released meanwhile leave with the draws that used them
    const std::uint64_t used = registry_->DefaultPoolBytes();
    const std::uint64_t total = Profile().textureMemoryBytes;
    // Usage at or above the total reports 0, since the unsigned subtraction would otherwise wrap
    // to an enormous amount of free memory.
    const UINT result = used >= total ? 0 : UINT(total - used);
    Record("GetAvailableTextureMem", {}, D3D_OK);
    return result;
}

HRESULT Device::ResourceManagerDiscardBytes(DWORD bytes) {
    return Record("ResourceManagerDiscardBytes", {bytes}, D3D_OK); // nothing is cached
}

// The caller receives its own reference to the parent and has to release it.
HRESULT Device::GetDirect3D(IDirect3D8** direct3d) {
    if (direct3d == nullptr) return D3DERR_INVALIDCALL;
    parent_->AddRef();
    *direct3d = parent_;
    return D3D_OK;
}

HRESULT Device::GetDeviceCaps(D3DCAPS8* caps) {
    if (caps == nullptr) return Record("GetDeviceCaps", {0}, D3DERR_INVALIDCALL);
    *caps = Profile().caps;
    // The profile's caps are shared by every device type, so the type this device was created with
    // is written over the copy.
    caps->DeviceType = type_;
    return Record("GetDeviceCaps", {1}, D3D_OK);
}

HRESULT Device::GetDisplayMode(D3DDISPLAYMODE* mode) {
    if (mode == nullptr) return D3DERR_INVALIDCALL;
    // A windowed device leaves the desktop mode alone and reports it; a full-screen one has set
    // the mode itself, so its back buffer parameters are the answer.
    if (parameters_.Windowed) {
        *mode = Profile().desktop;
    } else {
        *mode = {parameters_.BackBufferWidth, parameters_.BackBufferHeight,
                 parameters_.FullScreen_RefreshRateInHz, parameters_.BackBufferFormat};
    }
    return D3D_OK;
}

// Rebuilds the swap chain and returns a lost device to work. All refusals come before the first
// change to the bindings, so a failed Reset leaves the old swap chain, states and loss condition
// as they were.
HRESULT Device::Reset(D3DPRESENT_PARAMETERS* parameters) {
    const auto guard = Guard();
    auto result = [&]() -> HRESULT {
        if (parameters == nullptr) return D3DERR_INVALIDCALL;
        CheckPresenter();
        if (condition_ == Condition::LostHeld) return D3DERR_DEVICELOST;
        // Each forced failure uses up one of the count. A held loss returned above and does not
        // consume any: with a count of 2, the first two calls after the hold ends fail and the
        // third goes on to the checks below.
        if (resetFailures_ > 0) {
            --resetFailures_;
            return condition_ == Condition::Operational ? D3DERR_INVALIDCALL : D3DERR_DEVICELOST;
        }
        // Direct3D 8 requires the caller to release its default-pool resources before a reset, so
        // one that is still held refuses it.
        if (registry_->HoldsDefaultPoolResource()) return D3DERR_INVALIDCALL;
        if (ValidatePresentParameters(Profile(), *parameters) != D3D_OK) {
            return D3DERR_INVALIDCALL;
        }
        if (parameters->BackBufferCount == 0) parameters->BackBufferCount = 1;
        // Queued draws still refer to the old surfaces and must reach them before these are
        // unbound.
        FinishDrawing();
        DropBindings(); // first, so that the old swap chain goes
        // Stored before the rebuild because SetDefaultStates reads parameters_ to choose the
        // default depth test.
        parameters_ = *parameters;
        BuildSwapChain(parameters_);
        condition_ = Condition::Operational;
        lostByPresenter_ = false;
        // A scene that was open when the device was lost is forgotten, so the next BeginScene
        // succeeds.
        inScene_ = false;
        presenter_->Configure(parameters_);
        return D3D_OK;
    }();
    return Record("Reset", {Given(parameters)}, result);
}

// Shows the back buffer through the presenter, after the loss condition and the loss countdown
// have been checked. A lost device answers D3DERR_DEVICELOST in both lost conditions; only
// TestCooperativeLevel tells them apart.
HRESULT Device::Present(const RECT* sourceRect, const RECT* destRect, HWND destWindow,
                        const void* dirtyRegion) {
    const auto guard = Guard();
    auto result = [&]() -> HRESULT {
        if (condition_ != Condition::Operational) return D3DERR_DEVICELOST;
        // The countdown has run out, so this call loses the device and shows nothing. Starting
        // from 2, two presents pass (2 to 1, 1 to 0) and the third lands here. Setting -1 switches
        // the countdown off, so the device is not lost again after a reset.
        if (presentsBeforeLoss_ == 0) {
            presentsBeforeLoss_ = -1;
            condition_ = parent_->Faults().lossHeld ? Condition::LostHeld : Condition::Lost;
            return D3DERR_DEVICELOST;
        }
        if (presentsBeforeLoss_ > 0) --presentsBeforeLoss_;
        // The frame below points straight at the back buffer's bits, so every queued draw has to
        // be in them first.
        FinishDrawing();
        Surface* back = backBuffer_.Get();
        const d3d8_internal::FrameView frame{back->Width(), back->Height(), back->Format(),
                                             back->Pitch(), back->Bits()};
        const HRESULT shown =
            presenter_->Present(frame, sourceRect, destRect,
                                destWindow != nullptr ? destWindow : parameters_.hDeviceWindow);
        // The presenter lost its output. The loss is held and marked as the presenter's, so that
        // CheckPresenter can release it once the presenter is available again.
        if (shown == D3DERR_DEVICELOST) {
            condition_ = Condition::LostHeld;
            lostByPresenter_ = true;
        }
        return shown;
    }();
    return Record("Present",
                  {Given(sourceRect), Given(destRect), Given(destWindow), Given(dirtyRegion)},
                  result);
}

HRESULT Device::GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface) {
    const auto guard = Guard();
    HRESULT result = D3DERR_INVALIDCALL;
    // Only index 0 is served, whatever BackBufferCount says, because BuildSwapChain makes a single
    // back buffer surface.
    if (surface != nullptr && index == 0 && type == D3DBACKBUFFER_TYPE_MONO) {
        backBuffer_.Get()->AddRef();
        *surface = backBuffer_.Get();
        result = D3D_OK;
    }
    return Record("GetBackBuffer", {index, type}, result);
}

namespace {

// Runs a creation, turning a failed allocation into E_OUTOFMEMORY.
template <typename Make> HRESULT Allocate(Make make) {
    // Only std::bad_alloc is turned into a result code; any other exception passes through. When
    // the allocation throws, the assignment inside make does not happen, so the caller's pointer
    // keeps its earlier value.
    try {
        make();
        return D3D_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// Our limit for surfaces of any kind.
bool SizeAllowed(UINT width, UINT height) {
    return width > 0 && height > 0 && width <= kMaxSurfaceSize && height <= kMaxSurfaceSize;
}

} // namespace

// Tells whether a default-pool resource of this size still fits the profile's texture memory. The
// sum is done in 64 bits, and a request that fills the memory exactly is accepted.
bool Device::FitsBudget(std::uint64_t bytes) {
    FinishDrawing(); // resources released meanwhile leave with the draws that used them
    return registry_->DefaultPoolBytes() + bytes <= Profile().textureMemoryBytes;
}

// Counts down the refusal armed by FailCreation. With 2 successes left, the calls see 2, 1 and 0:
// the first two go through, the third is refused and leaves -1, which means nothing is pending.
// Asking changes the count, so call it once per creation and only after the other checks have
// passed.
bool Device::CreationRefused(int kind) {
    int& left = creationFailures_[static_cast<std::size_t>(kind)];
    if (left < 0) return false;
    return left-- == 0;
}

// Checks the request against the adapter profile, then the memory budget, then the armed refusal,
// and only then allocates. That order means a call that is invalid or over budget does not use up
// the refusal count.
HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DTexture8** texture) {
    const auto guard = Guard();
    auto result = [&]() -> HRESULT {
        const D3DCAPS8& caps = Profile().caps;
        // Textures have a single level here: 0, which in Direct3D asks for a full chain, and 1 are
        // both accepted, and anything higher is refused.
        if (texture == nullptr || width == 0 || height == 0 || levels > 1) {
            return D3DERR_INVALIDCALL;
        }
        *texture = nullptr;
        if (!Contains(Profile().textureFormats, format) || !IsColourFormat(format)) {
            return D3DERR_INVALIDCALL;
        }
        if (width > caps.MaxTextureWidth || height > caps.MaxTextureHeight) {
            return D3DERR_INVALIDCALL;
        }
        // A power of two has one bit set, so clearing its lowest set bit leaves nothing: 256 & 255
        // is 0, while 300 & 299 is 296.
        const bool pow2 = (width & (width - 1)) == 0 && (height & (height - 1)) == 0;
        if ((caps.TextureCaps & D3DPTEXTURECAPS_POW2) && !pow2) return D3DERR_INVALIDCALL;
        if ((caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) && width != height) {
            return D3DERR_INVALIDCALL;
        }
        if (pool > D3DPOOL_SCRATCH) return D3DERR_INVALIDCALL;
        // A texture that can be drawn to must live in the default pool and have a format the
        // profile can render to.
        if ((usage & D3DUSAGE_RENDERTARGET) &&
            (pool != D3DPOOL_DEFAULT || !Contains(Profile().renderTargetFormats, format))) {
            return D3DERR_INVALIDCALL;
        }
        if ((usage & D3DUSAGE_DYNAMIC) && pool == D3DPOOL_MANAGED) return D3DERR_INVALIDCALL;
        // Widened before multiplying, so that the product cannot overflow 32 bits.
        const std::uint64_t bytes = std::uint64_t(width) * height * BytesPerPixel(format);
        if (pool == D3DPOOL_DEFAULT && !FitsBudget(bytes)) return D3DERR_OUTOFVIDEOMEMORY;
        // The pool is tested first, so a creation counts down only the refusal meant for its own
        // pool; managed and scratch textures touch neither.
        if ((pool == D3DPOOL_DEFAULT && CreationRefused(0)) ||
            (pool == D3DPOOL_SYSTEMMEM && CreationRefused(1))) {
            return E_OUTOFMEMORY;
        }
        return Allocate(
            [&] { *texture = new Texture(registry_, width, height, format, pool, usage); });
    }();
    return Record("CreateTexture", {width, height, levels, usage, format, pool}, result);
}

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                   IDirect3DVertexBuffer8** buffer) {
    const auto guard = Guard();
    auto result = [&]() -> HRESULT {
        if (buffer == nullptr) return D3DERR_INVALIDCALL;
        *buffer = nullptr;
        // Pools above D3DPOOL_SYSTEMMEM are refused, which rules out the scratch pool that
        // CreateTexture accepts.
        if (length == 0 || pool > D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
        if ((usage & D3DUSAGE_DYNAMIC) && pool == D3DPOOL_MANAGED) return D3DERR_INVALIDCALL;
        // An fvf of 0 leaves the vertex format open and skips this check. Otherwise the format
        // must be valid and the buffer must hold at least one vertex: a 24-byte vertex needs a
        // length of 24 or more.
        if (fvf != 0) {
            const FvfLayout layout = FvfLayoutOf(fvf);
            if (!layout.valid || length < layout.size) return D3DERR_INVALIDCALL;
        }
        if (pool == D3DPOOL_DEFAULT && !FitsBudget(length)) return D3DERR_OUTOFVIDEOMEMORY;
        return Allocate([&] { *buffer = new VertexBuffer(registry_, length, usage, fvf, pool); });
    }();
    return Record("CreateVertexBuffer", {length, usage, fvf, pool}, result);
}

HRESULT Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DIndexBuffer8** buffer) {
    const auto guard = Guard();
    auto result = [&]() -> HRESULT {
        if (buffer == nullptr) return D3DERR_INVALIDCALL;
        *buffer = nullptr;
        if (length == 0 || pool > D3DPOOL_SYSTEMMEM ||
            (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32)) {
            return D3DERR_INVALIDCALL;
        }
        if ((usage & D3DUSAGE_DYNAMIC) && pool == D3DPOOL_MANAGED) return D3DERR_INVALIDCALL;
        // Only default-pool buffers count against video memory; managed and system-memory ones
        // skip the budget.
        if (pool == D3DPOOL_DEFAULT && !FitsBudget(length)) return D3DERR_OUTOFVIDEOMEMORY;
        return Allocate([&] { *buffer = new IndexBuffer(registry_, length, usage, format, pool); });
    }();
    return Record("CreateIndexBuffer", {length, usage, format, pool}, result);
}

HRESULT Device::CreateRenderTarget(UINT width, UINT height, D3DFORMAT format,
                                   D3DMULTISAMPLE_TYPE multiSample, BOOL lockable,
                                   IDirect3DSurface8** surface) {
    const auto guard = Guard();
    auto result = [&]() -> HRESULT {
        if (surface == nullptr || width == 0 || height == 0 || multiSample != D3DMULTISAMPLE_NONE ||
            !Contains(Profile().renderTargetFormats, format)) {
            return D3DERR_INVALIDCALL;
        }
        // Render targets always go into the default pool, so the budget applies without looking at
        // a pool.
        if (!FitsBudget(std::uint64_t(width) * height * BytesPerPixel(format))) {
            return D3DERR_OUTOFVIDEOMEMORY;
        }
        return Allocate([&] {
            *surface = new Surface(registry_, SurfaceKind::RenderTarget, width, height, format,
                                   D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET, lockable != 0, nullptr);
        });
    }();
    return Record("CreateRenderTarget", {width, height, format, multiSample, DWORD(lockable)},
                  result);
}

// Follows the same steps as CreateRenderTarget, but checks the profile's depth formats. Of these
// only D3DFMT_D16_LOCKABLE gives a surface that can be locked.
HRESULT Device::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                          D3DMULTISAMPLE_TYPE multiSample,
                                          IDirect3DSurface8** surface) {
    const auto guard = Guard();
    auto result = [&]() -> HRESULT {
        if (surface == nullptr || width == 0 || height == 0 || multiSample != D3DMULTISAMPLE_NONE ||
            !Contains(Profile().depthFormats, format)) {
            return D3DERR_INVALIDCALL;
        }
        if (!FitsBudget(std::uint64_t(width) * height * BytesPerPixel(format))) {
            return D3DERR_OUTOFVIDEOMEMORY;
        }
        return Allocate([&] {
            *surface = new Surface(registry_, SurfaceKind::DepthStencil, width, height, format,
                                   D3DPOOL_DEFAULT, D3DUSAGE_DEPTHSTENCIL,
                                   format == D3DFMT_D16_LOCKABLE, nullptr);
        });
    }();
    return Record("CreateDepthStencilSurface", {width, height, format, multiSample}, result);
}

// Makes a lockable surface in system memory, so neither the texture caps nor the video memory
// budget applies, only the general size limit.
HRESULT Device::CreateImageSurface(UINT width, UINT height, D3DFORMAT format,
                                   IDirect3DSurface8** surface) {
    const auto guard = Guard();
    auto result = [&]() -> HRESULT {
        if (surface == nullptr) return D3DERR_INVALIDCALL;
        *surface = nullptr;
        if (!SizeAllowed(width, height) || !IsColourFormat(format)) return D3DERR_INVALIDCALL;
        if (CreationRefused(2)) return E_OUTOFMEMORY;
        return Allocate([&] {
            *surface = new Surface(registry_, SurfaceKind::Image, width, height, format,
                                   D3DPOOL_SYSTEMMEM, 0, true, nullptr);
        });
    }();
    return Record("CreateImageSurface", {width, height, format}, result);
}

namespace {

// Accepts only a rectangle with a positive area that lies wholly on the surface. The signs are
// tested first, so the casts to UINT see no negative values.
bool Inside(const RECT& r, const Surface& s) {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
           UINT(r.right) <= s.Width() && UINT(r.bottom) <= s.Height();
}

} // namespace

// Copies rectangles between two different surfaces of the same colour format, without scaling or
// conversion. Every rectangle is checked before the first byte moves, so one bad entry in the list
// leaves the destination untouched.
HRESULT Device::DoCopyRects(Surface* source, const RECT* sourceRects, UINT count, Surface* dest,
                            const POINT* destPoints) {
    if (source == nullptr || dest == nullptr || source == dest) return D3DERR_INVALIDCALL;
    if (source->Format() != dest->Format() || !IsColourFormat(source->Format())) {
        return D3DERR_INVALIDCALL;
    }
    if (source->Locked() || dest->Locked()) return D3DERR_INVALIDCALL;
    const RECT whole{0, 0, LONG(source->Width()), LONG(source->Height())};
    // Without a rectangle list the whole source is copied once and the given count is ignored; at
    // most the first destination point is then used.
    if (sourceRects == nullptr) count = 1;
    auto rectAt = [&](UINT i) { return sourceRects != nullptr ? sourceRects[i] : whole; };
    auto pointAt = [&](UINT i) {
        const RECT r = rectAt(i);
        // Without destination points each rectangle lands at the position it had in the source.
        return destPoints != nullptr ? destPoints[i] : POINT{r.left, r.top};
    };
    for (UINT i = 0; i < count; ++i) {
        const RECT r = rectAt(i);
        const POINT p = pointAt(i);
        if (!Inside(r, *source)) return D3DERR_INVALIDCALL;
        // Added in 64 bits so that a destination point near the LONG limit cannot wrap round and
        // pass the bounds test.
        const std::int64_t right = std::int64_t(p.x) + (r.right - r.left);
        const std::int64_t bottom = std::int64_t(p.y) + (r.bottom - r.top);
        if (p.x < 0 || p.y < 0 || right > dest->Width() || bottom > dest->Height()) {
            return D3DERR_INVALIDCALL;
        }
    }
    const UINT bpp = BytesPerPixel(source->Format());
    for (UINT i = 0; i < count; ++i) {
        const RECT r = rectAt(i);
        const POINT p = pointAt(i);
        const std::size_t rowBytes = std::size_t(r.right - r.left) * bpp;
        for (LONG y = r.top; y < r.bottom; ++y) {
            const std::uint8_t* from =
                source->Bits() + std::size_t(y) * source->Pitch() + std::size_t(r.left) * bpp;
            // The row is counted from the top of the rectangle: with r.top 5 and p.y 0, source row
            // 7 goes to destination row 2. Each surface uses its own pitch, since their widths may
            // differ.
            std::uint8_t* to = dest->Bits() + std::size_t(p.y + (y - r.top)) * dest->Pitch() +
                               std::size_t(p.x) * bpp;
            std::memcpy(to, from, rowBytes);
        }
    }
    dest->MarkChanged();
    return D3D_OK;
}

HRESULT Device::CopyRects(IDirect3DSurface8* source, const RECT* sourceRects, UINT count,
                          IDirect3DSurface8* dest, const POINT* destPoints) {
    const auto guard = Guard();
    // Queued draws may still write to either surface or read from them, so they must finish before
    // the bytes are copied directly.
    FinishDrawing();
    const HRESULT result = DoCopyRects(static_cast<Surface*>(source), sourceRects, count,
                                       static_cast<Surface*>(dest), destPoints);
    // Builds the record by hand because the number of arguments varies. The five fixed values come
    // first, then four edges for each rectangle, each followed by its point if points were given.
    // A call with one rectangle and one point thus records 5 + 4 + 2 = 11 values.
    if (Recording()) {
        d3d8_testing::RecordedCall call;
        call.name = "CopyRects";
        call.result = result;
        call.args = {Given(source), Given(sourceRects), count, Given(dest), Given(destPoints)};
        const UINT n = sourceRects != nullptr ? count : 0;
        for (UINT i = 0; i < n; ++i) {
            for (LONG v : {sourceRects[i].left, sourceRects[i].top, sourceRects[i].right,
                           sourceRects[i].bottom}) {
                // Widened with its sign first, so a coordinate of -1 is recorded as 64 set bits.
                call.args.push_back(std::uint64_t(std::int64_t(v)));
            }
            if (destPoints != nullptr) {
                call.args.push_back(std::uint64_t(std::int64_t(destPoints[i].x)));
                call.args.push_back(std::uint64_t(std::int64_t(destPoints[i].y)));
            }
        }
        RecordCall(std::move(call));
    }
    return result;
}

HRESULT Device::UpdateTexture(IDirect3DBaseTexture8* source, IDirect3DBaseTexture8* dest) {
    const auto guard = Guard();
    // The copy below writes the destination's bits at once and would otherwise overtake queued
    // draws that need the old contents.
    FinishDrawing();
    auto result = [&]() -> HRESULT {
        Texture* from = AsTexture(source);
        Texture* to = AsTexture(dest);
        if (from == nullptr || to == nullptr) return D3DERR_INVALIDCALL;
        Surface& a = from->Level();
        Surface& b = to->Level();
        // Goes only from system memory to the default pool, with equal format and size and neither
        // level locked.
        if (from->Pool() != D3DPOOL_SYSTEMMEM || to->Pool() != D3DPOOL_DEFAULT ||
            a.Format() != b.Format() || a.Width() != b.Width() || a.Height() != b.Height() ||
            a.Locked() || b.Locked()) {
            return D3DERR_INVALIDCALL;
        }
        // A single copy covers the whole level, which relies on equal format and width giving both
        // levels the same pitch.
        std::memcpy(b.Bits(), a.Bits(), std::size_t(a.Pitch()) * a.Height());
        b.MarkChanged();
        return D3D_OK;
    }();
    return Record("UpdateTexture", {Given(source), Given(dest)}, result);
}

// Checks both surfaces before binding either, so a refused call changes nothing. A null render
// target keeps the current one, while a null depth surface unbinds the depth buffer.
HRESULT Device::SetRenderTarget(IDirect3DSurface8* renderTarget, IDirect3DSurface8* depthStencil) {
    const auto guard = Guard();
    auto result = [&]() -> HRESULT {
        auto* colour = static_cast<Surface*>(renderTarget);
        auto* depth = static_cast<Surface*>(depthStencil);
        if (colour != nullptr) {
            const bool renderable = colour->Kind() == SurfaceKind::RenderTarget ||
                                    colour->Kind() == SurfaceKind::BackBuffer ||
                                    (colour->Kind() == SurfaceKind::TextureLevel &&
                                     Contains(Profile().renderTargetFormats, colour->Format()) &&
                                     colour->Counts().Pool() == D3DPOOL_DEFAULT);
            if (!renderable) return D3DERR_INVALIDCALL;
        }
        // The depth surface is measured against the target that will be in use after the call. It
        // may be larger, but not smaller in either direction.
        const Surface* target = colour != nullptr ? colour : renderTarget_.Get();
        if (depth != nullptr &&
            (depth->Kind() != SurfaceKind::DepthStencil || depth->Width() < target->Width() ||
             depth->Height() < target->Height())) {
            return D3DERR_INVALIDCALL;
        }
        if (colour != nullptr) {
            renderTarget_.Reset(colour);
            // A new target resets the viewport to its full size; a call that changes only the
            // depth surface keeps the viewport.
            FullViewport();
        }
        depthStencil_.Reset(depth);
        StateChanged();
        return D3D_OK;
    }();
    return Record("SetRenderTarget", {Given(renderTarget), Given(depthStencil)}, result);
}

// The extra reference belongs to the caller, who must release it.
HRESULT Device::GetRenderTarget(IDirect3DSurface8** surface) {
    const auto guard = Guard();
    if (surface == nullptr) return Record("GetRenderTarget", {}, D3DERR_INVALIDCALL);
    renderTarget_.Get()->AddRef();
    *surface = renderTarget_.Get();
    return Record("GetRenderTarget", {}, D3D_OK);
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface8** surface) {
    const auto guard = Guard();
    if (surface == nullptr) return Record("GetDepthStencilSurface", {}, D3DERR_INVALIDCALL);
    *surface = depthStencil_.Get();
    // With no depth buffer bound the caller gets null and D3DERR_NOTFOUND, and no reference is
    // taken.
    if (*surface == nullptr) return Record("GetDepthStencilSurface", {}, D3DERR_NOTFOUND);
    (*surface)->AddRef();
    return Record("GetDepthStencilSurface", {}, D3D_OK);
}

// A second BeginScene without an EndScene fails, but the scene stays open, so one EndScene still
// closes it.
HRESULT Device::BeginScene() {
    const auto guard = Guard();
    const HRESULT result = inScene_ ? D3DERR_INVALIDCALL : D3D_OK;
    inScene_ = true;
    return Record("BeginScene", {}, result);
}

HRESULT Device::EndScene() {
    const auto guard = Guard();
    const HRESULT result = inScene_ ? D3D_OK : D3DERR_INVALIDCALL;
    inScene_ = false;
    return Record("EndScene", {}, result);
}

// Checks the call, clips its rectangles to the viewport and hands the clear to the queue, or runs
// it at once when there is none.
HRESULT Device::DoClear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour, float z,
                        DWORD stencil) {
    // The low three bits are D3DCLEAR_TARGET, D3DCLEAR_ZBUFFER and D3DCLEAR_STENCIL. At least one
    // must be set and no other bit may be.
    if ((count != 0 && rects == nullptr) || (flags & 7) == 0 || (flags & ~DWORD{7}) != 0) {
        return D3DERR_INVALIDCALL;
    }
    Surface* depth = depthStencil_.Get();
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && depth == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const DepthLayout layout = depth != nullptr ? DepthLayoutOf(depth->Format()) : DepthLayout{};
    // A shift of 0 is taken to mean that the depth format has no stencil bits, so there is nothing
    // to clear.
    if ((flags & D3DCLEAR_STENCIL) && layout.shift == 0) return D3DERR_INVALIDCALL;
    // On a lost device a valid clear reports success and does nothing; invalid arguments were
    // already refused above.
    if (condition_ != Condition::Operational) return D3D_OK;

    Surface* target = renderTarget_.Get();
    const D3DRECT view{LONG(viewport_.X), LONG(viewport_.Y), LONG(viewport_.X + viewport_.Width),
                       LONG(viewport_.Y + viewport_.Height)};
    ClearJob job;
    job.target = (flags & D3DCLEAR_TARGET) ? target : nullptr;
    job.depth = (flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) ? depth : nullptr;
    job.flags = flags;
    job.colour = colour;
    job.z = z;
    job.stencil = stencil;
    // A count of 0 clears the viewport as a single rectangle.
    const UINT rectCount = count == 0 ? 1 : count;
    for (UINT i = 0; i < rectCount; ++i) {
        D3DRECT r = count == 0 ? view : rects[i];
        // With a viewport from 0 to 640, a rectangle from 600 to 700 is cut to 600 to 640. One
        // that lies outside ends up with its edges crossed or equal and is dropped below.
        r.x1 = std::max(r.x1, view.x1);
        r.y1 = std::max(r.y1, view.y1);
        r.x2 = std::min(r.x2, view.x2);
        r.y2 = std::min(r.y2, view.y2);
        if (r.x1 < r.x2 && r.y1 < r.y2) job.rects.push_back(r);
    }
    if (queue_ != nullptr) {
        // Queued like a draw, so the clear keeps its place between the draws before and after it.
        queue_->AddClear(std::move(job));
    } else {
        RunClear(job, 0, Rasterizer::kAllRows);
    }
    if (flags & D3DCLEAR_TARGET) target->MarkChanged();
    return D3D_OK;
}

HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour, float z,
                      DWORD stencil) {
    const auto guard = Guard();
    const HRESULT result = DoClear(count, rects, flags, colour, z, stencil);
    return Record("Clear", {count, Given(rects), flags, colour, FloatBits(z), stencil}, result);
}

HRESULT Device::SetViewport(const D3DVIEWPORT8* viewport) {
    const auto guard = Guard();
    auto result = [&]() -> HRESULT {
        if (viewport == nullptr) return D3DERR_INVALIDCALL;
        const Surface* target = renderTarget_.Get();
        // Added in 64 bits: an X of 0xFFFFFFFF with a Width of 2 would wrap to 1 in 32 bits and
        // seem to fit.
        if (std::uint64_t(viewport->X) + viewport->Width > target->Width() ||
            std::uint64_t(viewport->Y) + viewport->Height > target->Height() ||
            !(viewport->MinZ >= 0.0f && viewport->MaxZ <= 1.0f &&
              viewport->MinZ <= viewport->MaxZ)) {
            return D3DERR_INVALIDCALL;
        }
        viewport_ = *viewport;
        StateChanged();
        return D3D_OK;
    }();
    // The arguments are read from the viewport itself, so a null one needs its own record.
    if (viewport == nullptr) return Record("SetViewport", {0}, result);
    return Record("SetViewport",
                  {viewport->X, viewport->Y, viewport->Width, viewport->Height,
                   FloatBits(viewport->MinZ), FloatBits(viewport->MaxZ)},
                  result);
}

HRESULT Device::GetViewport(D3DVIEWPORT8* viewport) {
    const auto guard = Guard();
    if (viewport == nullptr) return D3DERR_INVALIDCALL;
    *viewport = viewport_;
    return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    const auto guard = Guard();
    HRESULT result = D3DERR_INVALIDCALL;
    if (state < renderStates_.size()) {
        // StateChanged is called only when the value really differs, so setting the same state
        // again costs little. The value itself is not checked; only the state number has to lie
        // inside the table.
        if (renderStates_[state] != value) StateChanged();
        renderStates_[state] = value;
        result = D3D_OK;
    }
    return Record("SetRenderState", {state, value}, result);
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    const auto guard = Guard();
    if (value == nullptr || state >= renderStates_.size()) return D3DERR_INVALIDCALL;
    *value = renderStates_[state];
    return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
    const auto guard = Guard();
    HRESULT result = D3DERR_INVALIDCALL;
    Texture* ours = AsTexture(texture);
    // Null unbinds the stage. A pointer that is not null but that AsTexture does not accept is
    // refused, and the old binding stays.
    if (stage < kMaxStages && (texture == nullptr || ours != nullptr)) {
        if (textures_[stage].Get() != ours) StateChanged();
        textures_[stage].Reset(ours);
        result = D3D_OK;
    }
    return Record("SetTexture", {stage, Given(texture)}, result);
}

HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) {
    const auto guard = Guard();
    if (texture == nullptr || stage >= kMaxStages) return D3DERR_INVALIDCALL;
    Texture* bound = textures_[stage].Get();
    *texture = bound;
    // The caller gets its own reference; an empty stage returns null with D3D_OK.
    if (bound != nullptr) bound->AddRef();
    return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    const auto guard = Guard();
    HRESULT result = D3DERR_INVALIDCALL;
    // All stages have tables of the same size, so the first one gives the limit for the type.
    if (stage < kMaxStages && type < stageStates_[0].size()) {
        if (stageStates_[stage][type] != value) StateChanged();
        stageStates_[stage][type] = value;
        result = D3D_OK;
    }
    return Record("SetTextureStageState", {stage, type, value}, result);
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
    const auto guard = Guard();
    if (value == nullptr || stage >= kMaxStages || type >= stageStates_[0].size()) {
        return D3DERR_INVALIDCALL;
    }
    *value = stageStates_[stage][type];
    return D3D_OK;
}

HRESULT Device::GetVertexShader(DWORD* handle) {
    const auto guard = Guard();
    if (handle == nullptr) return D3DERR_INVALIDCALL;
    *handle = vertexShader_;
    return D3D_OK;
}

HRESULT Device::SetPixelShader(DWORD handle) {
    const auto guard = Guard();
    // There are no pixel shaders to select, so only handle 0, the fixed-function pipeline, is
    // accepted.
    const HRESULT result = handle == 0 ? D3D_OK : D3DERR_INVALIDCALL;
    if (handle == 0) pixelShader_ = 0;
    return Record("SetPixelShader", {handle}, result);
}

HRESULT Device::GetPixelShader(DWORD* handle) {
    const auto guard = Guard();
    if (handle == nullptr) return D3DERR_INVALIDCALL;
    *handle = pixelShader_;
    return D3D_OK;
}

HRESULT Device::SetPixelShaderConstant(DWORD reg, const void* data, DWORD count) {
    const auto guard = Guard();
    HRESULT result = D3DERR_INVALIDCALL;
    // Each register is four floats, 16 bytes, so the table holds a quarter as many registers as
    // floats. Register 2 with a count of 3 writes floats 8 to 19, which is 48 bytes.
    if (data != nullptr && std::uint64_t(reg) + count <= pixelShaderConstants_.size() / 4) {
        std::memcpy(pixelShaderConstants_.data() + reg * 4, data, std::size_t(count) * 16);
        result = D3D_OK;
    }
    return Record("SetPixelShaderConstant", {reg, Given(data), count}, result);
}

HRESULT Device::SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) {
    const auto guard = Guard();
    HRESULT result = D3DERR_INVALIDCALL;
    // Only stream 0 exists; a null buffer unbinds it.
    if (stream == 0) {
        stream_.Reset(static_cast<VertexBuffer*>(buffer));
        streamStride_ = stride;
        result = D3D_OK;
    }
    return Record("SetStreamSource", {stream, Given(buffer), stride}, result);
}

// The base index is kept with the buffer, as in Direct3D 8, where it is set here and not passed
// with each draw.
HRESULT Device::SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertexIndex) {
    const auto guard = Guard();
    indices_.Reset(static_cast<IndexBuffer*>(buffer));
    baseVertexIndex_ = baseVertexIndex;
    return Record("SetIndices", {Given(buffer), baseVertexIndex}, D3D_OK);
}

// Marks the device as lost from now on. With held set, Reset fails until ReleaseHeldLoss or
// returning focus turns LostHeld into Lost.
void Device::Lose(bool held) {
    const auto guard = Guard();
    condition_ = held ? Condition::LostHeld : Condition::Lost;
}

// Has an effect only on a held loss, so calling it on a working device does not lose it.
void Device::ReleaseHeldLoss() {
    const auto guard = Guard();
    if (condition_ == Condition::LostHeld) condition_ = Condition::Lost;
}

void Device::SetResetFailures(int count) {
    const auto guard = Guard();
    resetFailures_ = count;
}

// Arms the countdown that CreationRefused reads and overwrites one still pending for the same
// kind. A negative number of successes disarms it, and an unknown kind is ignored.
void Device::FailCreation(int kind, int successes) {
    const auto guard = Guard();
    if (kind < 0 || kind >= static_cast<int>(creationFailures_.size())) return;
    creationFailures_[static_cast<std::size_t>(kind)] = successes < 0 ? -1 : successes;
}

// A full-screen device is lost when its window loses the focus and may be reset once the focus
// returns; the caller still has to call Reset. Windowed devices and other windows are not
// affected.
void Device::WindowFocus(HWND window, bool focused) {
    const auto guard = Guard();
    if (parameters_.Windowed || window != parameters_.hDeviceWindow) return;
    if (!focused) {
        condition_ = Condition::LostHeld;
    } else if (condition_ == Condition::LostHeld) {
        condition_ = Condition::Lost;
    }
}

// Gives null when the device presents through another kind of presenter. The device keeps
// ownership, so the pointer is valid only as long as the device lives.
const d3d8_internal::MemoryPresenter* Device::Memory() const {
    return dynamic_cast<const d3d8_internal::MemoryPresenter*>(presenter_.get());
}

} // namespace d3d8_internal
