// Audio paths: one synthesiser and its sound buffer each.

#include "objects.h"
#include "test_failures.h"

namespace dmusic_internal {

// Gives null for a null pointer and for an object of another class, so callers can use it as a
// type test.
AudioPath* FindAudioPath(IUnknown* object) {
    return dynamic_cast<AudioPath*>(object);
}

AudioPath::~AudioPath() {
    buffer_->Release();
}

HRESULT AudioPath::GetObjectInPath(DWORD performanceChannel, DWORD stage, DWORD buffer,
                                   REFGUID object, DWORD index, REFGUID interfaceId,
                                   void** result) {
    if (result == nullptr) {
        return E_INVALIDARG;
    }
    *result = nullptr;
    // A path with 16 channels serves 0 to 15, and DMUS_PCHANNEL_ALL as a special value above that
    // range.
    const bool channelServed =
        performanceChannel == DMUS_PCHANNEL_ALL || performanceChannel < channels_;
    const bool anyObject = object == GUID_NULL || object == GUID_All_Objects;
    if (stage != DMUS_PATH_BUFFER || buffer != 0 || index != 0 || !anyObject || !channelServed ||
        ShouldFail(dmusic_testing::Call::GetPathBuffer)) {
        return DMUS_E_NOT_FOUND;
    }
    // QueryInterface gives the caller a reference of its own, separate from the one the destructor
    // releases.
    return buffer_->QueryInterface(interfaceId, result);
}

} // namespace dmusic_internal
