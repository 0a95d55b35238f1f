// The game's hooks: GameInit's settings from Game.conf, the message callbacks, and GameMain's
// state machine from the start to the exit.

#include "frame/game_hooks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/module_order.h"
#include "dsound/dsound_testing.h"
#include "frame/app_settings.h"
#include "frame/main_window.h"
#include "game/hooks.h"
#include "game/key_config.h"
#include "game/sound_lists.h"
#include "game/states.h"
#include "game_fixture.h"
#include "graphics/texture.h"
#include "sound/sound_thread.h"

namespace {

using game_test::GameFixture;

// Checks the game's hooks from the settings inward: GameInit's values, the message callbacks that
// pass window messages to the current state, and GameMain's run down to its cleanup. GameInit
// comes first wherever settings, callbacks or the main loop are used, since it allocates
// game.keyConfig and sets the callbacks up. GameMain deletes the key configuration and the states
// at its end, so tests that stop before it delete the key configuration themselves. The log is
// started only after GameInit, as in a real run.
struct GameConfCase {
    const char* name;
    const char* text; // null: no Game.conf
    int windowMode;
    int valuesRead; // -1: not found
    int zKeyCode;
};

// GoogleTest finds this overload through the type's namespace, so it has to stay beside
// GameConfCase; failures then print the case's name instead of raw bytes.
void PrintTo(const GameConfCase& row, std::ostream* out) {
    *out << row.name;
}

// A whole file holds 19 values: the window mode and nine pairs. The short one stops after 1 + 4 *
// 2 + 1 = 10, before the pair for Z, so Z keeps its default 44. "Windowed" uses 57 for Z to show
// that the file's value replaces the default.
const GameConfCase kGameConfCases[] = {
    {"Missing", nullptr, 1, -1, 44},
    {"Windowed", "1\n1 200\n1 208\n1 203\n1 205\n1 57\n1 45\n1 42\n1 46\n1 25\n", 1, 19, 57},
    {"FullScreen", "0\n1 200\n1 208\n1 203\n1 205\n1 44\n1 45\n1 42\n1 46\n1 25\n", 0, 19, 44},
    {"AnyOtherValueIsFullScreen", "2\n", 0, 1, 44},
    {"DamagedKeepsTheDefaults", "w1 1 17\n", 1, 0, 44},
    {"ShortKeepsTheDefaults", "1\n1 200\n1 208\n1 203\n1 205\n1", 1, 10, 44},
};

class GameInitTest : public testing::TestWithParam<GameConfCase> {};

TEST_P(GameInitTest, SettingsComeFromGameConfOrTheDefaults) {
    GameFixture fixture;
    const GameConfCase& row = GetParam();
    if (row.text != nullptr) fixture.WriteFile("Game.conf", row.text);
    // Written beforehand so that the check at the end notices both an added line and a log emptied
    // by GameInit.
    fixture.WriteFile("debug.log", "the log of a copy that may be running\n");

    GameInit();

    EXPECT_STREQ(GetApplicationName(), "Korvath");
    int width = 0, height = 0;
    GetScreenSize(&width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(GetFrameRate(), 60);
    EXPECT_EQ(IsShowCursor(), 0);
    EXPECT_EQ(IsShowFps(), 0);
    EXPECT_EQ(IsShowStartupText(), 0);
    EXPECT_EQ(GetUseFlags(), kUseGraphics | kUseInput | kUseSound);
    EXPECT_EQ(IsWindowMode(), row.windowMode);
    ASSERT_NE(game.keyConfig, nullptr);
    EXPECT_EQ(game.keyConfig->keys[kKeyZ].code, row.zKeyCode);
    EXPECT_EQ(GetKeyConfigValuesRead(), row.valuesRead);
    // Nothing reaches the log before the single-instance check has been won.
    EXPECT_EQ(fixture.LogText(), "the log of a copy that may be running\n");
    // No GameMain runs here to delete what GameInit allocated.
    delete game.keyConfig;
}

// The case name becomes part of the test's name, so it must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Files, GameInitTest, testing::ValuesIn(kGameConfCases),
                         [](const auto& test) { return std::string(test.param.name); });

// A state that writes down what it was asked and answers with a fixed index.
class RecordingState : public State {
public:
    // Takes the main loop's id, which Run also returns, so that running it would stay in the same
    // state.
    RecordingState() : State(kStateMainLoop) {}
    int Run() override { return GetId(); }
    int OnKeyDown(int virtualKey, int alt) override {
        calls.push_back("key " + std::to_string(virtualKey) + " " + std::to_string(alt));
        return answer;
    }
    int OnMouseButton(int message, int x, int y) override {
        calls.push_back("button " + std::to_string(message) + " " + std::to_string(x) + " " +
                        std::to_string(y));
        return answer;
    }
    int OnMouseMove(int x, int y, int keyFlags) override {
        calls.push_back("move " + std::to_string(x) + " " + std::to_string(y) + " " +
                        std::to_string(keyFlags));
        return answer;
    }
    // All kinds of calls go into one list as text, so a single comparison checks their arguments
    // and their order across kinds.
    std::vector<std::string> calls;
    int answer = kStateMainLoop;
};

TEST(GameCallbacksTest, EachMessageReachesTheCurrentStateAndItsAnswerBecomesCurrent) {
    GameFixture fixture;
    GameInit();
    delete game.keyConfig;
    RecordingState state;
    // The table now points at an object on the stack; the entry has to be cleared before the test
    // ends.
    game.states[kStateMainLoop] = &state;
    game.currentState = kStateMainLoop;

    // The cast through a signed 32-bit value keeps the sign when LPARAM is 64 bits wide; the low
    // half 0x0001 is x and the high half 0xFFFF is y.
    const LPARAM point = static_cast<LPARAM>(static_cast<std::int32_t>(0xFFFF0001)); // (1, -1)
    CallMessageCallbacks(WM_KEYDOWN, 'Z', 0);
    // Bit 29 of lParam tells whether Alt is held; with 0 the system key arrives at OnKeyDown with
    // alt 0, like an ordinary key.
    CallMessageCallbacks(WM_SYSKEYDOWN, VK_RETURN, 0); // Alt is not down
    for (UINT message : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONUP}) {
        CallMessageCallbacks(message, 0, point);
    }
    // MAKELPARAM cuts -300 to the 16 bits 0xFED4, so the callback must extend the sign to get -300
    // back rather than 65236.
    CallMessageCallbacks(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-300, 200));
    EXPECT_EQ(state.calls, (std::vector<std::string>{"key 90 0", "key 13 0", "button 513 1 -1",
                                                     "button 516 1 -1", "button 514 1 -1",
                                                     "button 517 1 -1", "move -300 200 1"}));
    EXPECT_EQ(game.currentState, kStateMainLoop);

    // The state's answer is the next state's index, so this one key press moves the machine on
    // without any frame being run.
    state.answer = kStateFinalize;
    CallMessageCallbacks(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(game.currentState, kStateFinalize);
    game.states[kStateMainLoop] = nullptr;
    // Messages before the states exist (or after they are gone) reach nothing.
    CallMessageCallbacks(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(game.currentState, kStateFinalize);
}

// The second value holds both 16-bit extremes: the low half 0x8000 is -32768 and the high half
// 0x7FFF is 32767. Read as unsigned, the first value's high half would be 65535 instead of -1.
TEST(GameCallbacksTest, MousePointsAreTheSignExtendedHalvesOfLParam) {
    EXPECT_EQ(MouseX(static_cast<std::int32_t>(0xFFFF0001)), 1);
    EXPECT_EQ(MouseY(static_cast<std::int32_t>(0xFFFF0001)), -1);
    EXPECT_EQ(MouseX(0x7FFF8000), -32768);
    EXPECT_EQ(MouseY(0x7FFF8000), 32767);
}

TEST(GameMainTest, LogsGameConfAndDeletesEverythingWhenThePumpEndsAtOnce) {
    GameFixture fixture;
    // Reading stops at the "x": 1, then 1 and 200, then 1 make the four values the log line
    // reports.
    fixture.WriteFile("Game.conf", "1\n1 200\n1 x\n");
    GameInit();
    StartLogFile(); // as the entry does once this copy runs
    SetApplicationActive(1);
    // The quit message is queued before GameMain starts, so its pump ends at once and only the
    // set-up and the cleanup are exercised.
    PostQuitMessage(0);
    GameMain(0, nullptr);
    for (State* state : game.states) {
        EXPECT_EQ(state, nullptr);
    }
    EXPECT_EQ(game.keyConfig, nullptr);
    EXPECT_EQ(game.musicList, nullptr);
    EXPECT_EQ(game.effectList, nullptr);
    EXPECT_NE(fixture.LogText().find(
                  "error: Game.conf : 4 of 19 values read, the rest keep the default keys\n"),
              std::string::npos)
        << fixture.LogText();
}

// Esc in the first messages takes the loading state straight to the finalising one: nothing is
// loaded, the exit comes in its second frame, and the 49 effects whose loads may still wait in
// the sound thread's queue are released harmlessly.
TEST(GameMainTest, EscBeforeTheFirstFrameEndsTwoFramesLaterWithoutLoading) {
    GameFixture fixture;
    fixture.LinkShippedFolder("sound");
    dsound_testing::SetOutputKind(dsound_testing::OutputKind::Memory);
    GameInit();
    SetWindowMode(1);
    // Started before the window and the modules, so that errors from their start-up also reach the
    // log searched at the end.
    StartLogFile();
    ASSERT_EQ(CreateMainWindow(), 1);
    ASSERT_EQ(InitializeModules(), 1);

    ASSERT_TRUE(PostMessageA(GetWindowHandle(), WM_KEYDOWN, VK_ESCAPE, 0));
    // Each frame ends in one pacing sleep, so the sleeps count the frames; taking the number first
    // leaves out any made during start-up.
    const std::size_t sleepsBefore = fixture.Clock().Sleeps().size();
    GameMain(0, nullptr);
    EXPECT_EQ(fixture.Clock().Sleeps().size() - sleepsBefore, 3u)
        << "the Esc frame, the counting frame and the frame that takes the close";
    EXPECT_EQ(GetTextureList()->GetCount(), 0);
    for (CTexture* image : game.images) {
        EXPECT_EQ(image, nullptr);
    }
    // Releases go through the sound thread's queue, so the list is final only once the queue is
    // idle; the lock then guards the read from that thread.
    WaitSoundIdle();
    LockSoundQueue();
    EXPECT_EQ(GetSoundList()->GetCount(), 0) << "every effect released once its commands ran";
    UnlockSoundQueue();
    // Shut down before the log is searched, so an error while closing fails the test too.
    FinalizeModules();
    dsound_testing::Reset();
    EXPECT_EQ(fixture.LogText().find("error"), std::string::npos) << fixture.LogText();
}

} // namespace
