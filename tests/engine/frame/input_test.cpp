/*
 * Tests the input module from device start to per-frame readings, using virtual SDL joysticks,
 * pushed SDL events and a DirectInput layer whose calls can be made to fail. A test attaches its
 * controllers, calls InitializeDirectInput, changes the simulated devices and calls Poll, which
 * drains the message queue and then runs UpdateInput. The getters return what that poll recorded.
 * Set-up failures are judged by three things together: the return value, the log text and the
 * captured message boxes. Failures and axis ranges must be arranged before the start, since the
 * set-up reads them.
 */
#include "frame/input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>

#include "dinput/dinput.h"
#include "dinput/dinput_testing.h"
#include "frame/app_settings.h"
#include "frame/log.h"
#include "program_folder.h"
#include "support/file_text.h"
#include "win32/win32_testing.h"

namespace {

using testing::HasSubstr;
using testing::Not;
using win32_testing::MessageBoxCall;

LRESULT TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// A main window on SDL's dummy driver, a log in a temporary program folder, captured
// message boxes, and virtual SDL joysticks attached before the module starts.
class InputTest : public testing::Test {
protected:
    void SetUp() override {
        // Clears failures and ranges that an earlier test may have left in the shared DirectInput
        // layer.
        dinput_testing::Reset();
        ASSERT_EQ(SetLogFile("debug.log"), 1);
        // The log is opened before the module starts, because the start writes the lines that many
        // tests search for.
        StartLogFile();
        // Records each box and answers OK at once, so that no test waits for a user.
        win32_testing::SetMessageBoxHook([this](const MessageBoxCall& call) {
            boxes_.push_back(call);
            return IDOK;
        });
        WNDCLASSA windowClass = {};
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = TestWindowProc;
        windowClass.lpszClassName = "InputTest";
        RegisterClassA(&windowClass);
        window_ = CreateWindowExA(0, "InputTest", "Input", WS_CAPTION | WS_SYSMENU, 40, 30, 646,
                                  505, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        SetWindowHandle(window_);
        // The dummy video driver gives no window the keyboard focus, and SDL drops joystick
        // changes without it unless background events are allowed.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // The joystick subsystem must be running before a test can attach a virtual controller.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    }

    void TearDown() override {
        // The module lets go of its devices first, while the joysticks and the window they depend
        // on still exist.
        DestroyDirectInput();
        for (SDL_Joystick* joystick : joysticks_) {
            SDL_JoystickClose(joystick);
        }
        // Goes from the highest index down, because detaching a device moves the later ones to
        // lower indexes.
        for (int i = SDL_NumJoysticks() - 1; i >= 0; --i) {
            SDL_JoystickDetachVirtual(i);
        }
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        SetWindowHandle(nullptr);
        DestroyWindow(window_);
        // The hook holds a pointer to this fixture, so it must not outlive it.
        win32_testing::SetMessageBoxHook({});
        dinput_testing::Reset();
    }

    // Attaches a virtual controller with six axes (eight: two sliders too), 16 buttons and
    // four hats.
    SDL_Joystick* AttachJoystick(int axes = 6) {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, 16, 4);
        EXPECT_GE(index, 0) << SDL_GetError();
        // The controller has to be open for its virtual buttons, axes and hats to be set. The
        // handle is kept in joysticks_ for TearDown to close.
        SDL_Joystick* joystick = SDL_JoystickOpen(index);
        EXPECT_NE(joystick, nullptr) << SDL_GetError();
        joysticks_.push_back(joystick);
        return joystick;
    }

    static void Pump() {
        MSG message;
        // Fetching a message also lets the window layer take in pending SDL events. The loop ends
        // when none are left.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    static void PushKey(SDL_Scancode scancode, bool down) {
        SDL_Event event = {};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        // The key code is derived from the scancode, so that both fields of the event agree as
        // they would for a real key.
        event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        SDL_PushEvent(&event);
    }
    void PushWindowEvent(SDL_WindowEventID id) const {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(id);
        SDL_PushEvent(&event);
    }
    static void Poll() {
        // The events must be taken in before UpdateInput samples the devices, or the poll would
        // miss what the test has just pushed.
        Pump();
        UpdateInput();
    }
    // Returns the state by value and, when asked, the result of GetJoystickState, which tells
    // whether a record exists for that index.
    static JoystickState Joystick(int index, int* exists = nullptr) {
        JoystickState state;
        const int result = GetJoystickState(index, &state);
        if (exists != nullptr) {
            *exists = result;
        }
        return state;
    }
    std::string LogText() const {
        // A missing log reads as an empty text, so a search fails as an ordinary expectation.
        return test_support::ReadFileBytes(folder_.File("debug.log")).value_or("");
    }

    test_support::ProgramFolder folder_;
    HWND window_ = nullptr;
    std::vector<SDL_Joystick*> joysticks_;
    std::vector<MessageBoxCall> boxes_;
};

// ---------------------------------------------------------------------------------------
// Conversions.

TEST(InputConversionTest, AxisRescale) {
    struct Case {
        std::int32_t value, center, half, expected;
    };
    // The result is (value - center) x 65535 / half. For 0 in 0..65535 that is -32767 x 65535 /
    // 32768, which truncates to -65533; for 0 in 0..3 it is -65535 / 2, giving -32767. In the last
    // row the difference alone, 4294967294, exceeds 32 bits, so the arithmetic must be wider
    // before the clamp.
    const Case cases[] = {
        {65535, 32767, 32768, 65535}, // 0..65535: maximum
        {0, 32767, 32768, -65533},    // minimum, truncated toward zero
        {32767, 32767, 32768, 0},     // centre
        {3, 1, 2, 65535},             // 0..3: centre 1, half range 2
        {0, 1, 2, -32767},
        {-1000, -400, 600, -65535}, // -1000..200
        {7, 5, 0, 0},               // an empty range reads 0 instead of dividing by zero
        {2147483647, -2147483647, 1, 2147483647}, // far outside its range: clamped
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RescaleJoystickAxis(c.value, c.center, c.half), c.expected)
            << c.value << " " << c.center << " " << c.half;
    }
}

TEST(InputConversionTest, PointOfView) {
    // A centred hat is recognised by its low 16 bits being 0xFFFF, whatever the upper half holds.
    // Other values are hundredths of a degree and are divided with truncation: 31599 becomes 315.
    EXPECT_EQ(PovToDegrees(0xFFFFFFFFu), -1);
    EXPECT_EQ(PovToDegrees(0x0000FFFFu), -1);
    EXPECT_EQ(PovToDegrees(9000), 90);
    EXPECT_EQ(PovToDegrees(0), 0);
    EXPECT_EQ(PovToDegrees(31599), 315);
}

// ---------------------------------------------------------------------------------------
// Start and stop.

TEST_F(InputTest, StartLogsTheDevicesAndStopReleasesThem) {
    AttachJoystick();
    ASSERT_EQ(InitializeDirectInput(nullptr), 1);
    EXPECT_TRUE(boxes_.empty());
    // Stops the module explicitly, since the release lines must be in the log before it is read.
    DestroyDirectInput();
    const std::string log = LogText();
    EXPECT_THAT(log, HasSubstr("\n============================================== Initialize "
                               "DirectInput\n"));
    EXPECT_THAT(log, HasSubstr("  ■ 使用可能な最大ジョイスティック数 [16]\n"));
    EXPECT_THAT(log, HasSubstr("キー\n"));
    EXPECT_THAT(log, HasSubstr("        6軸 16ボタン 4Pov\n"));
    EXPECT_THAT(log, HasSubstr("        ForceFeedback   [NO]\n"));
    EXPECT_THAT(log, HasSubstr("        Polling         [YES]\n"));
    EXPECT_THAT(log, HasSubstr("( 0 ～ 65535 )\n"));
    // The whole block is matched as one string, which also fixes the order: controllers, then the
    // keyboard, then the object that created them.
    EXPECT_THAT(log, HasSubstr("\n============================================== Destroy "
                               "DirectInput\n"
                               "  ■ Release Joystick Device [0]\n"
                               "  ■ Release Keyboard Device\n"
                               "  ■ Release DirectInput Object\n"));
}

TEST_F(InputTest, StopWithoutStartIsHarmless) {
    DestroyDirectInput();
    DestroyDirectInput();
    UpdateInput();
    EXPECT_EQ(GetKeyDown(DIK_Z), 0);
    // The destination may be null when a caller just wants to know whether a record exists.
    EXPECT_EQ(GetJoystickState(0, nullptr), 0);
    EXPECT_THAT(LogText(), Not(HasSubstr("Release")));
}

TEST_F(InputTest, WithoutDirectInputTheStartFailsWithTheBox) {
    // Fails the creation of the DirectInput object itself. Of the two start failures tested, this
    // is the one that shows the user a box.
    dinput_testing::FailCall(dinput_testing::Call::CoCreateInstance);
    EXPECT_EQ(InitializeDirectInput(nullptr), 0);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "DirectX8.1が正しくインストールされていない可能性があります");
    EXPECT_EQ(boxes_[0].caption, "Error");
    EXPECT_THAT(LogText(), HasSubstr("  エラー : DirectInputオブジェクトの生成に失敗\n"
                                     "    [ DirectX8.1以降をインストールしてください。 ]\n"));
}

TEST_F(InputTest, AnUninitialisableObjectFailsTheStartWithoutABox) {
    dinput_testing::FailCall(dinput_testing::Call::Initialize);
    EXPECT_EQ(InitializeDirectInput(nullptr), 0);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_THAT(LogText(), HasSubstr("  エラー : DirectInputオブジェクトの初期化に失敗\n"));
    DestroyDirectInput();
    // The failed start has already given up the object, so a later stop finds nothing to release.
    EXPECT_THAT(LogText(), Not(HasSubstr("Release DirectInput Object")));
}

// A keyboard set-up step that fails ends only the keyboard's set-up: the controllers still
// start. A keyboard without a device or a data format reads 0 for good; one whose cooperative
// level or buffer size failed is kept: the first poll acquires it, the second reads it.
TEST_F(InputTest, AFailingKeyboardStepLeavesTheRestRunning) {
    struct Case {
        dinput_testing::Call call;
        const char* line;
        bool kept;
    };
    // The kept column separates the steps: the first two leave no usable keyboard, the last two
    // leave one that can still be acquired.
    const Case cases[] = {
        {dinput_testing::Call::CreateDevice, "      エラー : キーボードデバイスの生成に失敗\n",
         false},
        {dinput_testing::Call::SetDataFormat, "      エラー : データフォーマットの設定に失敗\n",
         false},
        {dinput_testing::Call::SetCooperativeLevel, "      エラー : 協調レベルの設定に失敗\n",
         true},
        {dinput_testing::Call::SetProperty, "      エラー : プロパティの設定に失敗\n", true},
    };
    SDL_Joystick* joystick = AttachJoystick();
    for (const Case& c : cases) {
        dinput_testing::Reset();
        // Limits the failure to the keyboard, so the same call still succeeds for the controller.
        dinput_testing::FailCall(c.call, dinput_testing::kKeyboard);
        // The log grows over all the cases. Remembering its length lets each case search its own
        // part.
        const std::size_t logStart = LogText().size();
        ASSERT_EQ(InitializeDirectInput(nullptr), 1) << c.line;
        EXPECT_THAT(LogText().substr(logStart), HasSubstr(c.line));
        PushKey(SDL_SCANCODE_Z, true);
        SDL_JoystickSetVirtualButton(joystick, 0, SDL_PRESSED);
        // One poll is enough for the controller but not for the keyboard, which reads 0 here in
        // all four cases.
        Poll();
        EXPECT_EQ(GetKeyDown(DIK_Z), 0) << c.line;
        int exists = 0;
        EXPECT_EQ(Joystick(0, &exists).button[0], 1) << c.line;
        EXPECT_EQ(exists, 1) << c.line;
        Poll();
        EXPECT_EQ(GetKeyDown(DIK_Z), c.kept ? 1 : 0) << c.line;
        int key = 0;
        // The key went down before the keyboard was acquired, and no buffered press is reported
        // for it in any of the cases.
        EXPECT_EQ(GetBufferedKey(&key), 0) << c.line;
        // Lets go of the key and the button, so that the next case does not begin with them held.
        // Pump is enough, because no reading is wanted.
        PushKey(SDL_SCANCODE_Z, false);
        SDL_JoystickSetVirtualButton(joystick, 0, SDL_RELEASED);
        Pump();
        DestroyDirectInput();
        const std::string log = LogText().substr(logStart);
        EXPECT_EQ(log.find("Release Keyboard Device") != std::string::npos, c.kept) << c.line;
    }
}

// ---------------------------------------------------------------------------------------
// Controllers.

TEST_F(InputTest, ControllerStateIsConvertedByThePoll) {
    // Eight axes are asked for because axis 7 feeds the second slider checked below.
    SDL_Joystick* joystick = AttachJoystick(8);
    ASSERT_EQ(InitializeDirectInput(nullptr), 1);

    // SDL's value + 32768 is the reading in DirectInput's default range 0..65535.
    struct AxisCase {
        Sint16 sdlX;
        std::int32_t x;
        Sint16 sdlY;
        std::int32_t y;
    };
    // Worked through: 32767 reads 65535 and gives (65535 - 32767) x 65535 / 32768 = 65535, while
    // -32768 reads 0 and gives -65533. SDL's -1 is the exact centre, so SDL's 0 lies one step
    // above it and gives 1.
    const AxisCase axes[] = {
        {32767, 65535, -32768, -65533},
        {-32768, -65533, 32767, 65535},
        {-1, 0, 0, 1}, // 32768: (32768 - 32767) x 65535 / 32768, truncated
    };
    for (const AxisCase& c : axes) {
        // X and Y are rescaled by the poll. Axis 2 (Z) and the slider get the same inputs, to show
        // that they keep the plain 0..65535 reading.
        SDL_JoystickSetVirtualAxis(joystick, 0, c.sdlX);
        SDL_JoystickSetVirtualAxis(joystick, 1, c.sdlY);
        SDL_JoystickSetVirtualAxis(joystick, 2, c.sdlX);
        SDL_JoystickSetVirtualAxis(joystick, 7, c.sdlY);
        Poll();
        const JoystickState state = Joystick(0);
        EXPECT_EQ(state.position[0], c.x) << c.sdlX;
        EXPECT_EQ(state.position[1], c.y) << c.sdlY;
        EXPECT_EQ(state.position[2], c.sdlX + 32768) << "Z is left as read";
        // The sliders' other aspects share their words and must not clear the position.
        EXPECT_EQ(state.slider[1], c.sdlY + 32768);
    }

    // Hat 0 points right, which is 90 degrees; hat 1 is centred and must read -1 instead of 0,
    // since 0 means up.
    SDL_JoystickSetVirtualHat(joystick, 0, SDL_HAT_RIGHT);
    SDL_JoystickSetVirtualHat(joystick, 1, SDL_HAT_CENTERED);
    SDL_JoystickSetVirtualButton(joystick, 0, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(joystick, 7, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(joystick, 8, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(joystick, 15, SDL_PRESSED);
    Poll();
    int exists = 0;
    JoystickState state = Joystick(0, &exists);
    EXPECT_EQ(exists, 1);
    EXPECT_EQ(state.pov[0], 90);
    EXPECT_EQ(state.pov[1], -1);
    const std::vector<int> buttons(state.button, state.button + 16);
    // The first eight buttons are reduced to 0 or 1, while those from index 8 on keep the raw
    // 0x80. Code that compares a button with 1 therefore misses the upper eight.
    EXPECT_EQ(buttons, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 1, 0x80, 0, 0, 0, 0, 0, 0, 0x80}));

    SDL_JoystickSetVirtualButton(joystick, 0, SDL_RELEASED);
    SDL_JoystickSetVirtualButton(joystick, 8, SDL_RELEASED);
    Poll();
    state = Joystick(0);
    EXPECT_EQ(state.button[0], 0);
    EXPECT_EQ(state.button[8], 0);
}

TEST_F(InputTest, TheAxisRangeSetsCentreAndHalfRange) {
    // The arguments are the controller, the axis, and the lowest and highest value. The centre is
    // the truncated middle, (0 + 3) / 2 = 1, and the half range is the distance from there to the
    // top, 3 - 1 = 2.
    dinput_testing::SetReportedAxisRange(0, 0, 0, 3);       // centre 1, half range 2
    dinput_testing::SetReportedAxisRange(0, 1, -1000, 200); // centre -400, half range 600
    SDL_Joystick* joystick = AttachJoystick();
    ASSERT_EQ(InitializeDirectInput(nullptr), 1);
    EXPECT_THAT(LogText(), HasSubstr("( 0 ～ 3 )\n"));
    EXPECT_THAT(LogText(), HasSubstr("( -1000 ～ 200 )\n"));

    // Full deflection reaches the top of both reported ranges: (3 - 1) x 65535 / 2 and (200 + 400)
    // x 65535 / 600 are both 65535.
    SDL_JoystickSetVirtualAxis(joystick, 0, 32767);
    SDL_JoystickSetVirtualAxis(joystick, 1, 32767);
    Poll();
    EXPECT_EQ(Joystick(0).position[0], 65535);
    EXPECT_EQ(Joystick(0).position[1], 65535);
    SDL_JoystickSetVirtualAxis(joystick, 0, -32768);
    SDL_JoystickSetVirtualAxis(joystick, 1, -32768);
    Poll();
    // The lower end is not symmetrical when the centre was truncated: (0 - 1) x 65535 / 2 gives
    // -32767, while the even range on Y reaches -65535.
    EXPECT_EQ(Joystick(0).position[0], -32767);
    EXPECT_EQ(Joystick(0).position[1], -65535);
}

TEST_F(InputTest, AnEmptyAxisRangeReadsZero) {
    // Lowest and highest are equal, so the half range is 0 and X would divide by zero without a
    // special case. Y keeps its normal range and shows that the case is decided for each axis.
    dinput_testing::SetReportedAxisRange(0, 0, 5, 5);
    SDL_Joystick* joystick = AttachJoystick();
    ASSERT_EQ(InitializeDirectInput(nullptr), 1);
    SDL_JoystickSetVirtualAxis(joystick, 0, 20000);
    SDL_JoystickSetVirtualAxis(joystick, 1, 32767);
    Poll();
    EXPECT_EQ(Joystick(0).position[0], 0);
    EXPECT_EQ(Joystick(0).position[1], 65535);
}

TEST_F(InputTest, WhenTheSecondControllerFailsToReadTheFirstKeepsItsState) {
    SDL_Joystick* first = AttachJoystick();
    SDL_Joystick* second = AttachJoystick();
    ASSERT_EQ(InitializeDirectInput(nullptr), 1);
    // The number picks the second controller; the first one reads normally. It is set after the
    // start, so the set-up succeeds and the failure appears in the poll.
    dinput_testing::FailCall(dinput_testing::Call::GetDeviceState, 1);
    SDL_JoystickSetVirtualButton(first, 3, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(first, 0, 32767);
    SDL_JoystickSetVirtualButton(second, 3, SDL_PRESSED);
    Poll();
    int exists = 0;
    const JoystickState one = Joystick(0, &exists);
    EXPECT_EQ(exists, 1);
    EXPECT_EQ(one.button[3], 1);
    EXPECT_EQ(one.position[0], 65535);
    const JoystickState two = Joystick(1, &exists);
    // The record still exists after a failed read. The result of GetJoystickState says that the
    // controller was set up, not that its last reading worked, and the state is zero.
    EXPECT_EQ(exists, 1);
    EXPECT_EQ(two.button[3], 0);
    EXPECT_EQ(two.position[0], 0);
}

TEST_F(InputTest, OnlyTheControllersWithinTheLimitGetRecords) {
    struct Case {
        UINT slots;
        const char* line;
        int records;
    };
    AttachJoystick();
    AttachJoystick();
    AttachJoystick();
    // A limit of 2 leaves out the third controller and 0 leaves out all three. The limit 40 is cut
    // to the 16 records of the table, and the 3 attached controllers all get one.
    for (const Case& c :
         {Case{2, "数 [2]\n", 2}, Case{0, "数 [0]\n", 0}, Case{40, "数 [16]\n", 3}}) {
        dinput_testing::SetJoystickSlotCount(c.slots);
        ASSERT_EQ(InitializeDirectInput(nullptr), 1);
        EXPECT_THAT(LogText(), HasSubstr(c.line));
        UpdateInput();
        // Goes one index past the attached controllers, so that a record too many would show as
        // well.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(GetJoystickState(i, nullptr), i < c.records ? 1 : 0) << c.slots << " " << i;
        }
        DestroyDirectInput();
    }
}

// A failing set-up step releases that controller and skips the rest of its set-up (no
// Acquire on a released device); the other controllers are unaffected.
TEST_F(InputTest, AFailingControllerStepReleasesOnlyThatController) {
    struct Case {
        dinput_testing::Call call;
        const char* line;
    };
    // The four steps cover the set-up from the data format to the reading of the axis ranges; each
    // of them must end in the release of controller 0.
    const Case cases[] = {
        {dinput_testing::Call::SetDataFormat, "   エラー : データフォーマットの設定に失敗\n"},
        {dinput_testing::Call::SetCooperativeLevel, "   エラー : 協調レベルの設定に失敗\n"},
        {dinput_testing::Call::EnumObjects, "   ERROR EnumObjects Azis\n"},
        {dinput_testing::Call::GetProperty, "軸データ取得に失敗\n"},
    };
    AttachJoystick();
    SDL_Joystick* second = AttachJoystick();
    for (const Case& c : cases) {
        // Removes the failure of the previous case, so that one step fails at a time.
        dinput_testing::Reset();
        dinput_testing::FailCall(c.call, 0);
        ASSERT_EQ(InitializeDirectInput(nullptr), 1) << c.line;
        EXPECT_THAT(LogText(), HasSubstr(c.line));
        SDL_JoystickSetVirtualButton(second, 1, SDL_PRESSED);
        Poll();
        int exists = 1;
        const JoystickState released = Joystick(0, &exists);
        EXPECT_EQ(exists, 0) << c.line;
        EXPECT_EQ(released.button[1], 0) << c.line;
        // The second controller keeps index 1. Releasing the first leaves a gap in the table and
        // does not move the others down.
        EXPECT_EQ(Joystick(1, &exists).button[1], 1) << c.line;
        EXPECT_EQ(exists, 1) << c.line;
        DestroyDirectInput();
        EXPECT_THAT(LogText(), Not(HasSubstr("Release Joystick Device [0]"))) << c.line;
        EXPECT_THAT(LogText(), HasSubstr("Release Joystick Device [1]")) << c.line;
        // Starts an empty log for the next case. The check that a release line is absent covers
        // the whole file, so older lines must not remain.
        DiscardLogFile();
        ASSERT_EQ(SetLogFile("debug.log"), 1);
        StartLogFile();
    }
}

TEST_F(InputTest, AFailedEnumerationLeavesNoControllers) {
    AttachJoystick();
    dinput_testing::FailCall(dinput_testing::Call::EnumDevices);
    // The start still succeeds: a game without controllers can be played from the keyboard.
    ASSERT_EQ(InitializeDirectInput(nullptr), 1);
    EXPECT_THAT(LogText(), HasSubstr("  エラー : ジョイスティックデバイスの列挙に失敗\n"));
    UpdateInput();
    EXPECT_EQ(GetJoystickState(0, nullptr), 0);
}

TEST_F(InputTest, AControllerThatCannotBeCreatedEndsTheEnumeration) {
    AttachJoystick();
    AttachJoystick();
    // Fails just the first of the two. The second could be created, but the enumeration stops
    // before reaching it, so neither index has a record.
    dinput_testing::FailCall(dinput_testing::Call::CreateDevice, 0);
    ASSERT_EQ(InitializeDirectInput(nullptr), 1);
    EXPECT_THAT(LogText(), HasSubstr("        エラー : デバイスの生成に失敗\n"));
    EXPECT_EQ(GetJoystickState(0, nullptr), 0);
    EXPECT_EQ(GetJoystickState(1, nullptr), 0);
}

TEST_F(InputTest, JoystickIndexOutsideTheTableZeroesTheDestination) {
    AttachJoystick();
    ASSERT_EQ(InitializeDirectInput(nullptr), 1);
    for (const int index : {-1, 16, 1000}) {
        JoystickState state;
        // Fills the state with a pattern first, so that the zeros below must have been written by
        // the call, even though it reports failure.
        std::memset(&state, 0x5A, sizeof state);
        EXPECT_EQ(GetJoystickState(index, &state), 0) << index;
        EXPECT_EQ(state.position[0], 0) << index;
        EXPECT_EQ(state.button[15], 0) << index;
    }
    EXPECT_EQ(GetPadRecord(16), nullptr);
    // The table has 16 records whatever is attached, so index 15 gives a valid pointer with a
    // single controller present.
    EXPECT_NE(GetPadRecord(15), nullptr);
}

// ---------------------------------------------------------------------------------------
// Keyboard.

TEST_F(InputTest, KeysFollowTheKeyboardAndFocusLossClearsThem) {
    ASSERT_EQ(InitializeDirectInput(nullptr), 1);
    PushKey(SDL_SCANCODE_Z, true);
    PushKey(SDL_SCANCODE_UP, true);
    Poll();
    EXPECT_EQ(GetKeyDown(DIK_Z), 1);
    EXPECT_EQ(GetKeyDown(DIK_UP), 1);
    EXPECT_EQ(GetKeyDown(DIK_X), 0);
    // Key codes outside 0..255 read as not pressed, so a caller need not check the range.
    EXPECT_EQ(GetKeyDown(-1), 0);
    EXPECT_EQ(GetKeyDown(256), 0);

    // No key release is pushed, so the keys must be cleared because of the lost focus alone;
    // otherwise they would stay held.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Poll();
    EXPECT_EQ(GetKeyDown(DIK_Z), 0);
    EXPECT_EQ(GetKeyDown(DIK_UP), 0);
    PushKey(SDL_SCANCODE_Z, true); // typed into another program
    Poll();
    EXPECT_EQ(GetKeyDown(DIK_Z), 0);

    // The release comes before the focus returns, so that the key is up when the device is
    // acquired and the later 1 can only come from a new press.
    PushKey(SDL_SCANCODE_Z, false);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Poll(); // the lost device is acquired again
    PushKey(SDL_SCANCODE_Z, true);
    Poll();
    EXPECT_EQ(GetKeyDown(DIK_Z), 1);
    PushKey(SDL_SCANCODE_Z, false);
    Poll();
    EXPECT_EQ(GetKeyDown(DIK_Z), 0);
}

// Releases never report a key: press A / release A / press B gives A, then B, then nothing.
TEST_F(InputTest, BufferedKeysGiveThePressesOfThePoll) {
    ASSERT_EQ(InitializeDirectInput(nullptr), 1);
    PushKey(SDL_SCANCODE_A, true);
    PushKey(SDL_SCANCODE_A, false);
    PushKey(SDL_SCANCODE_B, true);
    PushKey(SDL_SCANCODE_B, false);
    // One poll takes in all four events. Both keys are up again by then, so the current state
    // alone would show neither press.
    Poll();
    int key = 0;
    ASSERT_EQ(GetBufferedKey(&key), 1);
    EXPECT_EQ(key, DIK_A);
    ASSERT_EQ(GetBufferedKey(&key), 1);
    EXPECT_EQ(key, DIK_B);
    // The odd value shows that an empty buffer leaves the caller's variable as it was.
    key = -5;
    EXPECT_EQ(GetBufferedKey(&key), 0);
    EXPECT_EQ(key, -5);

    PushKey(SDL_SCANCODE_C, true);
    PushKey(SDL_SCANCODE_C, false);
    Poll();
    // Drops the press of C that the poll has just recorded, before anything has read it.
    ClearKeyBuffer();
    EXPECT_EQ(GetBufferedKey(&key), 0);
    Poll(); // the events belong to the poll that read them
    EXPECT_EQ(GetBufferedKey(&key), 0);
}

// ---------------------------------------------------------------------------------------
// Mouse.

TEST_F(InputTest, MouseButtonsPositionDoubleClicksAndWheel) {
    ASSERT_EQ(InitializeDirectInput(nullptr), 1);
    SDL_Event event = {};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_RIGHT;
    event.button.state = SDL_PRESSED;
    event.button.x = 120;
    event.button.y = 45;
    SDL_PushEvent(&event);
    // Double clicks and the wheel do not come from the pushed event. They are reported through
    // calls of their own and show up in the state after the next poll.
    SetMouseDoubleClickLeft();
    SetMouseDoubleClickMiddle();
    // The steps are added with their sign: 120 - 120 + 240 = 240. The cast makes 0xFF88 negative,
    // as it arrives in a 16-bit message field.
    AddMouseWheel(120);
    AddMouseWheel(static_cast<SHORT>(0xFF88)); // -120
    AddMouseWheel(240);
    Poll();
    MouseState mouse = {};
    GetMouseState(&mouse);
    EXPECT_EQ(mouse.x, 120);
    EXPECT_EQ(mouse.y, 45);
    EXPECT_EQ(mouse.right, 1);
    EXPECT_EQ(mouse.left, 0);
    EXPECT_EQ(mouse.middle, 0);
    EXPECT_EQ(mouse.doubleClickLeft, 1);
    EXPECT_EQ(mouse.doubleClickRight, 0);
    EXPECT_EQ(mouse.doubleClickMiddle, 1);
    EXPECT_EQ(mouse.wheel, 240);

    // Continues from the earlier total: 240 - 360 = -120. A caller that wants the movement of one
    // frame has to subtract the previous value itself.
    AddMouseWheel(-360);
    SetMouseDoubleClickRight();
    Poll();
    GetMouseState(&mouse);
    EXPECT_EQ(mouse.doubleClickLeft, 0); // one poll only
    EXPECT_EQ(mouse.doubleClickMiddle, 0);
    EXPECT_EQ(mouse.doubleClickRight, 1);
    EXPECT_EQ(mouse.wheel, -120); // the total is never reset
    // A poll with no new calls clears the right double click too, while the wheel total stays.
    Poll();
    GetMouseState(&mouse);
    EXPECT_EQ(mouse.doubleClickRight, 0);
    EXPECT_EQ(mouse.wheel, -120);
}

} // namespace
