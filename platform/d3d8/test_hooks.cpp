// The fault switches and the inspection of d3d8_testing.h.

#include <memory>

#include "d3d8/d3d8_testing.h"
#include "device.h"
#include "formats.h"
#include "resources.h"
#include "span_avx2.h"

namespace d3d8_testing {
namespace {

// Forwards test requests to the device and the adapter setup, and reads the last presented frame
// back for checking. The functions that take a device go through Ours, an unchecked downcast, so
// the pointer must come from this implementation. The adapter profile, discard fill and span loop
// switches take no device and go to functions of d3d8_internal instead.
d3d8_internal::Device* Ours(IDirect3DDevice8* device) {
    return static_cast<d3d8_internal::Device*>(device);
}

} // namespace

// The faults are copied into a shared constant object, so later assignments to the caller's struct
// have no effect on it.
void SetAdapterProfile(const d3d8_internal::AdapterProfile& profile, const AdapterFaults& faults) {
    d3d8_internal::InstallAdapter({profile, std::make_shared<const AdapterFaults>(faults)});
}

void ResetAdapterProfile() {
    SetAdapterProfile(d3d8_internal::DefaultAdapterProfile());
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
void FailCreation(IDirect3DDevice8* device, CreationKind kind, int successes) {
    Ours(device)->FailCreation(static_cast<int>(kind), successes);
}

D3DCOLOR PresentedFrame::Pixel(UINT x, UINT y) const {
    const UINT bpp = d3d8_internal::BytesPerPixel(format);
    // Outside the frame, or for a format without a pixel size, the result is 0, the same as a
    // transparent black pixel.
    if (x >= width || y >= height || bpp == 0) return 0;
    return d3d8_internal::DecodePixel(format, bits.data() + std::size_t(y) * pitch + x * bpp);
}

PresentedFrame LastPresentedFrame(IDirect3DDevice8* device) {
    PresentedFrame frame;
    // Without a memory presenter the default-constructed frame is returned.
    if (const d3d8_internal::MemoryPresenter* memory = Ours(device)->Memory()) {
        frame.width = memory->width;
        frame.height = memory->height;
        frame.format = memory->format;
        frame.pitch = memory->pitch;
        frame.bits = memory->bits;
        frame.presentCount = memory->presentCount;
    }
    return frame;
}

void SetRasterThreads(IDirect3DDevice8* device, int threads) {
    Ours(device)->SetRasterThreads(threads);
}

int RasterThreads(IDirect3DDevice8* device) {
    return Ours(device)->RasterThreads();
}

void SetDiscardFill(bool enabled) {
    d3d8_internal::FillBuffersOnDiscard(enabled);
}

void SetWideSpanLoops(bool enabled) {
    d3d8_internal::UseWideSpanLoops(enabled);
}

} // namespace d3d8_testing
