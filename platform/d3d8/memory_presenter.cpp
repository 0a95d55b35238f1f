// The presenter factory seam and the headless memory presenter.

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "device.h"
#include "presenter_sdl.h"

namespace d3d8_internal {
namespace {

// The mutex guards both the factory and the device list. The list holds plain pointers and owns
// nothing, so a device must be taken out with UnregisterDevice before it goes away.
struct FactorySlot {
    std::mutex mutex;
    PresenterFactory factory;
    std::vector<d3d8_internal::Device*> devices;
};

// A function-local static is built on the first call, so static initialisers in other files can
// already use the slot.
FactorySlot& Slot() {
    static FactorySlot slot;
    return slot;
}

} // namespace

HRESULT MemoryPresenter::Present(const FrameView& frame, const RECT*, const RECT*, HWND) {
    width = frame.width;
    height = frame.height;
    format = frame.format;
    pitch = frame.pitch;
    // Copies whole rows of pitch bytes, padding included, so the frame's memory need not outlive
    // the call.
    bits.assign(frame.bits, frame.bits + std::size_t(frame.pitch) * frame.height);
    ++presentCount;
    return D3D_OK;
}

void SetPresenterFactory(PresenterFactory factory) {
    std::lock_guard lock(Slot().mutex);
    Slot().factory = std::move(factory);
}

void NotifyWindowFocus(HWND window, bool focused) {
    // The list is copied under the lock and walked after its release, so WindowFocus may register
    // or unregister devices without locking the same mutex twice.
    std::vector<d3d8_internal::Device*> devices;
    {
        std::lock_guard lock(Slot().mutex);
        devices = Slot().devices;
    }
    for (d3d8_internal::Device* device : devices)
        device->WindowFocus(window, focused);
}

} // namespace d3d8_internal

namespace d3d8_internal {

void RegisterDevice(Device* device) {
    std::lock_guard lock(d3d8_internal::Slot().mutex);
    d3d8_internal::Slot().devices.push_back(device);
}

void UnregisterDevice(Device* device) {
    std::lock_guard lock(d3d8_internal::Slot().mutex);
    auto& devices = d3d8_internal::Slot().devices;
    // Drops each entry equal to the pointer; an unknown device leaves the list as it was.
    devices.erase(std::remove(devices.begin(), devices.end(), device), devices.end());
}

std::unique_ptr<d3d8_internal::Presenter> MakePresenter(HWND window,
                                                        const D3DPRESENT_PARAMETERS& parameters) {
    d3d8_internal::PresenterFactory factory;
    {
        std::lock_guard lock(d3d8_internal::Slot().mutex);
        factory = d3d8_internal::Slot().factory;
    }
    // A factory that returns null declines, and the choice falls through to the window and then to
    // memory.
    if (factory) {
        if (auto presenter = factory(window, parameters)) return presenter;
    }
    // A window with an SDL window behind it shows the frames; headless, they stay in memory.
    if (auto presenter = d3d8_internal::MakeWindowPresenter(window, parameters)) return presenter;
    return std::make_unique<d3d8_internal::MemoryPresenter>();
}

} // namespace d3d8_internal
