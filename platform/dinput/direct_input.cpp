// The DirectInput object: initialisation, device enumeration and creation, and the COM
// creation that makes it.

#include <cstring>

#include <SDL.h>

#include "device.h"
#include "input_tracking.h"
#include "keyboard.h"
#include "test_failures.h"

namespace dinput_internal {
namespace {

using dinput_testing::Call;

// The object goes through a fixed sequence: the factory creates it with one reference, Initialize
// must succeed before EnumDevices or CreateDevice will work, and Release destroys it. EnumDevices
// gives out instance GUIDs, and CreateDevice turns such a GUID back into an SDL device index at
// the moment of the call. No index is kept here, because SDL renumbers its indices when
// controllers come and go.
class DirectInput final : public IDirectInput8A {
public:
    DirectInput() = default;

    // The version is checked before initialized_, so a repeated call with a wrong version still
    // fails. A repeated call with the right version returns DI_OK without touching SDL.
    HRESULT Initialize(HINSTANCE /*instance*/, DWORD version) override {
        if (ShouldFail(Call::Initialize, dinput_testing::kAnyDevice)) {
            return DIERR_NOTINITIALIZED;
        }
        if (version < DIRECTINPUT_VERSION) {
            return DIERR_BETADIRECTINPUTVERSION;
        }
        if (version > DIRECTINPUT_VERSION) {
            return DIERR_OLDDIRECTINPUTVERSION;
        }
        if (initialized_) {
            return DI_OK;
        }
        // SDL drops joystick input while none of its windows has the keyboard focus; the
        // cooperative levels decide that here instead.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // SDL counts the users of a subsystem. This call therefore happens at most once per
        // object, and the destructor gives it back once, guarded by initialized_.
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
            return DIERR_NOTINITIALIZED;
        }
        initialized_ = true;
        return DI_OK;
    }

    // The output is cleared once the arguments are accepted, so every later failure leaves the
    // caller with a null device.
    HRESULT CreateDevice(REFGUID guid, IDirectInputDevice8A** device, LPUNKNOWN outer) override {
        if (device == nullptr || outer != nullptr) {
            return DIERR_INVALIDPARAM;
        }
        *device = nullptr;
        if (!initialized_) {
            return DIERR_NOTINITIALIZED;
        }
        if (guid == GUID_SysKeyboard) {
            if (ShouldFail(Call::CreateDevice, dinput_testing::kKeyboard)) {
                return DIERR_DEVICENOTREG;
            }
            *device = CreateKeyboardDevice();
            return DI_OK;
        }
        int instanceId = 0;
        if (!JoystickInstanceIdOf(guid, &instanceId)) {
            return DIERR_DEVICENOTREG;
        }
        // The GUID holds SDL's instance id, which stays with a controller while it is connected,
        // but opening needs the current index. If the controller at index 0 is unplugged and the
        // one with instance id 1 moves from index 1 to 0, this loop still finds it. An id that is
        // no longer listed ends in DIERR_DEVICENOTREG.
        const int count = SDL_NumJoysticks();
        for (int index = 0; index < count; ++index) {
            if (SDL_JoystickGetDeviceInstanceID(index) != instanceId) {
                continue;
            }
            if (ShouldFail(Call::CreateDevice, index)) {
                return DIERR_DEVICENOTREG;
            }
            *device = CreateJoystickDevice(index);
            // CreateJoystickDevice returns null when SDL cannot open the controller, for example
            // because it has just been unplugged.
            return *device != nullptr ? DI_OK : DIERR_DEVICENOTREG;
        }
        return DIERR_DEVICENOTREG;
    }

    // The keyboard is reported first, then the controllers in SDL index order. A callback that
    // returns DIENUM_STOP ends the listing, which still counts as success. A class that matches
    // neither group gives DI_OK without any callback.
    HRESULT EnumDevices(DWORD deviceClass, LPDIENUMDEVICESCALLBACKA callback, LPVOID context,
                        DWORD /*flags*/) override {
        if (callback == nullptr) {
            return DIERR_INVALIDPARAM;
        }
        if (!initialized_) {
            return DIERR_NOTINITIALIZED;
        }
        if (ShouldFail(Call::EnumDevices, dinput_testing::kAnyDevice)) {
            return DIERR_GENERIC;
        }
        // Every device listed is attached, so DIEDFL_ATTACHEDONLY changes nothing.
        if (deviceClass == DI8DEVCLASS_ALL || deviceClass == DI8DEVCLASS_KEYBOARD) {
            // The structure lives on the stack, so the callback must copy what it wants to keep.
            DIDEVICEINSTANCEA keyboard{};
            keyboard.dwSize = sizeof(keyboard);
            keyboard.guidInstance = GUID_SysKeyboard;
            keyboard.guidProduct = GUID_SysKeyboard;
            keyboard.dwDevType = DI8DEVTYPE_KEYBOARD;
            CopyName("Keyboard", keyboard.tszInstanceName, sizeof(keyboard.tszInstanceName));
            CopyName("Keyboard", keyboard.tszProductName, sizeof(keyboard.tszProductName));
            if (callback(&keyboard, context) == DIENUM_STOP) {
                return DI_OK;
            }
        }
        if (deviceClass == DI8DEVCLASS_ALL || deviceClass == DI8DEVCLASS_GAMECTRL) {
            const int count = SDL_NumJoysticks();
            for (int index = 0; index < count; ++index) {
                DIDEVICEINSTANCEA joystick{};
                joystick.dwSize = sizeof(joystick);
                // The instance GUID names this one connected controller and is what CreateDevice
                // accepts. The product GUID below is SDL's own joystick GUID, which two
                // controllers of the same model can share.
                joystick.guidInstance =
                    JoystickInstanceGuid(SDL_JoystickGetDeviceInstanceID(index));
                const SDL_JoystickGUID product = SDL_JoystickGetDeviceGUID(index);
                std::memcpy(&joystick.guidProduct, product.data, sizeof(GUID));
                joystick.dwDevType = DI8DEVTYPE_JOYSTICK;
                const char* name = SDL_JoystickNameForIndex(index);
                CopyName(name != nullptr ? name : "Joystick", joystick.tszInstanceName,
                         sizeof(joystick.tszInstanceName));
                CopyName(name != nullptr ? name : "Joystick", joystick.tszProductName,
                         sizeof(joystick.tszProductName));
                if (callback(&joystick, context) == DIENUM_STOP) {
                    return DI_OK;
                }
            }
        }
        return DI_OK;
    }

    // The count starts at 1 for the caller of the factory. The destructor is private, so the
    // object can end only through this method.
    ULONG Release() override {
        if (--references_ > 0) {
            return references_;
        }
        delete this;
        return 0;
    }

private:
    // Controllers created here may outlive this object: CreateJoystickDevice takes its own
    // reference on the SDL subsystem, so this call does not shut it down under them.
    ~DirectInput() override {
        if (initialized_) {
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        }
    }

    ULONG references_ = 1;
    bool initialized_ = false;
};

// The factory behind CoCreateInstance(CLSID_DirectInput8, ...).
HRESULT CreateDirectInput(REFIID interfaceId, LPVOID* object) {
    if (ShouldFail(Call::CoCreateInstance, dinput_testing::kAnyDevice)) {
        return REGDB_E_CLASSNOTREG;
    }
    if (interfaceId != IID_IDirectInput8A) {
        return DIERR_NOINTERFACE;
    }
    // The event hook goes in before the caller gets the object, so key and mouse events are
    // tracked before any device can be created through it. Further objects reuse the same hook.
    EnsureInputTracking();
    *object = static_cast<IDirectInput8A*>(new DirectInput());
    return DI_OK;
}

// The comma expression runs the registration while static variables are initialised and then
// yields true. The constant exists only to make that call happen.
const bool kClassRegistered = (RegisterBuiltInClass(CLSID_DirectInput8, CreateDirectInput), true);

} // namespace
} // namespace dinput_internal

// Referenced by the link options of platform_dinput, so that every program that links the
// layer keeps the registration above.
extern "C" const bool velkan_dinput_class_registered = dinput_internal::kClassRegistered;
