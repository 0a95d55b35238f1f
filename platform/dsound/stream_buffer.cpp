// Stream buffers for the other audio interfaces (see dsound_stream.h).

#include <memory>
#include <mutex>
#include <utility>

#include "device.h"

namespace dsound_stream {

// Makes a stream buffer for a caller that holds only the public interface pointer, by finding the
// object behind it and passing its device on to dsound_internal::CreateStreamBuffer. *buffer is
// cleared first, so it is null after a failure. The device's lock covers just the check that the
// device is initialized.
HRESULT CreateStreamBuffer(IDirectSound8* directSound, const DSBUFFERDESC& description,
                           std::shared_ptr<Source> source, Line line,
                           IDirectSoundBuffer8** buffer) {
    if (buffer == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    *buffer = nullptr;
    dsound_internal::DirectSound* object = dsound_internal::FindDirectSound(directSound);
    if (object == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    const std::shared_ptr<dsound_internal::Device>& device = object->SharedDevice();
    {
        std::lock_guard lock(device->lock);
        if (!device->initialized) {
            return DSERR_UNINITIALIZED;
        }
    }
    return dsound_internal::CreateStreamBuffer(device, description, std::move(source), line,
                                               buffer);
}

} // namespace dsound_stream
