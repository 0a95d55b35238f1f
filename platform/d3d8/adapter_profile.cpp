// The adapter profile: the default one, the installed one, and the runtime fault hooks.

#include <mutex>

#include "d3d8/device.h"
#include "d3d8/formats.h"

namespace d3d8_testing {
namespace {

struct ProfileSlot {
    std::mutex mutex;
    AdapterProfile profile = DefaultAdapterProfile();
};

ProfileSlot& Slot() {
    static ProfileSlot slot;
    return slot;
}

d3d8_internal::Device* Ours(IDirect3DDevice8* device) {
    return static_cast<d3d8_internal::Device*>(device);
}

} // namespace

AdapterProfile DefaultAdapterProfile() {
    AdapterProfile p;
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
    c.PresentationIntervals = 0x80000001u; // immediate and one
    c.DevCaps = D3DDEVCAPS_HWRASTERIZATION;
    c.PrimitiveMiscCaps =
        D3DPMISCCAPS_BLENDOP | 0x10 | 0x20 | 0x40 | 0x80; // cull modes, write mask
    c.RasterCaps = 0;
    c.ZCmpCaps = 0xFF;
    c.AlphaCmpCaps = 0xFF;
    c.SrcBlendCaps = 0x1FFF;
    c.DestBlendCaps = 0x1FFF;
    c.ShadeCaps = 0;
    c.TextureCaps = 0x1 | 0x4;                                     // perspective, alpha; any size
    c.TextureFilterCaps = 0x100 | 0x200 | 0x01000000 | 0x02000000; // point and linear
    c.TextureAddressCaps = 0x3F;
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
    c.FVFCaps = 8;
    c.TextureOpCaps = 0x1FFFF; // DISABLE .. BLENDCURRENTALPHA
    c.MaxTextureBlendStages = 4;
    c.MaxSimultaneousTextures = 4;
    c.MaxActiveLights = 8;
    c.MaxUserClipPlanes = 6;
    c.MaxVertexBlendMatrices = 4;
    c.MaxVertexBlendMatrixIndex = 0;
    c.MaxPointSize = 1.0f;
    c.MaxPrimitiveCount = 0xFFFFF;
    c.MaxVertexIndex = 0xFFFFF;
    c.MaxStreams = 1;
    c.MaxStreamStride = 255;
    c.VertexShaderVersion = 0;
    c.MaxVertexShaderConst = 0;
    c.PixelShaderVersion = 0;
    c.MaxPixelShaderValue = 0.0f;
    return p;
}

void SetAdapterProfile(const AdapterProfile& profile) {
    std::lock_guard lock(Slot().mutex);
    Slot().profile = profile;
}

void ResetAdapterProfile() {
    SetAdapterProfile(DefaultAdapterProfile());
}

AdapterProfile CurrentAdapterProfile() {
    std::lock_guard lock(Slot().mutex);
    return Slot().profile;
}

void LoseDevice(IDirect3DDevice8* device, bool held) {
    Ours(device)->Lose(held);
}
void ReleaseHeldLoss(IDirect3DDevice8* device) {
    Ours(device)->ReleaseHeldLoss();
}
void SetResetFailures(IDirect3DDevice8* device, int count) {
    Ours(device)->SetResetFailures(count);
}

D3DCOLOR PresentedFrame::Pixel(UINT x, UINT y) const {
    const UINT bpp = d3d8_internal::BytesPerPixel(format);
    if (x >= width || y >= height || bpp == 0) return 0;
    return d3d8_internal::DecodePixel(format, bits.data() + std::size_t(y) * pitch + x * bpp);
}

PresentedFrame LastPresentedFrame(IDirect3DDevice8* device) {
    PresentedFrame frame;
    if (const d3d8_platform::MemoryPresenter* memory = Ours(device)->Memory()) {
        frame.width = memory->width;
        frame.height = memory->height;
        frame.format = memory->format;
        frame.pitch = memory->pitch;
        frame.bits = memory->bits;
        frame.presentCount = memory->presentCount;
    }
    return frame;
}

} // namespace d3d8_testing
