/*
 * Keeps one shared block of input state that is refreshed by polling and then read through small
 * accessors. Start-up creates the DirectInput object, then the keyboard, then the controllers; a
 * device that cannot be made or configured is logged and start-up carries on. UpdateInput refills
 * the block from DirectInput and Win32 once per call, and the readers return what that poll left
 * there. A failed device read acquires the device again and gives neutral data for that poll,
 * which is how input returns after the window regains the foreground. Window messages feed only
 * the wheel total and the pending double clicks.
 */
#include "frame/input.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "dinput/dinput.h"
#include "frame/app_settings.h"
#include "frame/log.h"
#include "frame/message_box.h"

namespace {

// DirectInput writes a controller's state as raw bytes at the offsets named in the data format, so
// the struct layout is part of that contract. Moving a field without changing the format would put
// values in the wrong members.
static_assert(offsetof(JoystickState, velocity) == offsetof(DIJOYSTATE, lVX));
static_assert(offsetof(JoystickState, slider) == offsetof(DIJOYSTATE, rglSlider));
static_assert(offsetof(JoystickState, pov) == offsetof(DIJOYSTATE, rgdwPOV));
static_assert(offsetof(JoystickState, button) == offsetof(DIJOYSTATE, rgbButtons));

// One controller slot. A null device marks a slot that is empty or was given up during set-up; the
// slot keeps its index either way. The centre and half range stay 0 for an axis the device does
// not report, and the rescale then reads 0.
struct ControllerRecord {
    IDirectInputDevice8A* device;
    JoystickState state;
    // Set when the device must be asked with Poll before its state is current.
    int polling;
    int forceFeedback;
    std::int32_t centerX;
    std::int32_t halfRangeX;
    std::int32_t centerY;
    std::int32_t halfRangeY;
    PadRecord pad;
};

// All state of the module. It is zeroed as a whole at start and stop, so anything it owns must be
// released before that happens.
struct InputBlock {
    IDirectInput8A* directInput;
    IDirectInputDevice8A* keyboard;
    // At most kMaxJoysticks, which is what keeps the enumeration inside the controllers array.
    int joystickLimit;
    // Number of slots filled from index 0. It does not drop when a later set-up step releases a
    // device.
    int joystickCount;
    std::array<std::uint8_t, kKeyTableSize> keys;
    std::array<DIDEVICEOBJECTDATA, kKeyEventBufferSize> events;
    // Events from eventIndex up to eventCount are still unread; equal values mean that nothing is
    // left.
    int eventCount;
    int eventIndex;
    MouseState mouse;
    // Set by the window messages and moved into the mouse state by the next poll.
    int pendingDoubleClickLeft;
    int pendingDoubleClickRight;
    int pendingDoubleClickMiddle;
    std::array<ControllerRecord, kMaxJoysticks> controllers;
};

InputBlock g_input = {};

// ---------------------------------------------------------------------------------------
// Data formats.

constexpr DWORD kAnyOptional = DIDFT_ANYINSTANCE | DIDFT_OPTIONAL;

// The order is the layout: an axis's place here times 4 is its byte offset inside each group of
// six words.
constexpr std::array<const GUID*, 6> kAxisGuids = {&GUID_XAxis,  &GUID_YAxis,  &GUID_ZAxis,
                                                   &GUID_RxAxis, &GUID_RyAxis, &GUID_RzAxis};
// Same order as the position, velocity, acceleration and force groups of JoystickState, 24 bytes
// apart.
constexpr std::array<DWORD, 4> kAspects = {DIDOI_ASPECTPOSITION, DIDOI_ASPECTVELOCITY,
                                           DIDOI_ASPECTACCEL, DIDOI_ASPECTFORCE};
// 4 aspects x 6 axes = 24, 4 aspects x 2 sliders = 8, 4 points of view and 16 buttons: 52 in all.
constexpr int kJoystickObjectCount = 52;

// Six axes and two sliders in each of the four aspects (the sliders' aspects share their two
// words), four points of view and 16 buttons, every object optional and of any instance.
constexpr std::array<DIOBJECTDATAFORMAT, kJoystickObjectCount> MakeJoystickObjects() {
    std::array<DIOBJECTDATAFORMAT, kJoystickObjectCount> objects = {};
    int n = 0;
    for (std::size_t aspect = 0; aspect < kAspects.size(); ++aspect) {
        for (std::size_t axis = 0; axis < kAxisGuids.size(); ++axis) {
            // Aspect 2 with axis 1 gives 2 * 24 + 1 * 4 = 52, the byte offset of acceleration[1].
            // Because the object is optional, a device without it still accepts the format.
            objects[n++] = {kAxisGuids[axis], static_cast<DWORD>(aspect * 24 + axis * 4),
                            DIDFT_AXIS | kAnyOptional, kAspects[aspect]};
        }
    }
    for (const DWORD aspect : kAspects) {
        objects[n++] = {&GUID_Slider, offsetof(JoystickState, slider), DIDFT_AXIS | kAnyOptional,
                        aspect};
        objects[n++] = {&GUID_Slider, offsetof(JoystickState, slider) + 4,
                        DIDFT_AXIS | kAnyOptional, aspect};
    }
    for (DWORD pov = 0; pov < 4; ++pov) {
        objects[n++] = {&GUID_POV, static_cast<DWORD>(offsetof(JoystickState, pov) + pov * 4),
                        DIDFT_POV | kAnyOptional, 0};
    }
    for (DWORD button = 0; button < 16; ++button) {
        // A null GUID accepts a button of any kind; button 3 lands in button[3].
        objects[n++] = {nullptr, static_cast<DWORD>(offsetof(JoystickState, button) + button),
                        DIDFT_BUTTON | kAnyOptional, 0};
    }
    return objects;
}

// Key i at offset i, of type i * 256 + 0x8000000C.
constexpr std::array<DIOBJECTDATAFORMAT, kKeyTableSize> MakeKeyboardObjects() {
    std::array<DIOBJECTDATAFORMAT, kKeyTableSize> objects = {};
    for (DWORD key = 0; key < kKeyTableSize; ++key) {
        // Tying the instance number to the offset makes the index into the key table equal the
        // DirectInput key code. The same offset comes back in buffered events, which is why
        // GetBufferedKey can return it as a key code.
        objects[key] = {&GUID_Key, key, DIDFT_MAKEINSTANCE(key) | DIDFT_BUTTON | DIDFT_OPTIONAL, 0};
    }
    return objects;
}

// Not const, because DIDATAFORMAT holds a pointer to non-const objects. The formats below point
// into these arrays, so both need static lifetime.
std::array<DIOBJECTDATAFORMAT, kJoystickObjectCount> g_joystickObjects = MakeJoystickObjects();
std::array<DIOBJECTDATAFORMAT, kKeyTableSize> g_keyboardObjects = MakeKeyboardObjects();

// Axes are requested as absolute values; the rescale in PollController depends on positions inside
// the axis range rather than on movements.
const DIDATAFORMAT g_joystickFormat = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT),
                                       DIDF_ABSAXIS,         sizeof(JoystickState),
                                       kJoystickObjectCount, g_joystickObjects.data()};
const DIDATAFORMAT g_keyboardFormat = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT),
                                       DIDF_ABSAXIS,         kKeyTableSize,
                                       kKeyTableSize,        g_keyboardObjects.data()};

const char* YesNo(int flag) {
    return flag != 0 ? "YES" : "NO";
}

// Takes the pointer by reference so that the owner's copy becomes null. The rest of the module
// tests for null to tell whether a device exists, so pass the stored pointer and not a local copy.
void ReleaseDevice(IDirectInputDevice8A*& device) {
    if (device != nullptr) {
        device->Release();
        device = nullptr;
    }
}

// ---------------------------------------------------------------------------------------
// Start.

void InitializeKeyboard() {
    // A reference to the shared pointer, so CreateDevice and ReleaseDevice act on g_input itself.
    IDirectInputDevice8A*& keyboard = g_input.keyboard;
    if (FAILED(g_input.directInput->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr))) {
        keyboard = nullptr;
        Log("      エラー : キーボードデバイスの生成に失敗\n");
        return;
    }
    // Without a data format no read of the keyboard can succeed: it is given up.
    if (FAILED(keyboard->SetDataFormat(&g_keyboardFormat))) {
        Log("      エラー : データフォーマットの設定に失敗\n");
        ReleaseDevice(keyboard);
        return;
    }
    // A failed cooperative level or buffer size ends the set-up but keeps the device: the
    // next poll that fails acquires it, and the one after reads it.
    if (FAILED(keyboard->SetCooperativeLevel(GetWindowHandle(),
                                             DISCL_NONEXCLUSIVE | DISCL_FOREGROUND))) {
        Log("      エラー : 協調レベルの設定に失敗\n");
        return;
    }
    // Buffered events need a buffer size, which is 0 by default, and it has to be set before the
    // device is acquired. It matches the events array that PollKeyEvents reads into.
    DIPROPDWORD bufferSize = {};
    bufferSize.diph = {sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE};
    bufferSize.dwData = kKeyEventBufferSize;
    if (FAILED(keyboard->SetProperty(DIPROP_BUFFERSIZE, &bufferSize.diph))) {
        Log("      エラー : プロパティの設定に失敗\n");
        return;
    }
    // The size field must be filled in before the call. The result is only logged, so a failure
    // here does not matter.
    DIDEVCAPS caps = {};
    caps.dwSize = sizeof caps;
    if (!FAILED(keyboard->GetCapabilities(&caps))) {
        Log("      %dキー\n", static_cast<int>(caps.dwButtons));
    }
    // Without the foreground this fails; the first poll acquires it then.
    keyboard->Acquire();
}

// Called by EnumDevices for each attached controller. The count rises only after a device is
// created, so the filled slots stay contiguous from 0. Creation failure ends the enumeration but
// keeps the controllers already made.
BOOL CreateControllerCallback(const DIDEVICEINSTANCEA* instance, LPVOID) {
    if (g_input.joystickCount >= g_input.joystickLimit) {
        return DIENUM_STOP;
    }
    ControllerRecord& record = g_input.controllers[g_input.joystickCount];
    if (FAILED(
            g_input.directInput->CreateDevice(instance->guidInstance, &record.device, nullptr))) {
        record.device = nullptr;
        Log("        エラー : デバイスの生成に失敗\n");
        return DIENUM_STOP;
    }
    ++g_input.joystickCount;
    return g_input.joystickCount >= g_input.joystickLimit ? DIENUM_STOP : DIENUM_CONTINUE;
}

// Compares the GUIDs by value, since the kind arrives in DirectInput's own structure and not as
// one of these addresses.
const char* AxisName(const GUID& kind) {
    struct Name {
        const GUID* kind;
        const char* name;
    };
    static constexpr std::array<Name, 8> kNames = {{{&GUID_XAxis, "X軸"},
                                                    {&GUID_YAxis, "Y軸"},
                                                    {&GUID_ZAxis, "Z軸"},
                                                    {&GUID_RxAxis, "X回転"},
                                                    {&GUID_RyAxis, "Y回転"},
                                                    {&GUID_RzAxis, "Z回転"},
                                                    {&GUID_Slider, "スライダー"},
                                                    {&GUID_POV, "POV"}}};
    for (const Name& entry : kNames) {
        if (*entry.kind == kind) {
            return entry.name;
        }
    }
    return "不明な軸";
}

// Context handed through EnumObjects. The flag is needed because a callback that stops the
// enumeration does not make EnumObjects itself fail.
struct AxisStep {
    ControllerRecord* record;
    bool failed;
};

// Reads one axis's range; X and Y keep their centre and half range for the poll.
BOOL AxisCallback(const DIDEVICEOBJECTINSTANCEA* object, LPVOID context) {
    auto* step = static_cast<AxisStep*>(context);
    DIPROPRANGE range = {};
    // DIPH_BYID with the object's type and instance selects this one axis instead of the whole
    // device.
    range.diph = {sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), object->dwType, DIPH_BYID};
    if (FAILED(step->record->device->GetProperty(DIPROP_RANGE, &range.diph))) {
        Log("軸データ取得に失敗\n");
        step->failed = true;
        return DIENUM_STOP;
    }
    Log("          %s ( %d ～ %d )\n", AxisName(object->guidType), static_cast<int>(range.lMin),
        static_cast<int>(range.lMax));
    // Summed in 64 bits so that extreme limits cannot overflow. A range of 0 to 65535 gives centre
    // 32767.
    const auto center =
        static_cast<std::int32_t>((static_cast<std::int64_t>(range.lMin) + range.lMax) / 2);
    // Measured from the centre to the maximum, so the maximum scales to exactly 65535. For 0 to
    // 65535 this is 65535 - 32767 = 32768.
    const auto halfRange =
        static_cast<std::int32_t>(static_cast<std::int64_t>(range.lMax) - center);
    if (object->guidType == GUID_XAxis) {
        step->record->centerX = center;
        step->record->halfRangeX = halfRange;
    } else if (object->guidType == GUID_YAxis) {
        step->record->centerY = center;
        step->record->halfRangeY = halfRange;
    }
    return DIENUM_CONTINUE;
}

// Sets up one created controller; on a failing step the device is released and the rest
// skipped.
void SetUpController(int index) {
    // The data format and cooperative level must be in place before the device is acquired, hence
    // the order of the steps. A released controller leaves its slot empty, so the indexes of the
    // others do not shift.
    ControllerRecord& record = g_input.controllers[index];
    IDirectInputDevice8A* device = record.device;
    if (FAILED(device->SetDataFormat(&g_joystickFormat))) {
        Log("   エラー : データフォーマットの設定に失敗\n");
        ReleaseDevice(record.device);
        return;
    }
    // Foreground access is lost when the window goes to the background; PollController's read then
    // fails and acquires the device again.
    if (FAILED(
            device->SetCooperativeLevel(GetWindowHandle(), DISCL_EXCLUSIVE | DISCL_FOREGROUND))) {
        Log("   エラー : 協調レベルの設定に失敗\n");
        ReleaseDevice(record.device);
        return;
    }
    DIDEVICEINSTANCEA info = {};
    info.dwSize = sizeof info;
    if (FAILED(device->GetDeviceInfo(&info))) {
        Log("   エラー : デバイス情報の取得に失敗\n");
        ReleaseDevice(record.device);
        return;
    }
    // Guarantees a terminator before the name is printed with %s.
    info.tszProductName[sizeof info.tszProductName - 1] = '\0';
    Log("  ■ Joystick Device [%d] : %s\n", index, info.tszProductName);
    DIDEVCAPS caps = {};
    caps.dwSize = sizeof caps;
    if (FAILED(device->GetCapabilities(&caps))) {
        Log("   エラー : デバイス能力の取得に失敗\n");
        ReleaseDevice(record.device);
        return;
    }
    record.forceFeedback = (caps.dwFlags & DIDC_FORCEFEEDBACK) != 0 ? 1 : 0;
    // Either flag means that data does not arrive on its own, so PollController calls Poll first.
    record.polling = (caps.dwFlags & (DIDC_POLLEDDEVICE | DIDC_POLLEDDATAFORMAT)) != 0 ? 1 : 0;
    Log("        %d軸 %dボタン %dPov\n", static_cast<int>(caps.dwAxes),
        static_cast<int>(caps.dwButtons), static_cast<int>(caps.dwPOVs));
    Log("        ForceFeedback   [%s]\n", YesNo(record.forceFeedback));
    Log("        Polling         [%s]\n", YesNo(record.polling));

    AxisStep step = {&record, false};
    if (FAILED(device->EnumObjects(AxisCallback, &step, DIDFT_AXIS))) {
        Log("   ERROR EnumObjects Azis\n");
        ReleaseDevice(record.device);
        return;
    }
    // Reached when EnumObjects succeeded but AxisCallback stopped on an unreadable range.
    if (step.failed) {
        ReleaseDevice(record.device);
        return;
    }
    // Without the foreground this fails; the first poll that fails acquires it again.
    device->Acquire();
}

void InitializeControllers() {
    // joyGetNumDevs tells how many joysticks the system supports, not how many are plugged in; the
    // enumeration finds the attached ones.
    g_input.joystickLimit = static_cast<int>(std::min<UINT>(joyGetNumDevs(), kMaxJoysticks));
    Log("  ■ 使用可能な最大ジョイスティック数 [%d]\n", g_input.joystickLimit);
    if (g_input.joystickLimit == 0) {
        return;
    }
    if (FAILED(g_input.directInput->EnumDevices(DI8DEVCLASS_GAMECTRL, CreateControllerCallback,
                                                nullptr, DIEDFL_ATTACHEDONLY))) {
        // Devices created before the enumeration failed are released too. Empty slots are null and
        // pass through unharmed.
        for (ControllerRecord& record : g_input.controllers) {
            ReleaseDevice(record.device);
        }
        g_input.joystickCount = 0;
        Log("  エラー : ジョイスティックデバイスの列挙に失敗\n");
        return;
    }
    for (int i = 0; i < g_input.joystickCount; ++i) {
        SetUpController(i);
    }
}

// ---------------------------------------------------------------------------------------
// Poll.

void PollController(ControllerRecord& record) {
    IDirectInputDevice8A* device = record.device;
    // The result of Poll is not checked; a lost device shows up in the read that follows.
    if (record.polling != 0) {
        device->Poll();
    }
    JoystickState& state = record.state;
    // On failure the state is zeroed and the conversions below are skipped. Acquiring here lets
    // the next poll read the device, so at least one poll of input is missed.
    if (FAILED(device->GetDeviceState(sizeof state, &state))) {
        device->Acquire();
        state = {};
        return;
    }
    // The conversions overwrite the raw values in place, which works because each successful read
    // replaces the whole state first. Converting twice would give wrong numbers.
    state.position[0] = RescaleJoystickAxis(state.position[0], record.centerX, record.halfRangeX);
    state.position[1] = RescaleJoystickAxis(state.position[1], record.centerY, record.halfRangeY);
    for (std::int32_t& pov : state.pov) {
        pov = PovToDegrees(static_cast<std::uint32_t>(pov));
    }
    // DirectInput sets the high bit of a pressed button: 0x80 >> 7 = 1.
    for (int i = 0; i < 8; ++i) {
        state.button[i] = static_cast<std::uint8_t>(state.button[i] >> 7);
    }
}

void PollKeyboard() {
    IDirectInputDevice8A* keyboard = g_input.keyboard;
    if (keyboard == nullptr) {
        g_input.keys = {};
        return;
    }
    // Clearing the table on failure keeps a key that was down when the focus went away from
    // staying down.
    if (FAILED(keyboard->GetDeviceState(kKeyTableSize, g_input.keys.data()))) {
        keyboard->Acquire();
        g_input.keys = {};
        return;
    }
    // Reduces 0x80 to 1, the value GetKeyDown compares with.
    for (std::uint8_t& key : g_input.keys) {
        key = static_cast<std::uint8_t>(key >> 7);
    }
}

void PollKeyEvents() {
    // Emptied before anything can fail, so a missing keyboard or failed read leaves no old events.
    // Presses not taken since the last poll are dropped here.
    g_input.eventIndex = 0;
    g_input.eventCount = 0;
    IDirectInputDevice8A* keyboard = g_input.keyboard;
    if (keyboard == nullptr) {
        return;
    }
    // In and out: the room in the array before the call, the number of events read after it.
    DWORD count = kKeyEventBufferSize;
    // Flag 0 also removes the events from the device's buffer, so each is delivered once. A buffer
    // overflow is a success code, so the events that were kept are still used.
    if (FAILED(keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), g_input.events.data(), &count,
                                       0))) {
        keyboard->Acquire();
        return;
    }
    g_input.eventCount = static_cast<int>(std::min<DWORD>(count, kKeyEventBufferSize));
}

// The high bit means down. GetKeyState follows the messages the calling thread has taken from its
// queue, so the buttons agree with the window messages already handled.
int IsDown(int virtualKey) {
    return (GetKeyState(virtualKey) & 0x8000) != 0 ? 1 : 0;
}

void PollMouse() {
    MouseState& mouse = g_input.mouse;
    mouse.left = IsDown(VK_LBUTTON);
    mouse.right = IsDown(VK_RBUTTON);
    mouse.middle = IsDown(VK_MBUTTON);
    // Publishes the pending flags and then clears them, so a double click shows for one poll.
    // Several between two polls count as one.
    mouse.doubleClickLeft = g_input.pendingDoubleClickLeft;
    mouse.doubleClickRight = g_input.pendingDoubleClickRight;
    mouse.doubleClickMiddle = g_input.pendingDoubleClickMiddle;
    g_input.pendingDoubleClickLeft = 0;
    g_input.pendingDoubleClickRight = 0;
    g_input.pendingDoubleClickMiddle = 0;
    POINT cursor = {};
    // If the cursor cannot be read, the previous position stays.
    if (GetCursorPos(&cursor)) {
        ScreenToClient(GetWindowHandle(), &cursor);
        mouse.x = cursor.x;
        mouse.y = cursor.y;
    }
}

// The pads' recording buffers (pad_record.h).
void FreePadBuffers() {
    // Covers every slot, because pad words and their buffers exist even for a slot without a
    // device.
    for (ControllerRecord& record : g_input.controllers) {
        for (void*& buffer : record.pad.channelBuffer) {
            if (buffer != nullptr) {
                // MEM_RELEASE requires size 0 and frees the whole block. The null stored
                // afterwards makes a repeated call harmless.
                VirtualFree(buffer, 0, MEM_RELEASE);
                buffer = nullptr;
            }
        }
    }
}

} // namespace

int InitializeDirectInput(HINSTANCE instance) {
    Log("\n============================================== Initialize DirectInput\n");
    // Recordings made before this start would otherwise be dropped with the block.
    FreePadBuffers();
    g_input = {};

    void* object = nullptr;
    // COM must already be initialised on this thread.
    if (FAILED(CoCreateInstance(CLSID_DirectInput8, nullptr, CLSCTX_ALL, IID_IDirectInput8A,
                                &object)) ||
        object == nullptr) {
        Log("  エラー : DirectInputオブジェクトの生成に失敗\n");
        Log("    [ DirectX8.1以降をインストールしてください。 ]\n");
        ErrorBox(MB_ICONERROR, "Error",
                 "DirectX8.1が正しくインストールされていない可能性があります");
        return 0;
    }
    g_input.directInput = static_cast<IDirectInput8A*>(object);
    // An object made through CoCreateInstance has to be initialised before it can create devices.
    if (FAILED(g_input.directInput->Initialize(instance, DIRECTINPUT_VERSION))) {
        Log("  エラー : DirectInputオブジェクトの初期化に失敗\n");
        g_input.directInput->Release();
        g_input.directInput = nullptr;
        return 0;
    }

    // Neither step reports failure, so the start succeeds even without a keyboard or controller.
    InitializeKeyboard();
    InitializeControllers();
    return 1;
}

// Devices are unacquired and released before the DirectInput object that made them. The null tests
// let this run after a failed start or a second time.
void DestroyDirectInput() {
    Log("\n============================================== Destroy DirectInput\n");
    for (int i = 0; i < kMaxJoysticks; ++i) {
        ControllerRecord& record = g_input.controllers[i];
        if (record.device != nullptr) {
            record.device->Unacquire();
            ReleaseDevice(record.device);
            Log("  ■ Release Joystick Device [%d]\n", i);
        }
    }
    if (g_input.keyboard != nullptr) {
        g_input.keyboard->Unacquire();
        ReleaseDevice(g_input.keyboard);
        Log("  ■ Release Keyboard Device\n");
    }
    if (g_input.directInput != nullptr) {
        g_input.directInput->Release();
        g_input.directInput = nullptr;
        Log("  ■ Release DirectInput Object\n");
    }
    // Must come before the block is zeroed, which would lose the buffer pointers.
    FreePadBuffers();
    g_input = {};
}

// Slots past joystickCount are not visited; they keep the zeros from the start. The pad words are
// left alone.
void UpdateInput() {
    for (int i = 0; i < g_input.joystickCount; ++i) {
        ControllerRecord& record = g_input.controllers[i];
        if (record.device != nullptr) {
            PollController(record);
        } else {
            record.state = {};
        }
    }
    PollKeyboard();
    PollKeyEvents();
    PollMouse();
}

// With centre 32767 and half range 32768, 65535 gives 32768 * 65535 / 32768 = 65535, while 0 gives
// -65533 because the centre was rounded down. The clamp covers values far outside a narrow range,
// whose scaled result would not fit 32 bits.
std::int32_t RescaleJoystickAxis(std::int32_t value, std::int32_t center, std::int32_t halfRange) {
    if (halfRange == 0) {
        return 0;
    }
    const std::int64_t scaled = (static_cast<std::int64_t>(value) - center) * 65535 / halfRange;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(scaled, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

// 22500 becomes 225. Testing only the low word catches drivers that report centred as 65535 as
// well as 0xFFFFFFFF; without it 65535 would read as 655 degrees.
std::int32_t PovToDegrees(std::uint32_t pov) {
    return (pov & 0xFFFF) == 0xFFFF ? -1 : static_cast<std::int32_t>(pov / 100);
}

int GetKeyDown(int keyCode) {
    if (keyCode < 0 || keyCode >= kKeyTableSize) {
        return 0;
    }
    return g_input.keys[keyCode] == 1 ? 1 : 0;
}

// The destination may be null when only the presence of a device is wanted. A return of 1 does not
// mean the last read worked: after a failed one the state is all zero.
int GetJoystickState(int index, JoystickState* state) {
    if (index < 0 || index >= kMaxJoysticks) {
        if (state != nullptr) {
            *state = {};
        }
        return 0;
    }
    const ControllerRecord& record = g_input.controllers[index];
    if (state != nullptr) {
        *state = record.state;
    }
    return record.device != nullptr ? 1 : 0;
}

void GetMouseState(MouseState* state) {
    if (state != nullptr) {
        *state = g_input.mouse;
    }
}

// Leaves the key table alone, so GetKeyDown still reports keys that are held.
void ClearKeyBuffer() {
    g_input.eventCount = 0;
    g_input.eventIndex = 0;
}

int GetBufferedKey(int* keyCode) {
    while (g_input.eventIndex < g_input.eventCount) {
        const DIDEVICEOBJECTDATA& event = g_input.events[g_input.eventIndex++];
        // The high bit of the data marks a press; releases fall through to the next event. The
        // index has already moved on, so no event is seen twice.
        if ((event.dwData & 0x80) != 0) {
            if (keyCode != nullptr) {
                *keyCode = static_cast<int>(event.dwOfs);
            }
            return event.dwOfs != 0 ? 1 : 0;
        }
    }
    return 0;
}

// The total wraps like a 32-bit counter instead of overflowing.
void AddMouseWheel(int delta) {
    // Narrowing to 16 bits restores the sign of an unextended high word: 65416 becomes -120, so a
    // total of 240 drops to 120. The total changes at once, without waiting for a poll.
    g_input.mouse.wheel =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(g_input.mouse.wheel) +
                                  static_cast<std::uint32_t>(static_cast<std::int16_t>(delta)));
}
// Only marks the click; it becomes visible in MouseState at the next PollMouse.
void SetMouseDoubleClickLeft() {
    g_input.pendingDoubleClickLeft = 1;
}
void SetMouseDoubleClickRight() {
    g_input.pendingDoubleClickRight = 1;
}
void SetMouseDoubleClickMiddle() {
    g_input.pendingDoubleClickMiddle = 1;
}

// Points into the shared block, so the address stays valid but the contents are zeroed when the
// module starts or stops. It is given even for a slot without a device.
PadRecord* GetPadRecord(int index) {
    if (index < 0 || index >= kMaxJoysticks) {
        return nullptr;
    }
    return &g_input.controllers[index].pad;
}
