// Data formats, cooperative levels and acquisition, shared by every device.

#include "device.h"

#include <cstring>

#include "test_failures.h"
#include "win32/cp932.h"
#include "win32/platform_text.h"
#include "win32/sdl_window.h"

namespace dinput_internal {
namespace {

// Implements what input devices share: binding a caller's data format to the device's objects,
// recording the cooperative level and tracking acquisition. SetDataFormat gives objects the
// offsets that EnumObjects reports and FindObject searches, and it must succeed before Acquire
// can. A loss clears acquired_ and sets lost_, which CheckReadable turns into one DIERR_INPUTLOST.
// Neither format nor level can change while the device is acquired.
constexpr DWORD kKindMask = DIDFT_AXIS | DIDFT_BUTTON | DIDFT_POV;

// Either the GUID or the type is enough, but the type must name a POV alone: without the GUID,
// DIDFT_POV | DIDFT_BUTTON gives false.
bool IsPov(const DIOBJECTDATAFORMAT& format) {
    return (format.pguid != nullptr && *format.pguid == GUID_POV) ||
           (DIDFT_GETTYPE(format.dwType) & kKindMask) == DIDFT_POV;
}

// How many bytes an object's value takes in the data.
DWORD ValueSize(DWORD type) {
    return (type & DIDFT_BUTTON) != 0 ? 1 : 4;
}

} // namespace

void CopyName(const std::string& utf8, CHAR* buffer, std::size_t size) {
    cp932::CopyCut(buffer, size, win32_internal::Utf8ToCp932(utf8));
}

HRESULT Device::SetDataFormat(const DIDATAFORMAT* format) {
    if (ShouldFail(dinput_testing::Call::SetDataFormat, testIndex_)) {
        return DIERR_INVALIDPARAM;
    }
    if (acquired_) {
        return DIERR_ACQUIRED;
    }
    if (format == nullptr || format->dwSize != sizeof(DIDATAFORMAT) ||
        format->dwObjSize != sizeof(DIOBJECTDATAFORMAT) || format->dwDataSize == 0 ||
        format->dwDataSize % 4 != 0 || (format->dwNumObjs != 0 && format->rgodf == nullptr)) {
        return DIERR_INVALIDPARAM;
    }
    if ((format->dwFlags & DIDF_RELAXIS) != 0 && !AcceptsRelativeAxes()) {
        return DIERR_INVALIDPARAM;
    }
    // Gathered aside and stored only once the whole format is accepted, so a refused one leaves
    // the old binding intact. -1 marks an object not yet taken.
    std::vector<long> offsets(objects_.size(), -1);
    std::vector<DWORD> centred;
    for (DWORD i = 0; i < format->dwNumObjs; ++i) {
        const DIOBJECTDATAFORMAT& wanted = format->rgodf[i];
        const DWORD kinds = DIDFT_GETTYPE(wanted.dwType) & kKindMask;
        const bool anyInstance = (wanted.dwType & DIDFT_ANYINSTANCE) == DIDFT_ANYINSTANCE;
        const DWORD aspect = wanted.dwFlags & DIDOI_ASPECTMASK;
        bool matched = false;
        // An entry asking for another aspect skips the search and stays unmatched, so it is
        // accepted only if optional.
        if (aspect == 0 || aspect == DIDOI_ASPECTPOSITION) {
            for (std::size_t k = 0; k < objects_.size(); ++k) {
                const Object& object = objects_[k];
                // Taken objects are passed over, so two entries for any axis get the first and
                // second axes in objects_ order.
                if (offsets[k] >= 0 || (kinds != 0 && (object.type & kinds) == 0) ||
                    (wanted.pguid != nullptr && *wanted.pguid != object.kind) ||
                    (!anyInstance &&
                     DIDFT_GETINSTANCE(wanted.dwType) != DIDFT_GETINSTANCE(object.type))) {
                    continue;
                }
                const DWORD size = ValueSize(object.type);
                // In 136 bytes of data a button may sit at offset 135, but a four-byte value can
                // start no later than 132, on a multiple of 4.
                if (wanted.dwOfs + size > format->dwDataSize || (size == 4 && wanted.dwOfs % 4)) {
                    return DIERR_INVALIDPARAM;
                }
                offsets[k] = static_cast<long>(wanted.dwOfs);
                matched = true;
                break;
            }
        }
        if (!matched) {
            if ((wanted.dwType & DIDFT_OPTIONAL) == 0) {
                return DIERR_INVALIDPARAM;
            }
            // Left at 0, a missing POV would read as pushed up, so ClearState writes the centred
            // value at these offsets.
            if (IsPov(wanted) && wanted.dwOfs + 4 <= format->dwDataSize) {
                centred.push_back(wanted.dwOfs);
            }
        }
    }
    for (std::size_t k = 0; k < objects_.size(); ++k) {
        objects_[k].offset = offsets[k];
    }
    centredPovOffsets_ = std::move(centred);
    dataSize_ = format->dwDataSize;
    formatSet_ = true;
    return DI_OK;
}

HRESULT Device::SetCooperativeLevel(HWND window, DWORD flags) {
    if (ShouldFail(dinput_testing::Call::SetCooperativeLevel, testIndex_)) {
        return DIERR_INVALIDPARAM;
    }
    // Exactly one flag of each pair is required: DISCL_EXCLUSIVE | DISCL_FOREGROUND (0x05) passes,
    // DISCL_FOREGROUND alone (0x04) does not.
    const DWORD exclusive = flags & (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE);
    const DWORD foreground = flags & (DISCL_FOREGROUND | DISCL_BACKGROUND);
    if (exclusive == 0 || exclusive == (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE) || foreground == 0 ||
        foreground == (DISCL_FOREGROUND | DISCL_BACKGROUND)) {
        return DIERR_INVALIDPARAM;
    }
    if (foreground == DISCL_FOREGROUND && !IsWindow(window)) {
        return DIERR_INVALIDPARAM;
    }
    if (acquired_) {
        return DIERR_ACQUIRED;
    }
    cooperation_ = flags;
    window_ = window;
    return DI_OK;
}

HRESULT Device::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context, DWORD flags) {
    if (callback == nullptr) {
        return DIERR_INVALIDPARAM;
    }
    if (ShouldFail(dinput_testing::Call::EnumObjects, testIndex_)) {
        return DIERR_GENERIC;
    }
    const DWORD kinds = DIDFT_GETTYPE(flags) & kKindMask;
    // The callback may release the device: it stays alive until the enumeration ends.
    ++enumerating_;
    // With a copy, a SetDataFormat call from the callback does not alter the offsets still to be
    // reported.
    const std::vector<Object> objects = objects_;
    for (const Object& object : objects) {
        if (kinds != 0 && (object.type & kinds) == 0) {
            continue;
        }
        DIDEVICEOBJECTINSTANCEA instance{};
        instance.dwSize = sizeof(instance);
        instance.guidType = object.kind;
        instance.dwOfs = object.offset >= 0 ? static_cast<DWORD>(object.offset) : 0;
        instance.dwType = object.type;
        instance.dwFlags = (object.type & DIDFT_AXIS) != 0 ? DIDOI_ASPECTPOSITION : 0;
        CopyName(object.name, instance.tszName, sizeof(instance.tszName));
        if (callback(&instance, context) == DIENUM_STOP || releasedWhileEnumerating_) {
            break;
        }
    }
    --enumerating_;
    // The callback may start a nested enumeration, so only the outermost one deletes. No member
    // may be touched after that.
    if (enumerating_ == 0 && releasedWhileEnumerating_) {
        delete this;
    }
    return DI_OK;
}

HRESULT Device::Acquire() {
    if (!formatSet_) {
        return DIERR_INVALIDPARAM;
    }
    if (!Attached()) {
        return DIERR_UNPLUGGED;
    }
    const bool foreground = (cooperation_ & DISCL_FOREGROUND) != 0;
    // Tested before acquired_, so a foreground device without focus gets this error even if still
    // marked as acquired.
    if (foreground && (!win32_internal::IsApplicationForeground() || !IsWindow(window_))) {
        return DIERR_OTHERAPPHASPRIO;
    }
    if (acquired_) {
        return DI_NOEFFECT;
    }
    acquired_ = true;
    lost_ = false;
    OnAcquired();
    return DI_OK;
}

HRESULT Device::Unacquire() {
    // After a loss acquired_ is already false, so this returns early and the next read can still
    // report DIERR_INPUTLOST.
    if (!acquired_) {
        return DI_NOEFFECT;
    }
    acquired_ = false;
    lost_ = false;
    return DI_OK;
}

ULONG Device::Release() {
    if (references_ == 0) {
        return 0;
    }
    --references_;
    if (references_ > 0) {
        return references_;
    }
    acquired_ = false;
    // Deleting now would destroy the device under the running loop, so EnumObjects does it on the
    // way out.
    if (enumerating_ > 0) {
        releasedWhileEnumerating_ = true;
    } else {
        delete this;
    }
    return 0;
}

HRESULT Device::BeginStateRead(DWORD size, LPVOID data) {
    if (!FormatSet() || data == nullptr || size != DataSize()) {
        return DIERR_INVALIDPARAM;
    }
    if (ShouldFail(dinput_testing::Call::GetDeviceState, TestIndex())) {
        LoseForeground();
        return DIERR_INPUTLOST;
    }
    return CheckReadable();
}

// Focus loss and unplugging are noticed here, at the time of a read. The first read after a loss
// gives DIERR_INPUTLOST and clears lost_; later ones give DIERR_NOTACQUIRED until Acquire
// succeeds.
HRESULT Device::CheckReadable() {
    if (acquired_ && (cooperation_ & DISCL_FOREGROUND) != 0 &&
        !win32_internal::IsApplicationForeground()) {
        LoseForeground();
    }
    if (acquired_ && !Attached()) {
        acquired_ = false;
        lost_ = true;
    }
    if (acquired_) {
        return DI_OK;
    }
    if (lost_) {
        lost_ = false;
        return DIERR_INPUTLOST;
    }
    return DIERR_NOTACQUIRED;
}

// Does nothing to a background device, which stays acquired without focus.
void Device::LoseForeground() {
    if (acquired_ && (cooperation_ & DISCL_FOREGROUND) != 0) {
        acquired_ = false;
        lost_ = true;
    }
}

void Device::ClearState(BYTE* data) const {
    std::memset(data, 0, dataSize_);
    for (DWORD offset : centredPovOffsets_) {
        const DWORD centred = 0xFFFFFFFF;
        // Copied bytewise because the offsets of unmatched POVs are not checked for alignment.
        std::memcpy(data + offset, &centred, sizeof(centred));
    }
}

// An identifier must agree in instance and share a type bit: 0x0102 finds absolute axis 1 but not
// push button 1 (0x0104). Objects without an offset are not found by offset, and DIPH_DEVICE gives
// null.
Device::Object* Device::FindObject(DWORD how, DWORD id) {
    for (Object& object : objects_) {
        if (how == DIPH_BYOFFSET && object.offset >= 0 && static_cast<DWORD>(object.offset) == id) {
            return &object;
        }
        if (how == DIPH_BYID && DIDFT_GETINSTANCE(id) == DIDFT_GETINSTANCE(object.type) &&
            (DIDFT_GETTYPE(id) & object.type & kKindMask) != 0) {
            return &object;
        }
    }
    return nullptr;
}

} // namespace dinput_internal
