// The system keyboard: SDL's key states by DIK code, and a buffer of key events.

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <string>

#include <SDL.h>

#include "device.h"
#include "input_tracking.h"
#include "key_tables.h"
#include "keyboard.h"
#include "test_failures.h"
#include "win32/sdl_window.h"

namespace dinput_internal {
namespace {

constexpr DWORD kKeyboardSubtypeEnhanced = 4;

// Searches upwards from 1, as 0 is SDL_SCANCODE_UNKNOWN, so the lowest scan code with a name wins.
// DIK_BACKSLASH is named after BACKSLASH (49) rather than NONUSHASH (50). SDL gives an empty
// string for a key it has no name for, and the search then goes on.
std::string KeyName(std::uint8_t dik) {
    for (int scancode = 1; scancode < SDL_NUM_SCANCODES; ++scancode) {
        if (DikOfScancode(scancode) == dik) {
            const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
            if (name != nullptr && *name != '\0') {
                return name;
            }
        }
    }
    return "Key";
}

// Serves two independent ways of reading. GetDeviceState samples the tracked keys at the moment of
// the call, while OnKey queues transitions as they arrive for GetDeviceData to hand out. A key
// takes part in either when the caller's data format has given its object an offset.
class Keyboard final : public Device {
public:
    Keyboard() : Device(dinput_testing::kKeyboard) {
        for (std::uint8_t dik : KnownDikCodes()) {
            // The DIK code serves twice: as the instance number in the object's type, and as the
            // source by which key states and events find the object.
            objects_.push_back(
                Object{GUID_Key, DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(dik), KeyName(dik), dik});
        }
        EnsureInputTracking();
        keyListener_ = AddKeyListener([this](const KeyTransition& key) { OnKey(key); });
        focusListener_ = AddFocusLossListener([this] { LoseForeground(); });
    }

    ~Keyboard() override {
        // Both listeners capture this, so they must be gone before the object is.
        RemoveKeyListener(keyListener_);
        RemoveFocusLossListener(focusListener_);
    }

    HRESULT SetProperty(REFGUID property, const DIPROPHEADER* header) override {
        if (ShouldFail(dinput_testing::Call::SetProperty, TestIndex())) {
            return DIERR_INVALIDPARAM;
        }
        if (property == DIPROP_BUFFERSIZE) {
            if (!HeaderFits<DIPROPDWORD>(header) || header->dwHow != DIPH_DEVICE) {
                return DIERR_INVALIDPARAM;
            }
            // The size can't change while the device is acquired, so OnKey works with a fixed
            // limit for the whole acquisition.
            if (Acquired()) {
                return DIERR_ACQUIRED;
            }
            bufferSize_ = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
            // Events queued under the old size are dropped; otherwise the queue could be longer
            // than a smaller new size allows.
            events_.clear();
            return DI_OK;
        }
        return DIERR_UNSUPPORTED;
    }

    HRESULT GetProperty(REFGUID property, DIPROPHEADER* header) override {
        if (ShouldFail(dinput_testing::Call::GetProperty, TestIndex())) {
            return DIERR_GENERIC;
        }
        if (property == DIPROP_BUFFERSIZE) {
            if (!HeaderFits<DIPROPDWORD>(header) || header->dwHow != DIPH_DEVICE) {
                return DIERR_INVALIDPARAM;
            }
            reinterpret_cast<DIPROPDWORD*>(header)->dwData = bufferSize_;
            return DI_OK;
        }
        return DIERR_UNSUPPORTED;
    }

    HRESULT GetCapabilities(DIDEVCAPS* caps) override {
        if (!ClearSized(caps)) {
            return DIERR_INVALIDPARAM;
        }
        caps->dwFlags = DIDC_ATTACHED;
        caps->dwDevType = DI8DEVTYPE_KEYBOARD | (kKeyboardSubtypeEnhanced << 8);
        // Counts distinct DIK codes, not scan codes: the two mute keys make one button.
        caps->dwButtons = static_cast<DWORD>(objects_.size());
        return DI_OK;
    }

    HRESULT GetDeviceInfo(DIDEVICEINSTANCEA* instance) override {
        if (!ClearSized(instance)) {
            return DIERR_INVALIDPARAM;
        }
        instance->guidInstance = GUID_SysKeyboard;
        instance->guidProduct = GUID_SysKeyboard;
        instance->dwDevType = DI8DEVTYPE_KEYBOARD | (kKeyboardSubtypeEnhanced << 8);
        CopyName("Keyboard", instance->tszInstanceName, sizeof(instance->tszInstanceName));
        CopyName("Keyboard", instance->tszProductName, sizeof(instance->tszProductName));
        return DI_OK;
    }

    HRESULT Poll() override {
        const HRESULT readable = CheckReadable();
        // There is nothing to fetch, since GetDeviceState reads the keys itself; a device that
        // can't be read still reports its error.
        return readable == DI_OK ? DI_NOEFFECT : readable;
    }

    HRESULT GetDeviceState(DWORD size, LPVOID data) override {
        const HRESULT readable = BeginStateRead(size, data);
        if (readable != DI_OK) {
            return readable;
        }
        // Collecting by DIK code first lets scan codes that share one act as a single key, down
        // while either is held. The 256 entries cover every value of a byte, so the index needs no
        // check.
        std::array<bool, 256> down{};
        for (int scancode = 1; scancode < SDL_NUM_SCANCODES; ++scancode) {
            const std::uint8_t dik = DikOfScancode(scancode);
            if (dik != 0 && IsScancodeDown(scancode)) {
                down[dik] = true;
            }
        }
        auto* bytes = static_cast<BYTE*>(data);
        ClearState(bytes);
        for (const Object& object : objects_) {
            // A negative offset means that the object has no place in the caller's data, so there
            // is no byte to write.
            if (object.offset >= 0 && down[static_cast<std::size_t>(object.source)]) {
                bytes[object.offset] = 0x80;
            }
        }
        return DI_OK;
    }

    HRESULT GetDeviceData(DWORD objectDataSize, DIDEVICEOBJECTDATA* data, DWORD* count,
                          DWORD flags) override {
        if (count == nullptr || objectDataSize != sizeof(DIDEVICEOBJECTDATA) || !FormatSet()) {
            return DIERR_INVALIDPARAM;
        }
        if (bufferSize_ == 0) {
            return DIERR_NOTBUFFERED;
        }
        const HRESULT readable = CheckReadable();
        if (readable != DI_OK) {
            *count = 0;
            return readable;
        }
        // With five events queued and room for three, the three oldest are copied, the count
        // becomes 3 and two remain. A null data pointer skips the copy, but the events are still
        // removed unless DIGDD_PEEK is given.
        const std::size_t taken = std::min<std::size_t>(*count, events_.size());
        if (data != nullptr) {
            std::copy_n(events_.begin(), taken, data);
        }
        if ((flags & DIGDD_PEEK) == 0) {
            events_.erase(events_.begin(), events_.begin() + static_cast<long>(taken));
        }
        *count = static_cast<DWORD>(taken);
        const bool overflowed = overflowed_;
        overflowed_ = false;
        return overflowed ? DI_BUFFEROVERFLOW : DI_OK;
    }

protected:
    void OnAcquired() override {
        // Each acquisition starts with an empty queue, so key presses from an earlier one don't
        // turn up in it.
        events_.clear();
        overflowed_ = false;
    }

private:
    void OnKey(const KeyTransition& key) {
        if (!Acquired() || bufferSize_ == 0) {
            return;
        }
        if (CheckReadable() != DI_OK) {
            return;
        }
        for (const Object& object : objects_) {
            if (object.source != key.dik || object.offset < 0) {
                continue;
            }
            // A full queue keeps its oldest events and loses the new one. The test comes before
            // NextInputSequence, so a lost event uses up no sequence number.
            if (events_.size() >= bufferSize_) {
                overflowed_ = true;
                return;
            }
            DIDEVICEOBJECTDATA event{};
            event.dwOfs = static_cast<DWORD>(object.offset);
            event.dwData = key.pressed ? 0x80 : 0;
            event.dwTimeStamp = key.time;
            event.dwSequence = NextInputSequence();
            events_.push_back(event);
            // KnownDikCodes holds no duplicates, so no further object can match this key.
            return;
        }
    }

    // Zero means unbuffered: OnKey then queues nothing and GetDeviceData answers
    // DIERR_NOTBUFFERED.
    DWORD bufferSize_ = 0;
    std::deque<DIDEVICEOBJECTDATA> events_;
    bool overflowed_ = false;
    int keyListener_ = 0;
    int focusListener_ = 0;
};

} // namespace

IDirectInputDevice8A* CreateKeyboardDevice() {
    return new Keyboard();
}

} // namespace dinput_internal
