// The DirectSound object: initialisation (which opens the output), the cooperative level,
// Compact, buffer creation, and its COM class.

#include <atomic>
#include <memory>
#include <mutex>

#include "device.h"
#include "test_failures.h"

namespace dsound_internal {
namespace {

// DSBUFFERDESC as a 32-bit program fills it in.
constexpr DWORD kBufferDescriptionSize32 = 36;

// Gives out an object that still needs Initialize. Its first reference passes to the caller, so
// there is no AddRef here.
HRESULT CreateDirectSoundObject(REFIID interfaceId, LPVOID* object) {
    if (ShouldFail(dsound_testing::Call::CoCreateInstance)) {
        return REGDB_E_CLASSNOTREG;
    }
    if (interfaceId != IID_IDirectSound8 && interfaceId != IID_IUnknown) {
        return E_NOINTERFACE;
    }
    *object = static_cast<IDirectSound8*>(new DirectSound());
    return S_OK;
}

// The comma expression runs the registration while statics are initialised and leaves true as the
// value.
const bool kClassRegistered =
    (RegisterBuiltInClass(CLSID_DirectSound8, CreateDirectSoundObject), true);

} // namespace

DirectSound::~DirectSound() {
    // The buffers outlive this object as memory only: nothing plays once it is gone.
    std::lock_guard lock(device_->lock);
    // Null when Initialize never succeeded, as after a failed DirectSoundCreate8.
    if (device_->output != nullptr) {
        device_->output->Close();
        device_->output.reset();
    }
}

HRESULT DirectSound::QueryInterface(REFIID interfaceId, LPVOID* result) {
    if (result == nullptr) {
        return E_INVALIDARG;
    }
    if (interfaceId != IID_IDirectSound8 && interfaceId != IID_IUnknown) {
        *result = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    *result = static_cast<IDirectSound8*>(this);
    return S_OK;
}

ULONG DirectSound::AddRef() {
    return ++references_;
}

ULONG DirectSound::Release() {
    // The count is taken from the decrement itself: after the delete, or after another thread's
    // Release, references_ may no longer exist.
    const ULONG left = --references_;
    if (left == 0) {
        delete this;
    }
    return left;
}

// Succeeds once. A failed attempt leaves `initialized` false, so the call can be repeated.
HRESULT DirectSound::Initialize(const GUID* device) {
    std::lock_guard lock(device_->lock);
    if (device_->initialized) {
        return DSERR_ALREADYINITIALIZED;
    }
    if (ShouldFail(dsound_testing::Call::Initialize) ||
        (device != nullptr && *device != DSDEVID_DefaultPlayback)) {
        return DSERR_NODRIVER;
    }
    // Kept local until Open succeeds, so a failed attempt destroys the output and leaves the
    // device unchanged.
    std::unique_ptr<Output> output;
    if (ChosenOutputKind() == dsound_testing::OutputKind::Memory) {
        output = std::make_unique<MemoryOutput>(device_->mixer);
    } else {
        output = CreateSdlOutput(device_->mixer);
    }
    DWORD rate = 0;
    {
        // The mixer's lock covers only the reading of the rate and is released before Open.
        std::lock_guard mixing(device_->mixer->Lock());
        rate = device_->mixer->RateLocked();
    }
    if (!output->Open(rate)) {
        return DSERR_NODRIVER;
    }
    device_->output = std::move(output);
    device_->initialized = true;
    return DS_OK;
}

HRESULT DirectSound::SetCooperativeLevel(HWND window, DWORD level) {
    std::lock_guard lock(device_->lock);
    if (!device_->initialized) {
        return DSERR_UNINITIALIZED;
    }
    // The window is only checked for null and is not stored.
    if (window == nullptr || level < DSSCL_NORMAL || level > DSSCL_EXCLUSIVE) {
        return DSERR_INVALIDPARAM;
    }
    if ((level == DSSCL_PRIORITY &&
         ShouldFail(dsound_testing::Call::SetCooperativeLevelPriority)) ||
        (level == DSSCL_NORMAL && ShouldFail(dsound_testing::Call::SetCooperativeLevelNormal))) {
        return DSERR_GENERIC;
    }
    device_->level = level;
    return DS_OK;
}

HRESULT DirectSound::Compact() {
    std::lock_guard lock(device_->lock);
    if (!device_->initialized) {
        return DSERR_UNINITIALIZED;
    }
    // Relies on the numeric order of the levels: NORMAL (1) is refused, PRIORITY (2) and EXCLUSIVE
    // (3) pass.
    if (device_->level < DSSCL_PRIORITY) {
        return DSERR_PRIOLEVELNEEDED;
    }
    // There is no memory to move, so apart from the checks the call does nothing.
    return ShouldFail(dsound_testing::Call::Compact) ? DSERR_GENERIC : DS_OK;
}

// Checks the arguments, then passes the shared device_ to the maker of the primary or of a
// secondary buffer. The result is nulled early, so that a refused call leaves no stale pointer.
HRESULT DirectSound::CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer,
                                       LPUNKNOWN outer) {
    if (buffer == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    *buffer = nullptr;
    if (outer != nullptr) {
        return DSERR_NOAGGREGATION;
    }
    {
        // Held for this check only; it is released before either maker runs.
        std::lock_guard lock(device_->lock);
        if (!device_->initialized) {
            return DSERR_UNINITIALIZED;
        }
    }
    // With 8-byte pointers the structure takes 16 + 8 + 16 = 40 bytes, with 4-byte ones 36. Both
    // sizes are accepted, but the fields are read in this build's layout either way.
    if (description == nullptr || (description->dwSize != sizeof(DSBUFFERDESC) &&
                                   description->dwSize != kBufferDescriptionSize32)) {
        return DSERR_INVALIDPARAM;
    }
    if ((description->dwFlags & DSBCAPS_PRIMARYBUFFER) != 0) {
        // The primary buffer takes neither a size nor a format here; its format comes through
        // SetFormat.
        if (description->dwBufferBytes != 0 || description->lpwfxFormat != nullptr) {
            return DSERR_INVALIDPARAM;
        }
        return OpenPrimaryBuffer(device_, description->dwFlags, buffer);
    }
    return CreateSecondaryBuffer(device_, *description, buffer);
}

// Gives null for a null pointer and for an IDirectSound8 implemented by another class.
DirectSound* FindDirectSound(IDirectSound8* directSound) {
    return dynamic_cast<DirectSound*>(directSound);
}

} // namespace dsound_internal

// Referenced by the link options of platform_dsound, so that every program that links the
// layer keeps the registration above.
extern "C" const bool velkan_dsound_class_registered = dsound_internal::kClassRegistered;

HRESULT DirectSoundCreate8(const GUID* device, IDirectSound8** directSound, LPUNKNOWN outer) {
    if (directSound == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    *directSound = nullptr;
    if (outer != nullptr) {
        return DSERR_NOAGGREGATION;
    }
    auto* made = new dsound_internal::DirectSound();
    const HRESULT result = made->Initialize(device);
    if (FAILED(result)) {
        // Drops the only reference, which deletes the object; the caller's pointer stays null.
        made->Release();
        return result;
    }
    *directSound = made;
    return DS_OK;
}
