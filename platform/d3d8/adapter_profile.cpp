// The adapter's default profile, and the one installed for Direct3DCreate8.

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "d3d8/d3d8_testing.h"
#include "device.h"

namespace d3d8_internal {
namespace {

// Compare functions, blend factors and stage operations have one caps bit per value, bit
// (value - 1); the bits of every value from `first` to `last`.
constexpr DWORD CapsBits(DWORD first, DWORD last) {
    // The first mask has the low `last` bits, the second removes those below `first`: CapsBits(3,
    // 5) is 0x1F without 0x03, so 0x1C. `first` must be at least 1 and `last` below 32 for the
    // shifts to be valid.
    return ((1u << last) - 1) & ~((1u << (first - 1)) - 1);
}
static_assert(CapsBits(D3DCMP_NEVER, D3DCMP_ALWAYS) == 0xFF &&
              CapsBits(D3DBLEND_ZERO, D3DBLEND_BOTHINVSRCALPHA) == 0x1FFF &&
              CapsBits(D3DTOP_DISABLE, D3DTOP_PREMODULATE) == 0x1FFFF);

// The mutex guards the profile and the fault settings as one value, so a reader never sees the
// profile of one installation with the faults of another.
struct AdapterSlot {
    std::mutex mutex;
    InstalledAdapter adapter{DefaultAdapterProfile(),
                             std::make_shared<const d3d8_testing::AdapterFaults>()};
};

AdapterSlot& Slot() {
    // Built on the first call, which C++ makes thread-safe. The default profile, and with it the
    // environment variable, is read at that moment; changing the variable later does not alter the
    // adapter already in the slot.
    static AdapterSlot slot;
    return slot;
}

} // namespace

int DefaultRasterThreads() {
    if (const char* text = std::getenv("VELKAN_RASTER_THREADS")) {
        char* end = nullptr;
        const long threads = std::strtol(text, &end, 10);
        // The whole text must be a number in range: "8x", "0" and "65" all fall through to the
        // hardware count.
        if (end != text && *end == '\0' && threads >= 1 && threads <= 64) return int(threads);
    }
    // Every processor thread: the caller draws too, and the workers sleep between frames.
    const unsigned hardware = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown, which becomes one thread; a
    // count of 32 becomes 16.
    return hardware == 0 ? 1 : int(std::min(hardware, 16u));
}

// Starts from the member defaults of AdapterProfile, so identity, desktop mode and texture memory
// keep the values given there, and caps fields not assigned below stay zero.
AdapterProfile DefaultAdapterProfile() {
    AdapterProfile p;
    p.rasterThreads = DefaultRasterThreads();
    p.modes = {{640, 480, 60, D3DFMT_R5G6B5}, {640, 480, 60, D3DFMT_X8R8G8B8}};
    p.textureFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,
                        D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4};
    p.renderTargetFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,  D3DFMT_X1R5G5B5,
                             D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_X4R4G4B4};
    p.depthFormats = {D3DFMT_D16,   D3DFMT_D16_LOCKABLE, D3DFMT_D15S1, D3DFMT_D24S8,
                      D3DFMT_D24X8, D3DFMT_D24X4S4,      D3DFMT_D32};
    D3DCAPS8& c = p.caps;
    c.DeviceType = D3DDEVTYPE_HAL;
    c.Caps2 = 0;
    c.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
    // Neither the transform-and-light bit nor the pure-device bit is set, so by CreateDevice's
    // rules callers have to ask for software vertex processing.
    c.DevCaps = D3DDEVCAPS_HWRASTERIZATION;
    c.PrimitiveMiscCaps = D3DPMISCCAPS_BLENDOP | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW |
                          D3DPMISCCAPS_CULLCCW | D3DPMISCCAPS_COLORWRITEENABLE;
    c.RasterCaps = D3DPRASTERCAPS_FOGVERTEX | D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_FOGRANGE;
    c.ZCmpCaps = CapsBits(D3DCMP_NEVER, D3DCMP_ALWAYS);
    c.AlphaCmpCaps = CapsBits(D3DCMP_NEVER, D3DCMP_ALWAYS);
    c.SrcBlendCaps = CapsBits(D3DBLEND_ZERO, D3DBLEND_BOTHINVSRCALPHA);
    c.DestBlendCaps = CapsBits(D3DBLEND_ZERO, D3DBLEND_BOTHINVSRCALPHA);
    c.ShadeCaps = 0;
    // The POW2 and SQUAREONLY bits are left out on purpose of the size rule: setting either would
    // announce a restriction on texture sizes.
    c.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA; // any size
    c.TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR |
                          D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
    c.TextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR |
                           D3DPTADDRESSCAPS_CLAMP | D3DPTADDRESSCAPS_BORDER |
                           D3DPTADDRESSCAPS_INDEPENDENTUV | D3DPTADDRESSCAPS_MIRRORONCE;
    c.LineCaps = 0;
    c.MaxTextureWidth = 2048;
    c.MaxTextureHeight = 2048;
    c.MaxTextureRepeat = 8192;
    c.MaxTextureAspectRatio = 2048;
    c.MaxAnisotropy = 1;
    c.MaxVertexW = 1e10f;
    c.GuardBandLeft = -16384.0f;
    c.GuardBandTop = -16384.0f;
    c.GuardBandRight = 16384.0f;
    c.GuardBandBottom = 16384.0f;
    c.FVFCaps = 8; // texture coordinate sets
    c.TextureOpCaps = CapsBits(D3DTOP_DISABLE, D3DTOP_PREMODULATE);
    c.MaxTextureBlendStages = 4;
    c.MaxSimultaneousTextures = 4;
    c.VertexProcessingCaps = D3DVTXPCAPS_MATERIALSOURCE7 | D3DVTXPCAPS_DIRECTIONALLIGHTS |
                             D3DVTXPCAPS_POSITIONALLIGHTS | D3DVTXPCAPS_LOCALVIEWER;
    c.MaxActiveLights = 8;
    c.MaxUserClipPlanes = 4;
    c.MaxVertexBlendMatrices = 0; // no vertex blending
    c.MaxVertexBlendMatrixIndex = 0;
    c.MaxPointSize = 1.0f;
    c.MaxPrimitiveCount = 0xFFFFF;
    c.MaxVertexIndex = 0xFFFFF;
    c.MaxStreams = 1;
    c.MaxStreamStride = 255;
    c.VertexShaderVersion = D3DVS_VERSION(1, 1);
    c.MaxVertexShaderConst = 96;
    // Version 0 announces that there are no pixel shaders, in line with SetPixelShader taking only
    // 0.
    c.PixelShaderVersion = 0;
    c.MaxPixelShaderValue = 0.0f;
    return p;
}

// Returns a copy made while the lock is held, so the caller can go on using its profile after
// another adapter is installed.
InstalledAdapter CurrentAdapter() {
    std::lock_guard lock(Slot().mutex);
    return Slot().adapter;
}

// Taking the argument by value puts any copying of the profile's lists before the lock; inside it
// they are only moved. Copies handed out earlier do not change.
void InstallAdapter(InstalledAdapter adapter) {
    std::lock_guard lock(Slot().mutex);
    Slot().adapter = std::move(adapter);
}

} // namespace d3d8_internal
