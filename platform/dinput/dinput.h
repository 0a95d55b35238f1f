// DirectInput 8 and the winmm / user32 input calls the engine makes, implemented on SDL2.
//
// The system keyboard reads SDL's keyboard through a scan-code -> DIK table; game
// controllers are SDL joysticks. Only what the engine calls is declared. The interfaces are
// plain C++ classes with COM's shape: created with a reference count of 1, gone at the last
// Release. Main thread only.
#pragma once

#include <cstdint>

#include "win32/win32.h"

// ---------------------------------------------------------------------------------------
// GUIDs (the type is win32's). The values are this layer's own; only their identity matters.

namespace dinput_internal {
inline constexpr GUID MakeGuid(DWORD kind) {
    return GUID{
        0x564C4B00u + kind, 0x4D49, 0x5245, {0x4C, 0x44, 0x49, 0x4E, 0x50, 0x55, 0x54, 0x38}};
}
} // namespace dinput_internal

inline constexpr GUID CLSID_DirectInput8 = dinput_internal::MakeGuid(0x01);
inline constexpr GUID IID_IDirectInput8A = dinput_internal::MakeGuid(0x02);
inline constexpr GUID IID_IDirectInputDevice8A = dinput_internal::MakeGuid(0x03);
inline constexpr GUID GUID_SysKeyboard = dinput_internal::MakeGuid(0x10);
inline constexpr GUID GUID_SysMouse = dinput_internal::MakeGuid(0x11); // not supported
// Object kinds.
inline constexpr GUID GUID_XAxis = dinput_internal::MakeGuid(0x20);
inline constexpr GUID GUID_YAxis = dinput_internal::MakeGuid(0x21);
inline constexpr GUID GUID_ZAxis = dinput_internal::MakeGuid(0x22);
inline constexpr GUID GUID_RxAxis = dinput_internal::MakeGuid(0x23);
inline constexpr GUID GUID_RyAxis = dinput_internal::MakeGuid(0x24);
inline constexpr GUID GUID_RzAxis = dinput_internal::MakeGuid(0x25);
inline constexpr GUID GUID_Slider = dinput_internal::MakeGuid(0x26);
inline constexpr GUID GUID_Button = dinput_internal::MakeGuid(0x27);
inline constexpr GUID GUID_Key = dinput_internal::MakeGuid(0x28);
inline constexpr GUID GUID_POV = dinput_internal::MakeGuid(0x29);
inline constexpr GUID GUID_Unknown = dinput_internal::MakeGuid(0x2A);
// Properties (passed as REFGUID, as DirectInput's MAKEDIPROP values are).
inline constexpr GUID DIPROP_BUFFERSIZE = dinput_internal::MakeGuid(0x40);
inline constexpr GUID DIPROP_RANGE = dinput_internal::MakeGuid(0x41);

// ---------------------------------------------------------------------------------------
// Results.

// FAILED and SUCCEEDED (win32.h) test these.
namespace dinput_internal {
inline constexpr HRESULT MakeHresult(std::uint32_t value) {
    return static_cast<HRESULT>(value);
}
} // namespace dinput_internal
inline constexpr HRESULT DI_OK = 0;
inline constexpr HRESULT DI_NOEFFECT = 1;       // S_FALSE: already so, nothing done
inline constexpr HRESULT DI_BUFFEROVERFLOW = 1; // S_FALSE: events were lost
inline constexpr HRESULT DI_PROPNOEFFECT = 1;
inline constexpr HRESULT DIERR_GENERIC = dinput_internal::MakeHresult(0x80004005u);
inline constexpr HRESULT DIERR_UNSUPPORTED = dinput_internal::MakeHresult(0x80004001u);
inline constexpr HRESULT DIERR_NOINTERFACE = dinput_internal::MakeHresult(0x80004002u);
inline constexpr HRESULT DIERR_INVALIDPARAM = dinput_internal::MakeHresult(0x80070057u);
inline constexpr HRESULT DIERR_OUTOFMEMORY = dinput_internal::MakeHresult(0x8007000Eu);
inline constexpr HRESULT DIERR_NOTACQUIRED = dinput_internal::MakeHresult(0x8007000Cu);
inline constexpr HRESULT DIERR_INPUTLOST = dinput_internal::MakeHresult(0x8007001Eu);
inline constexpr HRESULT DIERR_NOTINITIALIZED = dinput_internal::MakeHresult(0x80070015u);
inline constexpr HRESULT DIERR_OTHERAPPHASPRIO = dinput_internal::MakeHresult(0x80070005u);
inline constexpr HRESULT DIERR_ACQUIRED = dinput_internal::MakeHresult(0x800700AAu);
inline constexpr HRESULT DIERR_NOTFOUND = dinput_internal::MakeHresult(0x80070002u);
inline constexpr HRESULT DIERR_DEVICENOTREG = dinput_internal::MakeHresult(0x80040154u);
inline constexpr HRESULT DIERR_NOTBUFFERED = dinput_internal::MakeHresult(0x80040207u);
inline constexpr HRESULT DIERR_UNPLUGGED = dinput_internal::MakeHresult(0x80040209u);
inline constexpr HRESULT DIERR_OLDDIRECTINPUTVERSION = dinput_internal::MakeHresult(0x8007047Eu);
inline constexpr HRESULT DIERR_BETADIRECTINPUTVERSION = dinput_internal::MakeHresult(0x80070481u);

// ---------------------------------------------------------------------------------------
// Constants.

inline constexpr DWORD DIRECTINPUT_VERSION = 0x0800; // the only version Initialize accepts

inline constexpr DWORD DI8DEVCLASS_ALL = 0;
inline constexpr DWORD DI8DEVCLASS_DEVICE = 1;
inline constexpr DWORD DI8DEVCLASS_POINTER = 2;
inline constexpr DWORD DI8DEVCLASS_KEYBOARD = 3;
inline constexpr DWORD DI8DEVCLASS_GAMECTRL = 4;
inline constexpr DWORD DI8DEVTYPE_KEYBOARD = 0x13;
inline constexpr DWORD DI8DEVTYPE_JOYSTICK = 0x14;
inline constexpr DWORD DIEDFL_ALLDEVICES = 0x0;
inline constexpr DWORD DIEDFL_ATTACHEDONLY = 0x1;
inline constexpr BOOL DIENUM_STOP = 0;
inline constexpr BOOL DIENUM_CONTINUE = 1;

inline constexpr DWORD DISCL_EXCLUSIVE = 0x01;
inline constexpr DWORD DISCL_NONEXCLUSIVE = 0x02;
inline constexpr DWORD DISCL_FOREGROUND = 0x04;
inline constexpr DWORD DISCL_BACKGROUND = 0x08;
inline constexpr DWORD DISCL_NOWINKEY = 0x10; // accepted; the layer never sees the key

// Object types (DIOBJECTDATAFORMAT::dwType, DIDEVICEOBJECTINSTANCEA::dwType).
inline constexpr DWORD DIDFT_ALL = 0x00000000;
inline constexpr DWORD DIDFT_RELAXIS = 0x00000001;
inline constexpr DWORD DIDFT_ABSAXIS = 0x00000002;
inline constexpr DWORD DIDFT_AXIS = 0x00000003;
inline constexpr DWORD DIDFT_PSHBUTTON = 0x00000004;
inline constexpr DWORD DIDFT_TGLBUTTON = 0x00000008;
inline constexpr DWORD DIDFT_BUTTON = 0x0000000C;
inline constexpr DWORD DIDFT_POV = 0x00000010;
inline constexpr DWORD DIDFT_NODATA = 0x00000080;
inline constexpr DWORD DIDFT_ANYINSTANCE = 0x00FFFF00;
inline constexpr DWORD DIDFT_INSTANCEMASK = DIDFT_ANYINSTANCE;
inline constexpr DWORD DIDFT_OPTIONAL = 0x80000000;
inline constexpr DWORD DIDFT_MAKEINSTANCE(DWORD instance) {
    return (instance & 0xFFFF) << 8;
}
inline constexpr DWORD DIDFT_GETTYPE(DWORD type) {
    return type & 0xFF;
}
inline constexpr DWORD DIDFT_GETINSTANCE(DWORD type) {
    return (type >> 8) & 0xFFFF;
}

// Aspects (DIOBJECTDATAFORMAT::dwFlags). SDL gives positions only: objects asking for
// another aspect match nothing and read 0.
inline constexpr DWORD DIDOI_ASPECTPOSITION = 0x00000100;
inline constexpr DWORD DIDOI_ASPECTVELOCITY = 0x00000200;
inline constexpr DWORD DIDOI_ASPECTACCEL = 0x00000300;
inline constexpr DWORD DIDOI_ASPECTFORCE = 0x00000400;
inline constexpr DWORD DIDOI_ASPECTMASK = 0x00000F00;

inline constexpr DWORD DIDF_ABSAXIS = 0x1;
inline constexpr DWORD DIDF_RELAXIS = 0x2; // refused: joystick axes are absolute

// Capabilities. Controllers report DIDC_ATTACHED | DIDC_POLLEDDATAFORMAT (Poll reads SDL);
// there is no force feedback.
inline constexpr DWORD DIDC_ATTACHED = 0x00000001;
inline constexpr DWORD DIDC_POLLEDDEVICE = 0x00000002;
inline constexpr DWORD DIDC_EMULATED = 0x00000004;
inline constexpr DWORD DIDC_POLLEDDATAFORMAT = 0x00000008;
inline constexpr DWORD DIDC_FORCEFEEDBACK = 0x00000100;

inline constexpr DWORD DIPH_DEVICE = 0;
inline constexpr DWORD DIPH_BYOFFSET = 1;
inline constexpr DWORD DIPH_BYID = 2;

inline constexpr DWORD DIGDD_PEEK = 0x1;

// ---------------------------------------------------------------------------------------
// Structures.

struct DIOBJECTDATAFORMAT {
    const GUID* pguid; // null: any kind
    DWORD dwOfs;
    DWORD dwType;
    DWORD dwFlags;
};

struct DIDATAFORMAT {
    DWORD dwSize;
    DWORD dwObjSize;
    DWORD dwFlags;
    DWORD dwDataSize; // a multiple of 4
    DWORD dwNumObjs;
    DIOBJECTDATAFORMAT* rgodf;
};

// The controllers' state in the engine's data format: positions, velocities,
// accelerations and forces of six axes, two sliders, four POVs and 16 buttons.
struct DIJOYSTATE {
    LONG lX; // positions, offset 0
    LONG lY;
    LONG lZ;
    LONG lRx;
    LONG lRy;
    LONG lRz;
    LONG lVX; // velocities, offset 24
    LONG lVY;
    LONG lVZ;
    LONG lVRx;
    LONG lVRy;
    LONG lVRz;
    LONG lAX; // accelerations, offset 48
    LONG lAY;
    LONG lAZ;
    LONG lARx;
    LONG lARy;
    LONG lARz;
    LONG lFX; // forces, offset 72
    LONG lFY;
    LONG lFZ;
    LONG lFRx;
    LONG lFRy;
    LONG lFRz;
    LONG rglSlider[2];   // offset 96
    DWORD rgdwPOV[4];    // offset 104: hundredths of degrees clockwise from up; 0xFFFFFFFF centred
    BYTE rgbButtons[16]; // offset 120: 0x80 pressed
};
static_assert(sizeof(DIJOYSTATE) == 136);

struct DIPROPHEADER {
    DWORD dwSize;
    DWORD dwHeaderSize;
    DWORD dwObj; // DIPH_BYID: an object's dwType; DIPH_BYOFFSET: its format offset
    DWORD dwHow;
};

struct DIPROPDWORD {
    DIPROPHEADER diph;
    DWORD dwData;
};

struct DIPROPRANGE {
    DIPROPHEADER diph;
    LONG lMin;
    LONG lMax;
};

struct DIDEVCAPS {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwDevType;
    DWORD dwAxes;
    DWORD dwButtons; // keys for the keyboard
    DWORD dwPOVs;
    DWORD dwFFSamplePeriod;
    DWORD dwFFMinTimeResolution;
    DWORD dwFirmwareRevision;
    DWORD dwHardwareRevision;
    DWORD dwFFDriverVersion;
};

struct DIDEVICEINSTANCEA {
    DWORD dwSize;
    GUID guidInstance; // what CreateDevice takes
    GUID guidProduct;  // SDL's joystick GUID
    DWORD dwDevType;
    CHAR tszInstanceName[MAX_PATH]; // CP932, cut to fit
    CHAR tszProductName[MAX_PATH];  // CP932, cut to fit
    GUID guidFFDriver;
    WORD wUsagePage;
    WORD wUsage;
};

struct DIDEVICEOBJECTINSTANCEA {
    DWORD dwSize;
    GUID guidType; // GUID_XAxis ... GUID_POV, GUID_Button, GUID_Key
    DWORD dwOfs;   // offset in the data format set, 0 before one is set
    DWORD dwType;  // kind | DIDFT_MAKEINSTANCE(instance): the DIPH_BYID identifier
    DWORD dwFlags;
    CHAR tszName[MAX_PATH];
    DWORD dwFFMaxForce;
    DWORD dwFFForceResolution;
    WORD wCollectionNumber;
    WORD wDesignatorIndex;
    WORD wUsagePage;
    WORD wUsage;
    DWORD dwDimension;
    WORD wExponent;
    WORD wReportId;
};

struct DIDEVICEOBJECTDATA {
    DWORD dwOfs;       // the key's offset in the data format (its DIK code in the engine's)
    DWORD dwData;      // 0x80 pressed, 0 released
    DWORD dwTimeStamp; // timeGetTime when the event was taken from SDL
    DWORD dwSequence;  // rises by one per event, over all devices
    UINT_PTR uAppData;
};

using LPDIENUMDEVICESCALLBACKA = BOOL (*)(const DIDEVICEINSTANCEA* instance, LPVOID context);
using LPDIENUMDEVICEOBJECTSCALLBACKA = BOOL (*)(const DIDEVICEOBJECTINSTANCEA* object,
                                                LPVOID context);

// ---------------------------------------------------------------------------------------
// Interfaces.

class IDirectInputDevice8A {
public:
    // Objects of the format are matched to the device's objects by kind, type and instance
    // (DIDFT_ANYINSTANCE takes the next one free). An unmatched optional object reads 0, or
    // 0xFFFFFFFF (centred) for a POV. DIERR_ACQUIRED while acquired.
    virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
    // Foreground devices are usable only while the application has the input focus: then
    // Acquire fails with DIERR_OTHERAPPHASPRIO, and an acquired device is lost (the next
    // read gives DIERR_INPUTLOST, later ones DIERR_NOTACQUIRED).
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    // DIPROP_BUFFERSIZE (device, keyboard only: controllers have no event buffer) and
    // DIPROP_RANGE (device or one axis; minimum below maximum). DIERR_ACQUIRED while acquired.
    virtual HRESULT SetProperty(REFGUID property, const DIPROPHEADER* header) = 0;
    virtual HRESULT GetProperty(REFGUID property, DIPROPHEADER* header) = 0;
    virtual HRESULT GetCapabilities(DIDEVCAPS* caps) = 0;
    virtual HRESULT GetDeviceInfo(DIDEVICEINSTANCEA* instance) = 0;
    // Controllers: axes X, Y, Z, Rx, Ry, Rz, then two sliders (SDL axes 0-7), POVs, buttons.
    // The keyboard: one button object per DIK code the table knows (instance = DIK code).
    virtual HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context,
                                DWORD flags) = 0;
    // DI_NOEFFECT when already acquired; DIERR_UNPLUGGED for a detached controller.
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    virtual HRESULT Poll() = 0; // reads SDL's joysticks now
    // Axes are SDL's value + 32768 in the default range 0..65535, scaled into a set range.
    // Keys and buttons are 0x80 down, 0 up.
    virtual HRESULT GetDeviceState(DWORD size, LPVOID data) = 0;
    // Key presses and releases taken from the pumped SDL events while acquired (no repeats),
    // oldest first. A full buffer drops newer events and reports DI_BUFFEROVERFLOW. A null
    // `data` discards *count events (INFINITE: all); DIGDD_PEEK keeps them.
    virtual HRESULT GetDeviceData(DWORD objectDataSize, DIDEVICEOBJECTDATA* data, DWORD* count,
                                  DWORD flags) = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IDirectInputDevice8A() = default;
};

class IDirectInput8A {
public:
    // Starts SDL's joystick subsystem. Only DIRECTINPUT_VERSION is accepted.
    virtual HRESULT Initialize(HINSTANCE instance, DWORD version) = 0;
    // GUID_SysKeyboard, or a controller's guidInstance from EnumDevices.
    virtual HRESULT CreateDevice(REFGUID guid, IDirectInputDevice8A** device, LPUNKNOWN outer) = 0;
    // DI8DEVCLASS_GAMECTRL: the SDL joysticks in SDL's order; DI8DEVCLASS_KEYBOARD: the
    // system keyboard; DI8DEVCLASS_ALL: both. A callback returning DIENUM_STOP ends it.
    virtual HRESULT EnumDevices(DWORD deviceClass, LPDIENUMDEVICESCALLBACKA callback,
                                LPVOID context, DWORD flags) = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IDirectInput8A() = default;
};

// CoCreateInstance (win32) makes CLSID_DirectInput8 with IID_IDirectInput8A only
// (DIERR_NOINTERFACE for another interface). The object must still be initialised.

// ---------------------------------------------------------------------------------------
// winmm and user32 input.

UINT joyGetNumDevs(); // 16 joystick slots, whatever is attached

// The key, button and cursor states below come from SDL's state and from the pumped SDL
// events; events are seen from the first call of CoCreateInstance, GetKeyState or
// GetCursorPos on.
// The high bit (0xFF80 as a SHORT) while the mouse button or key is down; the low bit is
// the toggle state of Caps Lock, Num Lock and Scroll Lock.
SHORT GetKeyState(int virtualKey);
// The cursor in screen coordinates: the main window's client origin on the screen plus the
// cursor's logical client position (640 x 480 when the picture is scaled to full screen).
BOOL GetCursorPos(POINT* point);
BOOL ScreenToClient(HWND window, POINT* point); // FALSE for a window without an SDL window

// ---------------------------------------------------------------------------------------
// DirectInput key codes (DIK).

inline constexpr BYTE DIK_ESCAPE = 0x01;
inline constexpr BYTE DIK_1 = 0x02;
inline constexpr BYTE DIK_2 = 0x03;
inline constexpr BYTE DIK_3 = 0x04;
inline constexpr BYTE DIK_4 = 0x05;
inline constexpr BYTE DIK_5 = 0x06;
inline constexpr BYTE DIK_6 = 0x07;
inline constexpr BYTE DIK_7 = 0x08;
inline constexpr BYTE DIK_8 = 0x09;
inline constexpr BYTE DIK_9 = 0x0A;
inline constexpr BYTE DIK_0 = 0x0B;
inline constexpr BYTE DIK_MINUS = 0x0C;
inline constexpr BYTE DIK_EQUALS = 0x0D;
inline constexpr BYTE DIK_BACK = 0x0E;
inline constexpr BYTE DIK_TAB = 0x0F;
inline constexpr BYTE DIK_Q = 0x10;
inline constexpr BYTE DIK_W = 0x11;
inline constexpr BYTE DIK_E = 0x12;
inline constexpr BYTE DIK_R = 0x13;
inline constexpr BYTE DIK_T = 0x14;
inline constexpr BYTE DIK_Y = 0x15;
inline constexpr BYTE DIK_U = 0x16;
inline constexpr BYTE DIK_I = 0x17;
inline constexpr BYTE DIK_O = 0x18;
inline constexpr BYTE DIK_P = 0x19;
inline constexpr BYTE DIK_LBRACKET = 0x1A;
inline constexpr BYTE DIK_RBRACKET = 0x1B;
inline constexpr BYTE DIK_RETURN = 0x1C;
inline constexpr BYTE DIK_LCONTROL = 0x1D;
inline constexpr BYTE DIK_A = 0x1E;
inline constexpr BYTE DIK_S = 0x1F;
inline constexpr BYTE DIK_D = 0x20;
inline constexpr BYTE DIK_F = 0x21;
inline constexpr BYTE DIK_G = 0x22;
inline constexpr BYTE DIK_H = 0x23;
inline constexpr BYTE DIK_J = 0x24;
inline constexpr BYTE DIK_K = 0x25;
inline constexpr BYTE DIK_L = 0x26;
inline constexpr BYTE DIK_SEMICOLON = 0x27;
inline constexpr BYTE DIK_APOSTROPHE = 0x28;
inline constexpr BYTE DIK_GRAVE = 0x29;
inline constexpr BYTE DIK_LSHIFT = 0x2A;
inline constexpr BYTE DIK_BACKSLASH = 0x2B;
inline constexpr BYTE DIK_Z = 0x2C;
inline constexpr BYTE DIK_X = 0x2D;
inline constexpr BYTE DIK_C = 0x2E;
inline constexpr BYTE DIK_V = 0x2F;
inline constexpr BYTE DIK_B = 0x30;
inline constexpr BYTE DIK_N = 0x31;
inline constexpr BYTE DIK_M = 0x32;
inline constexpr BYTE DIK_COMMA = 0x33;
inline constexpr BYTE DIK_PERIOD = 0x34;
inline constexpr BYTE DIK_SLASH = 0x35;
inline constexpr BYTE DIK_RSHIFT = 0x36;
inline constexpr BYTE DIK_MULTIPLY = 0x37;
inline constexpr BYTE DIK_LMENU = 0x38;
inline constexpr BYTE DIK_SPACE = 0x39;
inline constexpr BYTE DIK_CAPITAL = 0x3A;
inline constexpr BYTE DIK_F1 = 0x3B;
inline constexpr BYTE DIK_F2 = 0x3C;
inline constexpr BYTE DIK_F3 = 0x3D;
inline constexpr BYTE DIK_F4 = 0x3E;
inline constexpr BYTE DIK_F5 = 0x3F;
inline constexpr BYTE DIK_F6 = 0x40;
inline constexpr BYTE DIK_F7 = 0x41;
inline constexpr BYTE DIK_F8 = 0x42;
inline constexpr BYTE DIK_F9 = 0x43;
inline constexpr BYTE DIK_F10 = 0x44;
inline constexpr BYTE DIK_NUMLOCK = 0x45;
inline constexpr BYTE DIK_SCROLL = 0x46;
inline constexpr BYTE DIK_NUMPAD7 = 0x47;
inline constexpr BYTE DIK_NUMPAD8 = 0x48;
inline constexpr BYTE DIK_NUMPAD9 = 0x49;
inline constexpr BYTE DIK_SUBTRACT = 0x4A;
inline constexpr BYTE DIK_NUMPAD4 = 0x4B;
inline constexpr BYTE DIK_NUMPAD5 = 0x4C;
inline constexpr BYTE DIK_NUMPAD6 = 0x4D;
inline constexpr BYTE DIK_ADD = 0x4E;
inline constexpr BYTE DIK_NUMPAD1 = 0x4F;
inline constexpr BYTE DIK_NUMPAD2 = 0x50;
inline constexpr BYTE DIK_NUMPAD3 = 0x51;
inline constexpr BYTE DIK_NUMPAD0 = 0x52;
inline constexpr BYTE DIK_DECIMAL = 0x53;
inline constexpr BYTE DIK_OEM_102 = 0x56;
inline constexpr BYTE DIK_F11 = 0x57;
inline constexpr BYTE DIK_F12 = 0x58;
inline constexpr BYTE DIK_F13 = 0x64;
inline constexpr BYTE DIK_F14 = 0x65;
inline constexpr BYTE DIK_F15 = 0x66;
inline constexpr BYTE DIK_KANA = 0x70;
inline constexpr BYTE DIK_ABNT_C1 = 0x73; // also the Japanese "ro" key
inline constexpr BYTE DIK_CONVERT = 0x79;
inline constexpr BYTE DIK_NOCONVERT = 0x7B;
inline constexpr BYTE DIK_YEN = 0x7D;
inline constexpr BYTE DIK_ABNT_C2 = 0x7E;
inline constexpr BYTE DIK_NUMPADEQUALS = 0x8D;
inline constexpr BYTE DIK_PREVTRACK = 0x90;
inline constexpr BYTE DIK_AT = 0x91;
inline constexpr BYTE DIK_COLON = 0x92;
inline constexpr BYTE DIK_UNDERLINE = 0x93;
inline constexpr BYTE DIK_KANJI = 0x94;
inline constexpr BYTE DIK_STOP = 0x95;
inline constexpr BYTE DIK_AX = 0x96;
inline constexpr BYTE DIK_UNLABELED = 0x97;
inline constexpr BYTE DIK_NEXTTRACK = 0x99;
inline constexpr BYTE DIK_NUMPADENTER = 0x9C;
inline constexpr BYTE DIK_RCONTROL = 0x9D;
inline constexpr BYTE DIK_MUTE = 0xA0;
inline constexpr BYTE DIK_CALCULATOR = 0xA1;
inline constexpr BYTE DIK_PLAYPAUSE = 0xA2;
inline constexpr BYTE DIK_MEDIASTOP = 0xA4;
inline constexpr BYTE DIK_VOLUMEDOWN = 0xAE;
inline constexpr BYTE DIK_VOLUMEUP = 0xB0;
inline constexpr BYTE DIK_WEBHOME = 0xB2;
inline constexpr BYTE DIK_NUMPADCOMMA = 0xB3;
inline constexpr BYTE DIK_DIVIDE = 0xB5;
inline constexpr BYTE DIK_SYSRQ = 0xB7;
inline constexpr BYTE DIK_RMENU = 0xB8;
inline constexpr BYTE DIK_PAUSE = 0xC5;
inline constexpr BYTE DIK_HOME = 0xC7;
inline constexpr BYTE DIK_UP = 0xC8;
inline constexpr BYTE DIK_PRIOR = 0xC9;
inline constexpr BYTE DIK_LEFT = 0xCB;
inline constexpr BYTE DIK_RIGHT = 0xCD;
inline constexpr BYTE DIK_END = 0xCF;
inline constexpr BYTE DIK_DOWN = 0xD0;
inline constexpr BYTE DIK_NEXT = 0xD1;
inline constexpr BYTE DIK_INSERT = 0xD2;
inline constexpr BYTE DIK_DELETE = 0xD3;
inline constexpr BYTE DIK_LWIN = 0xDB;
inline constexpr BYTE DIK_RWIN = 0xDC;
inline constexpr BYTE DIK_APPS = 0xDD;
inline constexpr BYTE DIK_POWER = 0xDE;
inline constexpr BYTE DIK_SLEEP = 0xDF;
inline constexpr BYTE DIK_WAKE = 0xE3;
inline constexpr BYTE DIK_WEBSEARCH = 0xE5;
inline constexpr BYTE DIK_WEBFAVORITES = 0xE6;
inline constexpr BYTE DIK_WEBREFRESH = 0xE7;
inline constexpr BYTE DIK_WEBSTOP = 0xE8;
inline constexpr BYTE DIK_WEBFORWARD = 0xE9;
inline constexpr BYTE DIK_WEBBACK = 0xEA;
inline constexpr BYTE DIK_MYCOMPUTER = 0xEB;
inline constexpr BYTE DIK_MAIL = 0xEC;
inline constexpr BYTE DIK_MEDIASELECT = 0xED;
// Alternative names.
inline constexpr BYTE DIK_BACKSPACE = DIK_BACK;
inline constexpr BYTE DIK_NUMPADSTAR = DIK_MULTIPLY;
inline constexpr BYTE DIK_LALT = DIK_LMENU;
inline constexpr BYTE DIK_CAPSLOCK = DIK_CAPITAL;
inline constexpr BYTE DIK_NUMPADMINUS = DIK_SUBTRACT;
inline constexpr BYTE DIK_NUMPADPLUS = DIK_ADD;
inline constexpr BYTE DIK_NUMPADPERIOD = DIK_DECIMAL;
inline constexpr BYTE DIK_NUMPADSLASH = DIK_DIVIDE;
inline constexpr BYTE DIK_RALT = DIK_RMENU;
inline constexpr BYTE DIK_UPARROW = DIK_UP;
inline constexpr BYTE DIK_PGUP = DIK_PRIOR;
inline constexpr BYTE DIK_LEFTARROW = DIK_LEFT;
inline constexpr BYTE DIK_RIGHTARROW = DIK_RIGHT;
inline constexpr BYTE DIK_DOWNARROW = DIK_DOWN;
inline constexpr BYTE DIK_PGDN = DIK_NEXT;
inline constexpr BYTE DIK_CIRCUMFLEX = DIK_PREVTRACK;
