// Rendering through a memory output, for tests and benchmarks.

#include <cstddef>
#include <mutex>
#include <vector>

#include "device.h"
#include "dsound/dsound_testing.h"

namespace dsound_testing {

// Both functions look up the DirectSound object behind the interface and work on its shared
// device; an unknown pointer gives no frames or a rate of 0. Render draws with the device lock
// held, and only from a MemoryOutput.
std::vector<float> Render(IDirectSound8* directSound, std::size_t frames) {
    dsound_internal::DirectSound* object = dsound_internal::FindDirectSound(directSound);
    if (object == nullptr) {
        return {};
    }
    dsound_internal::Device& device = *object->SharedDevice();
    std::lock_guard lock(device.lock);
    auto* memory = dynamic_cast<dsound_internal::MemoryOutput*>(device.output.get());
    return memory != nullptr ? memory->Render(frames) : std::vector<float>{};
}

DWORD OutputRate(IDirectSound8* directSound) {
    dsound_internal::DirectSound* object = dsound_internal::FindDirectSound(directSound);
    if (object == nullptr) {
        return 0;
    }
    dsound_internal::Device& device = *object->SharedDevice();
    {
        std::lock_guard lock(device.lock);
        if (!device.initialized) {
            return 0;
        }
    }
    // The device lock was released at the end of the block above, so the two locks are not held
    // together here.
    std::lock_guard mixing(device.mixer->Lock());
    return device.mixer->RateLocked();
}

} // namespace dsound_testing
