// Game controllers on SDL's virtual joysticks: enumeration, the engine's 136-byte format,
// ranges, POVs, buttons, acquisition and the failure switches.

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input_fixture.h"

namespace {

// The engine's joystick format: six axes in four aspects, two sliders shared by all
// aspects, four POVs and 16 buttons, every object optional.
class JoystickFormat {
public:
    // Fills objects_ first and format_ last, because format_ keeps a raw pointer to the list's
    // storage. The list must not change afterwards, as growth could move it, and a copy of this
    // object would still point into the first one's list.
    JoystickFormat() {
        const GUID* axes[6] = {&GUID_XAxis,  &GUID_YAxis,  &GUID_ZAxis,
                               &GUID_RxAxis, &GUID_RyAxis, &GUID_RzAxis};
        const DWORD aspects[4] = {DIDOI_ASPECTPOSITION, DIDOI_ASPECTVELOCITY, DIDOI_ASPECTACCEL,
                                  DIDOI_ASPECTFORCE};
        // Any instance will do and none is required, so the same format fits a controller with two
        // axes as well as one with seven.
        const DWORD axis = DIDFT_AXIS | DIDFT_ANYINSTANCE | DIDFT_OPTIONAL;
        for (DWORD aspect = 0; aspect < 4; ++aspect) {
            for (DWORD i = 0; i < 6; ++i) {
                // An aspect takes six axes of 4 bytes, 24 in all: axis 5 of the first aspect sits
                // at 20, axis 0 of the second at 24, and the fourth aspect ends at 96, where the
                // sliders begin.
                objects_.push_back({axes[i], aspect * 24 + i * 4, axis, aspects[aspect]});
            }
            // The two slider offsets don't depend on the aspect, so these two fields are named by
            // eight entries.
            objects_.push_back({&GUID_Slider, 96, axis, aspects[aspect]});
            objects_.push_back({&GUID_Slider, 100, axis, aspects[aspect]});
        }
        for (DWORD i = 0; i < 4; ++i) {
            // The last POV sits at 104 + 3 * 4 = 116 and ends at 120, where the buttons begin.
            objects_.push_back(
                {&GUID_POV, 104 + i * 4, DIDFT_POV | DIDFT_ANYINSTANCE | DIDFT_OPTIONAL, 0});
        }
        for (DWORD i = 0; i < 16; ++i) {
            // A button takes one byte, so the last is at 135 and the layout ends at 136 bytes. The
            // null GUID means that any kind of button matches.
            objects_.push_back(
                {nullptr, 120 + i, DIDFT_BUTTON | DIDFT_ANYINSTANCE | DIDFT_OPTIONAL, 0});
        }
        // The list holds 4 * (6 + 2) axis entries, 4 POVs and 16 buttons, 52 in all.
        format_ = DIDATAFORMAT{
            sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT),          DIDF_ABSAXIS,
            sizeof(DIJOYSTATE),   static_cast<DWORD>(objects_.size()), objects_.data()};
    }
    const DIDATAFORMAT* Get() const { return &format_; }
    DWORD Count() const { return format_.dwNumObjs; }

private:
    std::vector<DIOBJECTDATAFORMAT> objects_;
    DIDATAFORMAT format_{};
};

// Passed to CollectDevice as its context. The default limit is far above the number of controllers
// the tests attach, so an enumeration runs to its end unless a test lowers it.
struct Found {
    std::vector<DIDEVICEINSTANCEA> devices;
    std::size_t stopAfter = 100;
};

// Stores a copy, so the result outlives the callback, and checks the limit afterwards: with
// stopAfter 1 the first device is kept and the enumeration ends there.
BOOL CollectDevice(const DIDEVICEINSTANCEA* instance, LPVOID context) {
    auto* found = static_cast<Found*>(context);
    found->devices.push_back(*instance);
    return found->devices.size() >= found->stopAfter ? DIENUM_STOP : DIENUM_CONTINUE;
}

// The context must be a vector of object instances; it receives a copy of each object, and the
// enumeration is never cut short.
BOOL CollectObject(const DIDEVICEOBJECTINSTANCEA* object, LPVOID context) {
    static_cast<std::vector<DIDEVICEOBJECTINSTANCEA>*>(context)->push_back(*object);
    return DIENUM_CONTINUE;
}

class DinputJoystickTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        // SDL counts these calls, so this one is paired with SDL_QuitSubSystem in TearDown.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
        input_ = CreateDirectInput();
        ASSERT_NE(input_, nullptr);
    }

    // Takes things down in reverse: the devices before the DirectInput object, then the SDL
    // handles, the virtual joysticks and the subsystem. The base class comes last because it
    // destroys the window that the devices were tied to.
    void TearDown() override {
        for (IDirectInputDevice8A* device : devices_) {
            device->Release();
        }
        if (input_ != nullptr) {
            input_->Release();
        }
        for (SDL_Joystick* joystick : joysticks_) {
            SDL_JoystickClose(joystick);
        }
        // Indices move down after a detach, so removing index 0 until none is left reaches them
        // all.
        while (SDL_NumJoysticks() > 0) {
            SDL_JoystickDetachVirtual(0);
        }
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        InputTest::TearDown();
    }

    // A virtual controller with 3 axes, 10 buttons and 1 hat; its SDL handle.
    SDL_Joystick* Attach(int axes = 3, int buttons = 10, int hats = 1) {
        const int index =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, hats);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* joystick = SDL_JoystickOpen(index);
        EXPECT_NE(joystick, nullptr);
        // TearDown closes this handle, so a test must not close it itself.
        joysticks_.push_back(joystick);
        return joystick;
    }

    std::vector<DIDEVICEINSTANCEA> Enumerate(std::size_t stopAfter = 100) {
        Found found;
        found.stopAfter = stopAfter;
        EXPECT_EQ(
            input_->EnumDevices(DI8DEVCLASS_GAMECTRL, CollectDevice, &found, DIEDFL_ATTACHEDONLY),
            DI_OK);
        return found.devices;
    }

    // The controller of enumeration index `index`, with the engine's format, exclusive and
    // in the foreground, acquired.
    IDirectInputDevice8A* Open(std::size_t index) {
        const std::vector<DIDEVICEINSTANCEA> found = Enumerate();
        EXPECT_LT(index, found.size());
        IDirectInputDevice8A* device = nullptr;
        // at() throws on a bad index, which matters because the EXPECT_LT above records a failure
        // without leaving the method.
        EXPECT_EQ(input_->CreateDevice(found.at(index).guidInstance, &device, nullptr), DI_OK);
        if (device == nullptr) {
            return nullptr;
        }
        // TearDown releases what is listed here, so a test must not release a device it got from
        // Open.
        devices_.push_back(device);
        // The format and the cooperative level have to be in place before Acquire, which is why it
        // comes last.
        EXPECT_EQ(device->SetDataFormat(format_.Get()), DI_OK);
        EXPECT_EQ(device->SetCooperativeLevel(window_, DISCL_EXCLUSIVE | DISCL_FOREGROUND), DI_OK);
        EXPECT_EQ(device->Acquire(), DI_OK);
        return device;
    }

    static DIJOYSTATE Read(IDirectInputDevice8A* device, HRESULT expected = DI_OK) {
        DIJOYSTATE state;
        // The fill makes a field that GetDeviceState leaves alone stand out, so a 0 found by a
        // test was really written.
        std::memset(&state, 0x5A, sizeof(state));
        if (expected == DI_OK) {
            // When a failure is expected, Poll is left out so that the result belongs to
            // GetDeviceState alone.
            EXPECT_EQ(device->Poll(), DI_OK);
        }
        EXPECT_EQ(device->GetDeviceState(sizeof(state), &state), expected);
        return state;
    }

    JoystickFormat format_;
    IDirectInput8A* input_ = nullptr;
    std::vector<IDirectInputDevice8A*> devices_;
    std::vector<SDL_Joystick*> joysticks_;
};

TEST_F(DinputJoystickTest, EnumeratesEveryControllerUntilTheCallbackStops) {
    Attach();
    // Different counts from the first controller's, so the caps read below show that index 1 is
    // this one.
    Attach(2, 4, 0);
    const std::vector<DIDEVICEINSTANCEA> all = Enumerate();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NE(all[0].guidInstance, all[1].guidInstance);
    // The low byte holds the device type; the subtype is in the byte above it.
    EXPECT_EQ(all[0].dwDevType & 0xFF, DI8DEVTYPE_JOYSTICK);
    EXPECT_GT(std::strlen(all[0].tszProductName), 0u);
    // Two controllers are attached, but the callback stops after one, and Enumerate still expects
    // DI_OK.
    EXPECT_EQ(Enumerate(1).size(), 1u);

    IDirectInputDevice8A* second = Open(1);
    ASSERT_NE(second, nullptr);
    DIDEVCAPS caps{};
    caps.dwSize = sizeof(caps);
    ASSERT_EQ(second->GetCapabilities(&caps), DI_OK);
    EXPECT_EQ(caps.dwAxes, 2u);
    EXPECT_EQ(caps.dwButtons, 4u);
    EXPECT_EQ(caps.dwPOVs, 0u);
    EXPECT_EQ(caps.dwFlags, DIDC_ATTACHED | DIDC_POLLEDDATAFORMAT);
    DIDEVICEINSTANCEA info{};
    info.dwSize = sizeof(info);
    ASSERT_EQ(second->GetDeviceInfo(&info), DI_OK);
    EXPECT_EQ(info.guidInstance, all[1].guidInstance);
    EXPECT_STREQ(info.tszProductName, all[1].tszProductName);

    IDirectInputDevice8A* device = nullptr;
    // A valid GUID that names an axis and not a device; the pointer must stay null.
    EXPECT_EQ(input_->CreateDevice(GUID_XAxis, &device, nullptr), DIERR_DEVICENOTREG);
    EXPECT_EQ(device, nullptr);
}

TEST_F(DinputJoystickTest, StateCarriesAxesPovsAndButtonsInTheEngineLayout) {
    // Seven axes are one more than the six axis fields of an aspect, so the last has to go to a
    // slider.
    SDL_Joystick* joystick = Attach(7, 10, 1);
    IDirectInputDevice8A* device = Open(0);
    ASSERT_NE(device, nullptr);

    // Axis values: SDL's value + 32768 in the default range.
    struct AxisCase {
        Sint16 sdl;
        LONG expected;
    };
    for (const AxisCase& c :
         {AxisCase{-32768, 0}, AxisCase{0, 32768}, AxisCase{32767, 65535}, AxisCase{-1, 32767}}) {
        SDL_JoystickSetVirtualAxis(joystick, 0, c.sdl);
        EXPECT_EQ(Read(device).lX, c.expected) << c.sdl;
    }
    SDL_JoystickSetVirtualAxis(joystick, 1, 100);
    SDL_JoystickSetVirtualAxis(joystick, 5, -100);
    SDL_JoystickSetVirtualAxis(joystick, 6, 1000); // the seventh axis is the first slider
    DIJOYSTATE state = Read(device);
    EXPECT_EQ(state.lY, 32868);
    EXPECT_EQ(state.lRz, 32668);
    EXPECT_EQ(state.rglSlider[0], 33768);
    // Fields with no source must be written as 0; if they were skipped, the fill from Read would
    // show.
    EXPECT_EQ(state.rglSlider[1], 0); // no eighth axis
    EXPECT_EQ(state.lVX, 0);          // SDL gives positions only
    EXPECT_EQ(state.lFRz, 0);

    struct HatCase {
        Uint8 hat;
        DWORD pov;
    };
    // Angles are in hundredths of a degree, clockwise from up, so right is 9000. Centred needs a
    // value of its own because 0 already means up.
    for (const HatCase& c : {HatCase{SDL_HAT_CENTERED, 0xFFFFFFFF}, HatCase{SDL_HAT_UP, 0},
                             HatCase{SDL_HAT_RIGHTUP, 4500}, HatCase{SDL_HAT_RIGHT, 9000},
                             HatCase{SDL_HAT_RIGHTDOWN, 13500}, HatCase{SDL_HAT_DOWN, 18000},
                             HatCase{SDL_HAT_LEFTDOWN, 22500}, HatCase{SDL_HAT_LEFT, 27000},
                             HatCase{SDL_HAT_LEFTUP, 31500}}) {
        SDL_JoystickSetVirtualHat(joystick, 0, c.hat);
        state = Read(device);
        EXPECT_EQ(state.rgdwPOV[0], c.pov) << int{c.hat};
        // POVs the controller lacks read centred, never "up".
        EXPECT_EQ(state.rgdwPOV[1], 0xFFFFFFFFu);
        EXPECT_EQ(state.rgdwPOV[3], 0xFFFFFFFFu);
    }

    SDL_JoystickSetVirtualButton(joystick, 0, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(joystick, 9, SDL_PRESSED);
    state = Read(device);
    // The controller has ten buttons, of which the first and the last are pressed. The loop covers
    // all 16 in the format, so the six that the controller lacks must read 0.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(state.rgbButtons[i], (i == 0 || i == 9) ? 0x80 : 0) << i;
    }
}

TEST_F(DinputJoystickTest, AxisObjectsReportAndTakeRanges) {
    SDL_Joystick* joystick = Attach(3, 2, 1);
    IDirectInputDevice8A* device = Open(0);
    ASSERT_NE(device, nullptr);
    std::vector<DIDEVICEOBJECTINSTANCEA> axes;
    ASSERT_EQ(device->EnumObjects(CollectObject, &axes, DIDFT_AXIS), DI_OK);
    ASSERT_EQ(axes.size(), 3u);
    EXPECT_EQ(axes[0].guidType, GUID_XAxis);
    EXPECT_EQ(axes[1].guidType, GUID_YAxis);
    EXPECT_EQ(axes[2].guidType, GUID_ZAxis);
    // The offset is the one in the data format: the second axis of the first aspect, 1 * 4.
    EXPECT_EQ(axes[1].dwOfs, 4u);
    std::vector<DIDEVICEOBJECTINSTANCEA> all;
    ASSERT_EQ(device->EnumObjects(CollectObject, &all, DIDFT_ALL), DI_OK);
    // Counts the objects of the controller, not the 52 entries of the format.
    EXPECT_EQ(all.size(), 3u + 2u + 1u);

    DIPROPRANGE range{};
    // With DIPH_BYID the object is named by its type and instance, taken here from the
    // enumeration.
    range.diph = {sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), axes[1].dwType, DIPH_BYID};
    ASSERT_EQ(device->GetProperty(DIPROP_RANGE, &range.diph), DI_OK);
    EXPECT_EQ(range.lMin, 0);
    EXPECT_EQ(range.lMax, 65535);

    // A set range scales the reading; an empty one is refused.
    range.lMin = -1000;
    range.lMax = 1000;
    // The range can't be changed while the device is acquired, hence the Unacquire before the next
    // try.
    EXPECT_EQ(device->SetProperty(DIPROP_RANGE, &range.diph), DIERR_ACQUIRED);
    ASSERT_EQ(device->Unacquire(), DI_OK);
    ASSERT_EQ(device->SetProperty(DIPROP_RANGE, &range.diph), DI_OK);
    range.lMax = range.lMin;
    // A range from -1000 to -1000 is refused and must leave the one set before in force, as the
    // readings below show.
    EXPECT_EQ(device->SetProperty(DIPROP_RANGE, &range.diph), DIERR_INVALIDPARAM);
    ASSERT_EQ(device->Acquire(), DI_OK);
    SDL_JoystickSetVirtualAxis(joystick, 1, 32767);
    EXPECT_EQ(Read(device).lY, 1000);
    SDL_JoystickSetVirtualAxis(joystick, 1, -32768);
    EXPECT_EQ(Read(device).lY, -1000);

    // Offset 4 is the same Y axis that was named by ID above. The refused call left lMax at -1000
    // in the structure, so the 1000 found next must come from the device.
    range.diph.dwHow = DIPH_BYOFFSET;
    range.diph.dwObj = 4;
    ASSERT_EQ(device->GetProperty(DIPROP_RANGE, &range.diph), DI_OK);
    EXPECT_EQ(range.lMin, -1000);
    EXPECT_EQ(range.lMax, 1000);
    range.diph.dwObj = 120; // a button
    EXPECT_EQ(device->GetProperty(DIPROP_RANGE, &range.diph), DIERR_UNSUPPORTED);
    // 2 * 24 + 3 * 4 = 60 is an axis of the acceleration aspect. The format names it, but no
    // object of this controller fills it.
    range.diph.dwObj = 60;
    EXPECT_EQ(device->GetProperty(DIPROP_RANGE, &range.diph), DIERR_NOTFOUND);
    range.diph.dwHow = DIPH_DEVICE;
    EXPECT_EQ(device->GetProperty(DIPROP_RANGE, &range.diph), DIERR_INVALIDPARAM);
}

TEST_F(DinputJoystickTest, AnAxisCanBeGivenAnEmptyRange) {
    SDL_Joystick* joystick = Attach();
    // SetProperty refuses an empty range, so a test switch makes the axis report one.
    dinput_testing::SetReportedAxisRange(0, 0, 500, 500);
    IDirectInputDevice8A* device = Open(0);
    ASSERT_NE(device, nullptr);
    std::vector<DIDEVICEOBJECTINSTANCEA> axes;
    ASSERT_EQ(device->EnumObjects(CollectObject, &axes, DIDFT_AXIS), DI_OK);
    DIPROPRANGE range{};
    range.diph = {sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), axes[0].dwType, DIPH_BYID};
    ASSERT_EQ(device->GetProperty(DIPROP_RANGE, &range.diph), DI_OK);
    EXPECT_EQ(range.lMin, 500);
    EXPECT_EQ(range.lMax, 500);
    SDL_JoystickSetVirtualAxis(joystick, 0, 12345);
    // With both ends at 500 the position no longer matters: 12345 has to read as 500 too.
    EXPECT_EQ(Read(device).lX, 500);
}

TEST_F(DinputJoystickTest, ForegroundControllerIsLostWithTheFocusAndRegained) {
    SDL_Joystick* joystick = Attach();
    IDirectInputDevice8A* device = Open(0);
    ASSERT_NE(device, nullptr);
    SDL_JoystickSetVirtualButton(joystick, 2, SDL_PRESSED);
    EXPECT_EQ(Read(device).rgbButtons[2], 0x80);

    Focus(false);
    // Poll is the first call to meet the loss and reports it as lost input. From then on the
    // device counts as not acquired, so the read after it gives another code.
    EXPECT_EQ(device->Poll(), DIERR_INPUTLOST);
    Read(device, DIERR_NOTACQUIRED);
    // A foreground device can't be acquired while its window lacks the focus.
    EXPECT_EQ(device->Acquire(), DIERR_OTHERAPPHASPRIO);
    Focus(true);
    ASSERT_EQ(device->Acquire(), DI_OK);
    // The button was never let go in SDL, so it must read as pressed after Acquire without a new
    // press.
    EXPECT_EQ(Read(device).rgbButtons[2], 0x80);
}

TEST_F(DinputJoystickTest, UnpluggedControllerFailsItsReadsAndTheOtherKeepsWorking) {
    Attach();
    SDL_Joystick* second = Attach();
    IDirectInputDevice8A* first = Open(0);
    IDirectInputDevice8A* lost = Open(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(lost, nullptr);
    // Pressed on the controller that stays, so the last check sees a live reading and not just
    // zeros.
    SDL_JoystickSetVirtualButton(joysticks_[0], 1, SDL_PRESSED);
    (void)second;
    ASSERT_EQ(SDL_JoystickDetachVirtual(1), 0);
    SDL_JoystickUpdate();

    DIJOYSTATE state{};
    // The first read after the removal reports the loss and ends the acquisition. Acquire then
    // fails as well, so the second read finds the device not acquired.
    EXPECT_EQ(lost->GetDeviceState(sizeof(state), &state), DIERR_INPUTLOST);
    EXPECT_EQ(lost->Acquire(), DIERR_UNPLUGGED);
    EXPECT_EQ(lost->GetDeviceState(sizeof(state), &state), DIERR_NOTACQUIRED);
    EXPECT_EQ(Read(first).rgbButtons[1], 0x80);
}

TEST_F(DinputJoystickTest, EnumerationCallbackMayReleaseTheDevice) {
    Attach();
    const std::vector<DIDEVICEINSTANCEA> found = Enumerate();
    IDirectInputDevice8A* device = nullptr;
    // Created directly and not through Open, which would list it in devices_ for TearDown to
    // release a second time.
    ASSERT_EQ(input_->CreateDevice(found.at(0).guidInstance, &device, nullptr), DI_OK);
    int calls = 0;
    struct Context {
        IDirectInputDevice8A* device;
        int* calls;
    } context{device, &calls};
    // Without captures the lambda converts to a plain callback pointer, so what it needs comes
    // through the context.
    const auto releaseAndStop = [](const DIDEVICEOBJECTINSTANCEA*, LPVOID data) -> BOOL {
        auto* c = static_cast<Context*>(data);
        ++*c->calls;
        // This gives up the test's only reference while EnumObjects is still running, so the
        // device has to last until that call returns.
        c->device->Release();
        return DIENUM_STOP;
    };
    EXPECT_EQ(device->EnumObjects(releaseAndStop, &context, DIDFT_AXIS), DI_OK);
    // The controller has three axes; one call shows that DIENUM_STOP was obeyed.
    EXPECT_EQ(calls, 1);
}

TEST_F(DinputJoystickTest, FailureSwitchesFailTheirCalls) {
    using dinput_testing::Call;
    Attach();
    Attach();
    std::vector<DIDEVICEOBJECTINSTANCEA> objects;
    IDirectInputDevice8A* device = nullptr;

    // The index picks the controller: the one at 1 can't be created, the one at 0 still can, and
    // the enumeration lists both.
    dinput_testing::FailCall(Call::CreateDevice, 1);
    const std::vector<DIDEVICEINSTANCEA> found = Enumerate();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(input_->CreateDevice(found[1].guidInstance, &device, nullptr), DIERR_DEVICENOTREG);
    ASSERT_EQ(input_->CreateDevice(found[0].guidInstance, &device, nullptr), DI_OK);
    devices_.push_back(device);

    dinput_testing::FailCall(Call::EnumObjects, 0);
    EXPECT_EQ(device->EnumObjects(CollectObject, &objects, DIDFT_AXIS), DIERR_GENERIC);
    // The failure comes before the callback has been given a single object.
    EXPECT_TRUE(objects.empty());

    dinput_testing::FailCall(Call::GetProperty);
    DIPROPRANGE range{};
    range.diph = {sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), DIDFT_ABSAXIS, DIPH_BYID};
    EXPECT_EQ(device->GetProperty(DIPROP_RANGE, &range.diph), DIERR_GENERIC);

    dinput_testing::FailCall(Call::EnumDevices);
    Found none;
    EXPECT_EQ(input_->EnumDevices(DI8DEVCLASS_GAMECTRL, CollectDevice, &none, 0), DIERR_GENERIC);
    EXPECT_TRUE(none.devices.empty());

    // Only the read is made to fail, so setting the format and acquiring must still work. The
    // switches set earlier aren't reset, and the steps from here on don't use those calls.
    dinput_testing::FailCall(Call::GetDeviceState, 0);
    ASSERT_EQ(device->SetDataFormat(format_.Get()), DI_OK);
    ASSERT_EQ(device->Acquire(), DI_OK);
    DIJOYSTATE state{};
    EXPECT_EQ(device->GetDeviceState(sizeof(state), &state), DIERR_INPUTLOST);
}

// Runs without the fixture, so it has to reset the switches itself, both before and after.
TEST(DinputCreation, FailsAsTheSwitchesSay) {
    using dinput_testing::Call;
    dinput_testing::Reset();
    // The start value isn't null, so the check below proves that the failed call wrote null. An
    // interface ID in the class's place names no registered class.
    LPVOID object = reinterpret_cast<LPVOID>(1);
    EXPECT_EQ(
        CoCreateInstance(IID_IDirectInput8A, nullptr, CLSCTX_ALL, IID_IDirectInput8A, &object),
        REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(CoCreateInstance(CLSID_DirectInput8, nullptr, CLSCTX_ALL, GUID_SysKeyboard, &object),
              DIERR_NOINTERFACE);

    ASSERT_EQ(
        CoCreateInstance(CLSID_DirectInput8, nullptr, CLSCTX_ALL, IID_IDirectInput8A, &object),
        DI_OK);
    auto* input = static_cast<IDirectInput8A*>(object);
    IDirectInputDevice8A* device = nullptr;
    // The object exists but is of no use until Initialize has succeeded.
    EXPECT_EQ(input->CreateDevice(GUID_SysKeyboard, &device, nullptr), DIERR_NOTINITIALIZED);
    // A version below the supported one gives the beta code, and one above it the old code, since
    // the library is then the older side.
    EXPECT_EQ(input->Initialize(nullptr, 0x0700), DIERR_BETADIRECTINPUTVERSION);
    EXPECT_EQ(input->Initialize(nullptr, 0x0900), DIERR_OLDDIRECTINPUTVERSION);
    dinput_testing::FailCall(Call::Initialize);
    EXPECT_EQ(input->Initialize(nullptr, DIRECTINPUT_VERSION), DIERR_NOTINITIALIZED);
    dinput_testing::Reset();
    // The same object must initialise once the switch is cleared, so the failed tries may not
    // leave it unusable.
    ASSERT_EQ(input->Initialize(nullptr, DIRECTINPUT_VERSION), DI_OK);
    dinput_testing::FailCall(Call::CreateDevice, dinput_testing::kKeyboard);
    EXPECT_EQ(input->CreateDevice(GUID_SysKeyboard, &device, nullptr), DIERR_DEVICENOTREG);
    // Release returns the references left; 0 shows that the failed CreateDevice calls kept none.
    EXPECT_EQ(input->Release(), 0u);

    dinput_testing::FailCall(Call::CoCreateInstance);
    EXPECT_EQ(
        CoCreateInstance(CLSID_DirectInput8, nullptr, CLSCTX_ALL, IID_IDirectInput8A, &object),
        REGDB_E_CLASSNOTREG);
    dinput_testing::Reset();
}

} // namespace
