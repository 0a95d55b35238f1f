// The Direct3D object and the device behind the public interfaces.
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "clipping.h"
#include "d3d8/adapter_profile.h"
#include "d3d8/d3d8.h"
#include "d3d8/presenter.h"
#include "fixed_function.h"
#include "frame_queue.h"
#include "pixel_shader.h"
#include "rasterizer.h"
#include "resources.h"
#include "vertex_shader.h"

namespace d3d8_testing {
struct AdapterFaults;
struct RecordedCall;
} // namespace d3d8_testing

namespace d3d8_internal {

// The adapter that Direct3DCreate8 copies: the default profile without faults unless a
// test installed another (d3d8_testing.h).
struct InstalledAdapter {
    AdapterProfile profile;
    std::shared_ptr<const d3d8_testing::AdapterFaults> faults;
};
InstalledAdapter CurrentAdapter();
void InstallAdapter(InstalledAdapter adapter);

class Direct3D final : public IDirect3D8 {
public:
    explicit Direct3D(InstalledAdapter adapter);
    ULONG AddRef() override;
    ULONG Release() override;
    UINT GetAdapterCount() override;
    HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags,
                                 D3DADAPTER_IDENTIFIER8* identifier) override;
    UINT GetAdapterModeCount(UINT adapter) override;
    HRESULT EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* out) override;
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* out) override;
    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                            D3DFORMAT backBufferFormat, BOOL windowed) override;
    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override;
    HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat,
                                       BOOL windowed, D3DMULTISAMPLE_TYPE multiSample) override;
    HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                   D3DFORMAT renderTargetFormat,
                                   D3DFORMAT depthStencilFormat) override;
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) override;
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviourFlags,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) override;

    const AdapterProfile& Profile() const { return profile_; }
    const d3d8_testing::AdapterFaults& Faults() const { return *faults_; }

private:
    ~Direct3D() = default;
    AdapterProfile profile_;
    std::shared_ptr<const d3d8_testing::AdapterFaults> faults_;
    ULONG refs_ = 1;
};

// Checks present parameters against the adapter: D3D_OK or D3DERR_INVALIDCALL.
HRESULT ValidatePresentParameters(const AdapterProfile& profile,
                                  const D3DPRESENT_PARAMETERS& parameters);

bool Contains(const std::vector<D3DFORMAT>& formats, D3DFORMAT format);

inline constexpr UINT kMaxSurfaceSize = 16384; // pixels per side, any surface

// A presenter from the installed factory, else a memory presenter.
std::unique_ptr<d3d8_internal::Presenter> MakePresenter(HWND window,
                                                        const D3DPRESENT_PARAMETERS& parameters);

// Direct3D 8's default render states (ZENABLE follows the automatic depth buffer) and
// texture-stage states.
using RenderStates = std::array<DWORD, 256>;
using StageStates = std::array<std::array<DWORD, 32>, kMaxStages>;
void DefaultRenderStates(RenderStates& states, bool autoDepthStencil);
void DefaultStageStates(StageStates& states);

class Device final : public IDirect3DDevice8 {
public:
    Device(Direct3D* parent, D3DDEVTYPE type, DWORD behaviourFlags,
           const D3DPRESENT_PARAMETERS& parameters,
           std::unique_ptr<d3d8_internal::Presenter> presenter);

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT TestCooperativeLevel() override;
    UINT GetAvailableTextureMem() override;
    HRESULT ResourceManagerDiscardBytes(DWORD bytes) override;
    HRESULT GetDirect3D(IDirect3D8** direct3d) override;
    HRESULT GetDeviceCaps(D3DCAPS8* caps) override;
    HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindow,
                    const void* dirtyRegion) override;
    HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type,
                          IDirect3DSurface8** surface) override;
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                          D3DPOOL pool, IDirect3DTexture8** texture) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer8** buffer) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer8** buffer) override;
    HRESULT CreateRenderTarget(UINT width, UINT height, D3DFORMAT format,
                               D3DMULTISAMPLE_TYPE multiSample, BOOL lockable,
                               IDirect3DSurface8** surface) override;
    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                      D3DMULTISAMPLE_TYPE multiSample,
                                      IDirect3DSurface8** surface) override;
    HRESULT CreateImageSurface(UINT width, UINT height, D3DFORMAT format,
                               IDirect3DSurface8** surface) override;
    HRESULT CopyRects(IDirect3DSurface8* source, const RECT* sourceRects, UINT count,
                      IDirect3DSurface8* dest, const POINT* destPoints) override;
    HRESULT UpdateTexture(IDirect3DBaseTexture8* source, IDirect3DBaseTexture8* dest) override;
    HRESULT SetRenderTarget(IDirect3DSurface8* renderTarget,
                            IDirect3DSurface8* depthStencil) override;
    HRESULT GetRenderTarget(IDirect3DSurface8** surface) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface8** surface) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour, float z,
                  DWORD stencil) override;
    HRESULT SetViewport(const D3DVIEWPORT8* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT8* viewport) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
    HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT SetMaterial(const D3DMATERIAL8* material) override;
    HRESULT GetMaterial(D3DMATERIAL8* material) override;
    HRESULT SetLight(DWORD index, const D3DLIGHT8* light) override;
    HRESULT GetLight(DWORD index, D3DLIGHT8* light) override;
    HRESULT LightEnable(DWORD index, BOOL enable) override;
    HRESULT SetClipPlane(DWORD index, const float* plane) override;
    HRESULT CreateVertexShader(const DWORD* declaration, const DWORD* function, DWORD* handle,
                               DWORD usage) override;
    HRESULT DeleteVertexShader(DWORD handle) override;
    HRESULT SetVertexShader(DWORD handle) override;
    HRESULT GetVertexShader(DWORD* handle) override;
    HRESULT SetVertexShaderConstant(DWORD reg, const void* data, DWORD count) override;
    HRESULT CreatePixelShader(const DWORD* function, DWORD* handle) override;
    HRESULT DeletePixelShader(DWORD handle) override;
    HRESULT SetPixelShader(DWORD handle) override;
    HRESULT GetPixelShader(DWORD* handle) override;
    HRESULT SetPixelShaderConstant(DWORD reg, const void* data, DWORD count) override;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertexIndex) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                 UINT startIndex, UINT primitiveCount) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertexData,
                            UINT stride) override;
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                   UINT primitiveCount, const void* indexData,
                                   D3DFORMAT indexFormat, const void* vertexData,
                                   UINT stride) override;

    // Faults and inspection for tests.
    void Lose(bool held);
    void ReleaseHeldLoss();
    void SetResetFailures(int count);
    // Creation kinds as d3d8_testing::CreationKind numbers them.
    void FailCreation(int kind, int successes);
    const d3d8_internal::MemoryPresenter* Memory() const;
    // Focus of the device window (full-screen devices only).
    void WindowFocus(HWND window, bool focused);
    // Raster threads from now on (the queue is drawn first); 0 takes the adapter's number.
    void SetRasterThreads(int threads);
    int RasterThreads() const;
    // Draws what is queued for the raster threads (nothing with one thread).
    void FinishDrawing();

private:
    enum class Condition { Operational, Lost, LostHeld };

    ~Device();
    std::unique_lock<std::recursive_mutex> Guard();
    const AdapterProfile& Profile() const { return parent_->Profile(); }
    // Releases the stage textures, the stream and the indices.
    void DropDrawBindings();
    // Releases every binding, the swap chain's surfaces too.
    void DropBindings();
    // Back buffer, automatic depth buffer, default states, viewport.
    void BuildSwapChain(const D3DPRESENT_PARAMETERS& parameters);
    void SetDefaultStates();
    void FullViewport();
    bool FitsBudget(std::uint64_t bytes); // after the queued draws
    // True when a test made this creation fail (FailCreation); counts the successes down.
    bool CreationRefused(int kind);
    // A loss from the presenter ends when the presenter can show pictures again.
    void CheckPresenter();
    HRESULT DoCopyRects(Surface* source, const RECT* sourceRects, UINT count, Surface* dest,
                        const POINT* destPoints);
    HRESULT DoClear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour, float z,
                    DWORD stencil);
    // Draws `primitiveCount` primitives of vertices vertexBase[index * stride] for the
    // indices given (16- or 32-bit) or, without indices, for start + 0, 1, 2, ...
    HRESULT Draw(D3DPRIMITIVETYPE type, UINT primitiveCount, const std::uint8_t* vertexBase,
                 UINT vertexLimit, UINT stride, UINT start, const void* indices, UINT indexSize,
                 UINT baseVertex);
    // The draw of untransformed vertices (fixed function or a vertex shader), with the same
    // arguments as Draw but the vertex count: transformed, clipped and projected, then
    // rasterised.
    HRESULT DrawTransformed(D3DPRIMITIVETYPE type, UINT vertexCount, const std::uint8_t* vertexBase,
                            UINT vertexLimit, UINT stride, UINT start, const void* indices,
                            UINT indexSize, UINT baseVertex);
    // The vertices a draw transforms: a run first .. first + count - 1 or, when `listed`,
    // the vertices uniqueVertices_[0 .. count), each once.
    struct VertexSet {
        bool valid = false; // false when a vertex lies at or beyond the limit
        bool listed = false;
        UINT first = 0, count = 0;
    };
    // Numbers the `count` vertices of a draw: vertexOrder_ gets each one's position in the
    // returned set. Indexed draws over a dense range transform the whole range (as
    // Direct3D's minimum index and vertex count describe it), sparse ones each vertex used.
    VertexSet NumberVertices(UINT count, UINT start, const void* indices, UINT indexSize,
                             UINT baseVertex, UINT vertexLimit);
    // Draws screen vertices as primitives of `type` under the current pipeline state, at
    // once or through the raster threads' queue.
    void Rasterize(D3DPRIMITIVETYPE type, const ScreenVertex* vertices, std::size_t count);
    // Transforms, lights, material, clip planes and vertex shader constants to their defaults.
    void SetDefaultTransformStates();
    // A transform, light, material or clip plane changed.
    void TransformChanged() { ++transformSerial_; }
    PipelineState BuildPipelineState(DWORD fvf);
    // The pipeline state of the current states, built again only when a state changed
    // (stateSerial_) or a stage texture's sampling copy is out of date.
    const PipelineState& CurrentPipelineState();
    // A state that draws read changed.
    void StateChanged() { ++stateSerial_; }

    Direct3D* parent_;
    D3DDEVTYPE type_;
    DWORD behaviourFlags_;
    D3DPRESENT_PARAMETERS parameters_;
    std::unique_ptr<d3d8_internal::Presenter> presenter_;
    std::shared_ptr<Registry> registry_ = std::make_shared<Registry>();
    std::recursive_mutex mutex_;
    ULONG refs_ = 1;

    Condition condition_ = Condition::Operational;
    bool lostByPresenter_ = false;
    int presentsBeforeLoss_;
    int resetFailures_;
    std::array<int, 3> creationFailures_{-1, -1, -1}; // successes left before a failure
    bool inScene_ = false;

    Binding<Surface> backBuffer_;
    Binding<Surface> autoDepth_;
    Binding<Surface> renderTarget_;
    Binding<Surface> depthStencil_;
    std::array<Binding<Texture>, kMaxStages> textures_;
    Binding<VertexBuffer> stream_;
    UINT streamStride_ = 0;
    Binding<IndexBuffer> indices_;
    UINT baseVertexIndex_ = 0;

    RenderStates renderStates_{};
    StageStates stageStates_{};
    D3DVIEWPORT8 viewport_{};
    DWORD vertexShader_ = 0;
    DWORD pixelShader_ = 0;
    std::array<float, 8 * 4> pixelShaderConstants_{};

    // Transform and lighting, vertex and pixel shaders.
    struct VertexShaderObject {
        VertexDeclaration declaration;
        VertexProgram program;
        bool software = false; // made with D3DUSAGE_SOFTWAREPROCESSING
    };
    TransformStates transforms_;
    std::uint64_t transformSerial_ = 1;
    std::uint64_t preparedStateSerial_ = 0, preparedTransformSerial_ = 0; // of fixedFunction_
    FixedFunctionSetup fixedFunction_;
    float vertexConstants_[kVertexConstantRegisters][4] = {};
    std::unordered_map<DWORD, std::unique_ptr<VertexShaderObject>> vertexShaders_;
    std::unordered_map<DWORD, PixelProgram> pixelShaders_;
    DWORD nextShaderHandle_ = 1; // odd, never reused
    std::unique_ptr<VertexShaderMachine> shaderMachine_;
    // Scratch of DrawTransformed.
    std::vector<UINT> uniqueVertices_, vertexOrder_, vertexSlot_;
    std::vector<VertexShaderOutput> shaderOutputs_;
    std::vector<ClipVertex> clipVertices_;
    ClipAssembler clipper_;
    std::vector<ScreenVertex> clippedVertices_;
    std::vector<UINT> vertexNumbers_; // scratch of Draw
    // The alpha test's 256-entry pass table of the last draw: most draws share it, so it is
    // rebuilt only when the test's states differ from those it was built for.
    struct AlphaTable {
        bool built = false;
        bool test = false;
        DWORD func = 0, ref = 0;
        std::array<std::uint8_t, 256> pass{};
    };
    AlphaTable alphaTable_;
    std::vector<ScreenVertex> screenVertices_;
    std::uint64_t stateSerial_ = 1;
    std::uint64_t builtSerial_ = 0; // of builtState_; 0: none
    PipelineState builtState_;
    // The one-thread draws' rasteriser, kept from draw to draw (a new one per draw would
    // clear its two triangle slots each time).
    Rasterizer raster_;
    // With more than one raster thread, draws and clears wait here until their pixels are
    // needed (frame_queue.h); null with one.
    std::unique_ptr<FrameQueue> queue_;
};

// Live devices, for window notifications.
void RegisterDevice(Device* device);
void UnregisterDevice(Device* device);

// Records a call when a recorder is installed; returns `result`.
HRESULT Record(const char* name, std::initializer_list<std::uint64_t> args, HRESULT result);
void RecordDraw(const char* name, std::initializer_list<std::uint64_t> args, HRESULT result,
                const void* data, std::size_t bytes, const void* indices, std::size_t indexBytes);
bool Recording();
void RecordCall(d3d8_testing::RecordedCall call);
std::uint64_t FloatBits(float value);
inline std::uint64_t Given(const void* pointer) {
    return pointer != nullptr ? 1 : 0;
}

} // namespace d3d8_internal
