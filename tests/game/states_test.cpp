// The state machine: the base operations, the main loop's keys (Alt+Return, F12, Esc) and the
// finalising state's exit.

#include "game/states.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "frame/app_settings.h"
#include "game/state.h"
#include "game_fixture.h"

namespace {

using game_test::GameFixture;

// The WM_CLOSE messages posted so far (RequestExit posts a thread message without a window).
int TakeCloseRequests() {
    // Takes everything off the thread's queue, not just the closes. Each call therefore counts
    // what was posted since the one before, and other messages are dropped without being
    // dispatched.
    int closes = 0;
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        if (message.message == WM_CLOSE) ++closes;
    }
    return closes;
}

// The count is signed and 16 bits wide: one Stay at 32767 wraps it to -32768 and the state still
// keeps its own id.
TEST(StateTest, StayCountsInSixteenBitsAndChangeToClearsTheCount) {
    FinalizeState state;
    EXPECT_EQ(state.GetId(), kStateFinalize);
    state.frameCount = 32767;
    EXPECT_EQ(state.Stay(), kStateFinalize);
    EXPECT_EQ(state.frameCount, -32768);
    EXPECT_EQ(state.ChangeTo(kStateMainLoop), kStateMainLoop);
    EXPECT_EQ(state.frameCount, 0);
}

// The count of 5 is a marker: the mouse calls must leave it alone, while Esc must clear it. For
// the finalising state the returned id is the same either way, so the cleared count is the only
// sign that Esc did anything.
TEST(StateTest, EscEndsFromEveryStateAndTheMouseChangesNothing) {
    PrepareResourceState prepare;
    MainLoopState mainLoop;
    FinalizeState finalize;
    for (State* state : std::vector<State*>{&prepare, &mainLoop, &finalize}) {
        SCOPED_TRACE(state->GetId());
        state->frameCount = 5;
        EXPECT_EQ(state->OnMouseButton(WM_LBUTTONDOWN, 1, -1), state->GetId());
        EXPECT_EQ(state->OnMouseMove(10, 20, 1), state->GetId());
        EXPECT_EQ(state->frameCount, 5);
        EXPECT_EQ(state->OnKeyDown('Z', 0), state->GetId());
        EXPECT_EQ(state->OnKeyDown(kKeyEscape, 0), kStateFinalize);
        EXPECT_EQ(state->frameCount, 0);
    }
}

struct Key {
    int virtualKey;
    int alt;
};

// The keys are sent in order to one fresh state. The request and the result are those after the
// last key; the toggles are counted over the whole sequence.
struct KeySequenceCase {
    const char* name;
    std::vector<Key> keys;
    int softResetRequest;
    int screenToggles;
    int lastResult;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in its
// messages instead of the raw bytes.
void PrintTo(const KeySequenceCase& row, std::ostream* out) {
    *out << row.name;
}

// A soft reset survives only when F12 was the last key; Alt+Return switches the screen and, as
// every other key, cancels a pending F12.
const KeySequenceCase kKeySequences[] = {
    {"F12", {{kKeyF12, 0}}, 1, 0, kStateMainLoop},
    {"F12ThenZ", {{kKeyF12, 0}, {'Z', 0}}, 0, 0, kStateMainLoop},
    {"F12ThenAltReturn", {{kKeyF12, 0}, {kKeyReturn, 1}}, 0, 1, kStateMainLoop},
    {"ReturnWithoutAlt", {{kKeyF12, 0}, {kKeyReturn, 0}}, 0, 0, kStateMainLoop},
    {"AltReturnTwice", {{kKeyReturn, 1}, {kKeyReturn, 1}}, 0, 2, kStateMainLoop},
    {"ZThenF12", {{'Z', 0}, {kKeyF12, 0}}, 1, 0, kStateMainLoop},
    {"AltF12", {{kKeyF12, 1}}, 1, 0, kStateMainLoop},
    {"Esc", {{kKeyF12, 0}, {kKeyEscape, 0}}, 0, 0, kStateFinalize},
};

class MainLoopKeysTest : public testing::TestWithParam<KeySequenceCase> {};

TEST_P(MainLoopKeysTest, SoftResetAndScreenSwitch) {
    GameFixture fixture;
    // Every sequence starts in window mode; the final check on the mode depends on that.
    SetWindowMode(1);
    MainLoopState state;
    int result = -1;
    int toggles = 0;
    for (const Key& key : GetParam().keys) {
        // The mode is compared around each key, because two switches cancel out: AltReturnTwice
        // ends in the mode it began with, yet counts 2.
        const int before = IsWindowMode();
        result = state.OnKeyDown(key.virtualKey, key.alt);
        toggles += IsWindowMode() != before ? 1 : 0;
    }
    EXPECT_EQ(game.softResetRequest, GetParam().softResetRequest);
    EXPECT_EQ(toggles, GetParam().screenToggles);
    EXPECT_EQ(result, GetParam().lastResult);
    // An even number of switches leads back to window mode (1), an odd one to full screen (0).
    EXPECT_EQ(IsWindowMode(), GetParam().screenToggles % 2 == 0 ? 1 : 0);
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sequences, MainLoopKeysTest, testing::ValuesIn(kKeySequences),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(FinalizeStateTest, AsksForTheExitOnceInItsSecondFrameAndAgainAfterAnEsc) {
    GameFixture fixture;
    // Removes closes that earlier tests left in this thread's queue; they would otherwise be
    // counted in the first frame.
    TakeCloseRequests();
    FinalizeState state;
    std::vector<int> closes;
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(state.Run(), kStateFinalize);
        closes.push_back(TakeCloseRequests());
    }
    EXPECT_EQ(closes, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(IsExitRequested(), 1);

    // An Esc while it is current starts its count again: one more close, a frame later.
    EXPECT_EQ(state.OnKeyDown(kKeyEscape, 0), kStateFinalize);
    // Only the closes after the Esc count from here on. The pattern must be the same 0, 1, 0 as
    // for a newly made state.
    closes.clear();
    for (int frame = 0; frame < 3; ++frame) {
        state.Run();
        closes.push_back(TakeCloseRequests());
    }
    EXPECT_EQ(closes, (std::vector<int>{0, 1, 0}));
}

} // namespace
