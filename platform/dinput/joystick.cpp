// Game controllers on SDL joysticks: axes in DirectInput's ranges, hats as POVs in
// hundredths of degrees, buttons as 0x80 / 0.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <SDL.h>

#include "device.h"
#include "keyboard.h"
#include "test_failures.h"

namespace dinput_internal {
namespace {

constexpr DWORD kJoystickSubtypeStandard = 2;
// Also the size of kAxisKinds. Raising it without adding rows there would leave null kind and name
// pointers, which the Joystick constructor would read.
constexpr int kMaxAxes = 8;
constexpr int kMaxButtons = 128;
// The last four bytes of Data4 are overwritten with the SDL instance id; the remaining bytes mark
// a GUID as one of this layer's controllers.
constexpr GUID kJoystickInstanceBase = dinput_internal::MakeGuid(0x80);

struct AxisKind {
    const GUID* kind;
    const char* name;
};
// Indexed by SDL axis number. The two sliders share a kind and a name, so only their instance
// numbers, 6 and 7, tell them apart.
constexpr std::array<AxisKind, kMaxAxes> kAxisKinds = {{
    {&GUID_XAxis, "X Axis"},
    {&GUID_YAxis, "Y Axis"},
    {&GUID_ZAxis, "Z Axis"},
    {&GUID_RxAxis, "X Rotation"},
    {&GUID_RyAxis, "Y Rotation"},
    {&GUID_RzAxis, "Z Rotation"},
    {&GUID_Slider, "Slider"},
    {&GUID_Slider, "Slider"},
}};

// SDL's hat bits -> hundredths of degrees clockwise from up.
DWORD PovOfHat(Uint8 hat) {
    switch (hat) {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    // Reached by a centred hat and by bit combinations that name no direction. Centred needs a
    // value of its own because 0 already means up.
    default:
        return 0xFFFFFFFF;
    }
}

// SDL's -32768..32767 spread over [minimum, maximum]; 0..65535 gives SDL's value + 32768.
LONG ScaleAxis(Sint16 value, LONG minimum, LONG maximum) {
    // The product can reach 65535 times the span, so the arithmetic is done in 64 bits. For the
    // range -1000..1000 the span is 2000: value 0 gives -1000 + 32768 * 2000 / 65535 = -1000 +
    // 1000 = 0, and 32767 gives exactly 1000. The division drops the fraction, which rounds
    // towards the minimum.
    const std::int64_t span = static_cast<std::int64_t>(maximum) - minimum;
    return static_cast<LONG>(minimum + (static_cast<std::int64_t>(value) + 32768) * span / 65535);
}

// One opened controller. The constructor lists its inputs in objects_, the base class matches them
// to the caller's data format, and GetDeviceState then writes each matched input at its offset.
// The object owns the SDL handle and one reference on SDL's joystick subsystem, both taken in
// CreateJoystickDevice.
class Joystick final : public Device {
public:
    Joystick(SDL_Joystick* joystick, int deviceIndex) : Device(deviceIndex), joystick_(joystick) {
        // Inputs beyond the limits are left out: a controller with ten axes shows its first eight.
        // The instance number of each object equals its SDL index, which is also kept as the
        // source to read from.
        const int axes = std::min(SDL_JoystickNumAxes(joystick), kMaxAxes);
        for (int i = 0; i < axes; ++i) {
            Object axis{*kAxisKinds[static_cast<std::size_t>(i)].kind,
                        DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(static_cast<DWORD>(i)),
                        kAxisKinds[static_cast<std::size_t>(i)].name, i};
            // A test may set an empty range here, which SetProperty would refuse. GetDeviceState
            // checks for that before it scales.
            ReportedAxisRange(deviceIndex, i, &axis.minimum, &axis.maximum);
            objects_.push_back(axis);
        }
        const int hats = SDL_JoystickNumHats(joystick);
        for (int i = 0; i < hats; ++i) {
            char name[32];
            std::snprintf(name, sizeof(name), "Hat Switch %d", i);
            objects_.push_back(
                Object{GUID_POV, DIDFT_POV | DIDFT_MAKEINSTANCE(static_cast<DWORD>(i)), name, i});
        }
        const int buttons = std::min(SDL_JoystickNumButtons(joystick), kMaxButtons);
        for (int i = 0; i < buttons; ++i) {
            char name[32];
            std::snprintf(name, sizeof(name), "Button %d", i);
            objects_.push_back(Object{
                GUID_Button, DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(static_cast<DWORD>(i)), name, i});
        }
        // These are the counts after the limits, so GetCapabilities agrees with the objects
        // listed.
        axes_ = static_cast<DWORD>(axes);
        hats_ = static_cast<DWORD>(hats);
        buttons_ = static_cast<DWORD>(buttons);
    }

    // The order matters: giving up the last subsystem reference shuts SDL's joystick code down,
    // and the handle has to be closed before that.
    ~Joystick() override {
        SDL_JoystickClose(joystick_);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    // Ranges can change only while the device is not acquired. The arguments are checked first, so
    // a bad range reports DIERR_INVALIDPARAM even on an acquired device.
    HRESULT SetProperty(REFGUID property, const DIPROPHEADER* header) override {
        if (ShouldFail(dinput_testing::Call::SetProperty, TestIndex())) {
            return DIERR_INVALIDPARAM;
        }
        if (property != DIPROP_RANGE) {
            return DIERR_UNSUPPORTED;
        }
        if (!HeaderFits<DIPROPRANGE>(header)) {
            return DIERR_INVALIDPARAM;
        }
        // DIPROPRANGE begins with its header, and HeaderFits has just confirmed the size of the
        // whole structure, so the cast reaches valid fields.
        const auto* range = reinterpret_cast<const DIPROPRANGE*>(header);
        // Equal ends are refused too, so a range set here has a positive span.
        if (range->lMin >= range->lMax) {
            return DIERR_INVALIDPARAM;
        }
        if (Acquired()) {
            return DIERR_ACQUIRED;
        }
        // The whole-device form gives every axis the same range and succeeds even when the
        // controller has no axes.
        if (header->dwHow == DIPH_DEVICE) {
            for (Object& object : objects_) {
                if ((object.type & DIDFT_AXIS) != 0) {
                    object.minimum = range->lMin;
                    object.maximum = range->lMax;
                }
            }
            return DI_OK;
        }
        Object* axis = FindObject(header->dwHow, header->dwObj);
        if (axis == nullptr) {
            return DIERR_NOTFOUND;
        }
        if ((axis->type & DIDFT_AXIS) == 0) {
            return DIERR_UNSUPPORTED;
        }
        axis->minimum = range->lMin;
        axis->maximum = range->lMax;
        return DI_OK;
    }

    // Each axis has its own range and the structure holds only one pair, so the whole-device form
    // is refused here although SetProperty accepts it. Reading is allowed while the device is
    // acquired.
    HRESULT GetProperty(REFGUID property, DIPROPHEADER* header) override {
        if (ShouldFail(dinput_testing::Call::GetProperty, TestIndex())) {
            return DIERR_GENERIC;
        }
        if (property != DIPROP_RANGE) {
            return DIERR_UNSUPPORTED;
        }
        if (!HeaderFits<DIPROPRANGE>(header) || header->dwHow == DIPH_DEVICE) {
            return DIERR_INVALIDPARAM;
        }
        const Object* axis = FindObject(header->dwHow, header->dwObj);
        if (axis == nullptr) {
            return DIERR_NOTFOUND;
        }
        if ((axis->type & DIDFT_AXIS) == 0) {
            return DIERR_UNSUPPORTED;
        }
        auto* range = reinterpret_cast<DIPROPRANGE*>(header);
        range->lMin = axis->minimum;
        range->lMax = axis->maximum;
        return DI_OK;
    }

    // Fields not set here stay 0, because ClearSized has wiped everything but the size.
    HRESULT GetCapabilities(DIDEVCAPS* caps) override {
        if (!ClearSized(caps)) {
            return DIERR_INVALIDPARAM;
        }
        caps->dwFlags = (Attached() ? DIDC_ATTACHED : 0) | DIDC_POLLEDDATAFORMAT;
        caps->dwDevType = DeviceType();
        caps->dwAxes = axes_;
        caps->dwButtons = buttons_;
        caps->dwPOVs = hats_;
        return DI_OK;
    }

    HRESULT GetDeviceInfo(DIDEVICEINSTANCEA* instance) override {
        if (!ClearSized(instance)) {
            return DIERR_INVALIDPARAM;
        }
        // The same GUID that EnumDevices reports for this controller, so a caller can store it and
        // pass it to CreateDevice while the controller stays connected.
        instance->guidInstance = JoystickInstanceGuid(SDL_JoystickInstanceID(joystick_));
        const SDL_JoystickGUID product = SDL_JoystickGetGUID(joystick_);
        // The copy below reads sizeof(GUID) bytes from SDL's array, so the build stops if the two
        // sizes ever differ.
        static_assert(sizeof(product.data) == sizeof(GUID));
        std::memcpy(&instance->guidProduct, product.data, sizeof(GUID));
        instance->dwDevType = DeviceType();
        const char* name = SDL_JoystickName(joystick_);
        CopyName(name != nullptr ? name : "Joystick", instance->tszInstanceName,
                 sizeof(instance->tszInstanceName));
        CopyName(name != nullptr ? name : "Joystick", instance->tszProductName,
                 sizeof(instance->tszProductName));
        return DI_OK;
    }

    // Refreshes SDL's view of the open joysticks. GetDeviceState does no update itself: it returns
    // the values of the last update, made here or by SDL's event handling.
    HRESULT Poll() override {
        const HRESULT readable = CheckReadable();
        if (readable != DI_OK) {
            return readable;
        }
        SDL_JoystickUpdate();
        return DI_OK;
    }

    HRESULT GetDeviceState(DWORD size, LPVOID data) override {
        const HRESULT readable = BeginStateRead(size, data);
        if (readable != DI_OK) {
            return readable;
        }
        auto* bytes = static_cast<BYTE*>(data);
        // Clears the whole block first, so the parts of the caller's structure that no input of
        // this controller fills hold defined values.
        ClearState(bytes);
        for (const Object& object : objects_) {
            // The data format has no place for this input, so there is nowhere to write it.
            if (object.offset < 0) {
                continue;
            }
            BYTE* at = bytes + object.offset;
            if ((object.type & DIDFT_AXIS) != 0) {
                // An empty or reversed range reads as its minimum: 500..500 gives 500 wherever the
                // stick is.
                const LONG value = object.minimum >= object.maximum
                                       ? object.minimum
                                       : ScaleAxis(SDL_JoystickGetAxis(joystick_, object.source),
                                                   object.minimum, object.maximum);
                // The offset comes from the caller's data format and need not be aligned for a
                // LONG, hence the byte copy.
                std::memcpy(at, &value, sizeof(value));
            } else if ((object.type & DIDFT_POV) != 0) {
                const DWORD pov = PovOfHat(SDL_JoystickGetHat(joystick_, object.source));
                std::memcpy(at, &pov, sizeof(pov));
            } else {
                *at = SDL_JoystickGetButton(joystick_, object.source) != 0 ? 0x80 : 0;
            }
        }
        return DI_OK;
    }

    // Controllers keep no event buffer. A well-formed call gets a count of 0 and
    // DIERR_NOTBUFFERED, so callers have to use GetDeviceState.
    HRESULT GetDeviceData(DWORD objectDataSize, DIDEVICEOBJECTDATA* /*data*/, DWORD* count,
                          DWORD /*flags*/) override {
        if (count == nullptr || objectDataSize != sizeof(DIDEVICEOBJECTDATA)) {
            return DIERR_INVALIDPARAM;
        }
        *count = 0;
        return DIERR_NOTBUFFERED;
    }

protected:
    bool Attached() const override { return SDL_JoystickGetAttached(joystick_) == SDL_TRUE; }
    // Every axis is created as DIDFT_ABSAXIS and read as a position, never as a movement since the
    // last read.
    bool AcceptsRelativeAxes() const override { return false; }

private:
    // The type sits in the low byte and the subtype in the next one: 2 << 8 adds 0x0200.
    static DWORD DeviceType() { return DI8DEVTYPE_JOYSTICK | (kJoystickSubtypeStandard << 8); }

    SDL_Joystick* joystick_;
    DWORD axes_ = 0;
    DWORD hats_ = 0;
    DWORD buttons_ = 0;
};

} // namespace

// Writes the id with its lowest byte first, so id 3 becomes 03 00 00 00 and id 0x0102 becomes 02
// 01 00 00. JoystickInstanceIdOf must read the bytes in the same order.
GUID JoystickInstanceGuid(int instanceId) {
    GUID guid = kJoystickInstanceBase;
    const auto id = static_cast<std::uint32_t>(instanceId);
    for (int i = 0; i < 4; ++i) {
        guid.Data4[4 + i] = static_cast<BYTE>(id >> (8 * i));
    }
    return guid;
}

// Collects the id bytes and puts the base's bytes in their place, so that one comparison covers
// the rest of the GUID. True means only that the GUID has the right form; CreateDevice still has
// to find a connected controller with that id. On false, instanceId is left unwritten.
bool JoystickInstanceIdOf(const GUID& guid, int* instanceId) {
    GUID base = guid;
    std::uint32_t id = 0;
    for (int i = 0; i < 4; ++i) {
        id |= static_cast<std::uint32_t>(guid.Data4[4 + i]) << (8 * i);
        base.Data4[4 + i] = kJoystickInstanceBase.Data4[4 + i];
    }
    if (base != kJoystickInstanceBase) {
        return false;
    }
    *instanceId = static_cast<int>(id);
    return true;
}

// Each device takes its own subsystem reference, so it keeps working after the DirectInput object
// is released. If opening fails, the reference is returned here; otherwise the Joystick destructor
// returns it along with the handle. The index is used for opening and as the test index; later
// reads go through the handle.
IDirectInputDevice8A* CreateJoystickDevice(int deviceIndex) {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        return nullptr;
    }
    SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
    if (joystick == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        return nullptr;
    }
    return new Joystick(joystick, deviceIndex);
}

} // namespace dinput_internal
