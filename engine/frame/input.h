// Input devices: the DirectInput 8 object, the system keyboard, up to 16 game controllers,
// and the mouse from Win32 calls and window messages. Started by the module order (input
// bit), polled once a frame by UpdateInput; everything runs on the window's thread.
#pragma once

#include <array>
#include <cstdint>

#include "dinput/dinput.h" // GetKeyState, for callers that test a modifier key
#include "frame/app_settings.h"
#include "frame/module_steps.h"
#include "win32/win32.h"

inline constexpr int kMaxJoysticks = 16;
inline constexpr int kKeyTableSize = 256;
inline constexpr int kKeyEventBufferSize = 32;

// One controller's state, the 136-byte data format the module gives DirectInput.
// After a poll X and Y run from about -65535 to +65535 with 0 at the axis centre, the points
// of view are whole degrees or -1 when centred, buttons 0-7 are 0 or 1 and buttons 8-15
// keep DirectInput's byte (0x80 when pressed).
struct JoystickState {
    std::int32_t position[6]; // X, Y, Z, Rx, Ry, Rz
    std::int32_t velocity[6]; // the same six axes
    std::int32_t acceleration[6];
    std::int32_t force[6];
    std::int32_t slider[2]; // every aspect of the sliders maps to these two words
    std::int32_t pov[4];
    std::uint8_t button[16];
};
static_assert(sizeof(JoystickState) == 136);

// The mouse: cursor in client coordinates of the main window, the wheel total (never reset),
// the buttons (0/1) and the double clicks (1 for the one poll after the message).
struct MouseState {
    std::int32_t x;
    std::int32_t y;
    std::int32_t wheel;
    std::int32_t left;
    std::int32_t right;
    std::int32_t middle;
    std::int32_t doubleClickLeft;
    std::int32_t doubleClickRight;
    std::int32_t doubleClickMiddle;
};
static_assert(sizeof(MouseState) == 36);

// The pad layer's words, kept with each controller record. The input module only zeroes
// them at its start and frees the recording buffers at its stop.
inline constexpr int kPadBits = 12;
inline constexpr int kPadChannels = 256;
struct PadRecord {
    std::uint32_t disabledMask;
    std::uint32_t pushed; // pushed, released, held, repeat: the 16 recorded bytes
    std::uint32_t released;
    std::uint32_t held;
    std::uint32_t repeat;
    std::uint32_t current;
    std::uint32_t previous;
    std::array<std::uint32_t, kPadBits> repeatCounter;
    std::array<std::int32_t, 8> buttonIndex; // bits 4-11: index into JoystickState::button
    std::array<std::int32_t, kPadBits> keyCode;
    std::array<std::uint8_t, kPadChannels> replayFlag;
    std::array<std::uint8_t, kPadChannels> recordFlag;
    // Each channel's own position, so that channels recording or replaying in the same frames
    // keep their frames apart.
    std::array<std::uint32_t, kPadChannels> frameIndex;
    std::uint32_t frameCount;
    std::uint32_t channelCount;
    std::array<void*, kPadChannels> channelBuffer; // VirtualAlloc blocks, frameCount x 16 bytes
};

// Module start (banner "Initialize DirectInput"). 0 only when the DirectInput object cannot
// be made or initialised (after an error box); a missing keyboard or controller still gives 1.
int InitializeDirectInput(HINSTANCE instance);
// Module stop (banner "Destroy DirectInput"); harmless when the module never started.
void DestroyDirectInput();

// Started with the program's instance handle.
inline constexpr ModuleSteps kDirectInputModule = {
    .name = "DirectInput",
    .start = [] { return InitializeDirectInput(GetInstanceHandle()); },
    .stop = &DestroyDirectInput};

// Polls the controllers, the key table, the key events and the mouse, in that order.
void UpdateInput();

// 1 when the key (a DirectInput key code) was down at the last poll; codes outside 0-255
// read 0.
int GetKeyDown(int keyCode);
// Copies controller `index`'s state (all zero without a device) and returns 1 when it has a
// device. An index outside 0-15 zeroes the destination and returns 0.
int GetJoystickState(int index, JoystickState* state);
void GetMouseState(MouseState* state);

// Forgets the key events read by the last poll.
void ClearKeyBuffer();
// Takes the next key press of the last poll: writes its key code to `keyCode` and returns 1.
// Releases are stepped over (they never report a key), so a loop while it returns 1 sees
// every press; 0 when no press remains, `keyCode` then untouched.
int GetBufferedKey(int* keyCode);

// Entry points for the window procedure.
void AddMouseWheel(int delta); // the signed 16-bit delta of WM_MOUSEWHEEL
void SetMouseDoubleClickLeft();
void SetMouseDoubleClickRight();
void SetMouseDoubleClickMiddle();

// The conversions the poll applies to a controller's state.
// X and Y: (value - centre) x 65535 / half range in 64 bits, truncated toward zero, so the
// range's maximum reads +65535; an empty range (half range 0) reads 0.
std::int32_t RescaleJoystickAxis(std::int32_t value, std::int32_t center, std::int32_t halfRange);
// A point of view in hundredths of degrees -> whole degrees; -1 (centred) when the low word
// is 0xFFFF.
std::int32_t PovToDegrees(std::uint32_t pov);

// The pad words of controller `index` (0-15), for the pad layer; null outside that range.
PadRecord* GetPadRecord(int index);
