// One frame of the game (MainLoopState::Run): its order, the camera and shake, the soft reset,
// and what a frame does when the scene cannot be begun.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/graphics/texture_fixture.h"
#include "game/draw.h"
#include "game/key_config.h"
#include "game/projection.h"
#include "game/random.h"
#include "game/sound_recorder.h"
#include "game/state.h"
#include "game/states.h"
#include "graphics/device.h"

namespace {

int ScriptedRand() {
    return 1234;
}

// The game state and the recorders for one test.
struct FrameSetup {
    FrameSetup() {
        game.Reset();
        SetDrawRecorder(&draws);
        SetSoundRecorder(&sounds);
        SetGameRandSource(&ScriptedRand);
    }
    ~FrameSetup() {
        SetDrawRecorder(nullptr);
        SetSoundRecorder(nullptr);
        SetGameRandSource(nullptr);
        game.Reset();
    }
    int Run() { return state.Run(); }

    MainLoopState state;
    DrawRecorder draws;
    SoundRecorder sounds;
};

// Without a device nothing can be begun: the update half and the soft reset still run; the
// states, the camera, the shake's count and the drawing wait for a frame that can be begun.
TEST(MainLoopTest, AFrameThatCannotBeBegunStillUpdatesAndServesTheSoftReset) {
    FrameSetup frame;
    game.scene = kSceneBattle;
    game.paused = 1;
    game.input.pairs[kInputZ].now = 1;
    game.playerIndex = 2;
    game.objects[2].x = 100.0f;
    game.objects[2].y = 40.0f;
    game.shakeCounter = 3;
    game.softResetRequest = 1;
    game.openingStep = 4;
    game.openingTimer = 50;
    game.openingAlpha = 200;

    EXPECT_EQ(frame.Run(), kStateMainLoop);
    EXPECT_EQ(game.frameRandom, 1234);
    EXPECT_EQ(game.input.pairs[kInputZ].prev, 1) << "the input record moved on a frame";
    EXPECT_EQ(game.input.pairs[kInputZ].now, 0);
    EXPECT_EQ(game.frameCounter, 1);
    EXPECT_EQ(game.objectCount, 1000);
    EXPECT_EQ(game.expTableLoaded, 1);
    EXPECT_EQ(game.cameraX, 0.0f);
    EXPECT_EQ(game.shakeCounter, 3);
    EXPECT_TRUE(frame.draws.draws.empty());
    EXPECT_EQ(game.scene, kSceneOpening);
    EXPECT_EQ(game.softResetRequest, 0);
    EXPECT_EQ(game.openingStep, 0);
    EXPECT_EQ(game.openingTimer, 0);
    EXPECT_EQ(game.openingAlpha, 0);
    EXPECT_EQ(frame.sounds.events, (std::vector<SoundEvent>{{1, SoundRequest::kStopMusic, 0}}));

    // The experience table is read in the first frame only.
    game.objectCount = 800;
    frame.Run();
    EXPECT_EQ(game.objectCount, 800);
    EXPECT_EQ(game.frameCounter, 2);
}

// A soft reset in the middle of a battle sends the game to the opening and leaves the battle
// as it was (a later sortie reloads the stage).
TEST(MainLoopTest, SoftResetKeepsTheBattleState) {
    FrameSetup frame;
    game.scene = kSceneBattle;
    game.paused = 1;
    game.objects[7].alive = 1;
    game.objects[7].hp = 55.5f;
    game.battleFrame = 300;
    game.stage = 12;
    game.softResetRequest = 1;
    frame.Run();
    EXPECT_EQ(game.scene, kSceneOpening);
    EXPECT_EQ(game.objects[7].alive, 1);
    EXPECT_EQ(game.objects[7].hp, 55.5f);
    EXPECT_EQ(game.battleFrame, 300);
    EXPECT_EQ(game.stage, 12);
    EXPECT_EQ(game.paused, 1);
    frame.Run();
    EXPECT_EQ(frame.sounds.Numbers(SoundRequest::kStopMusic).size(), 1u) << "served once";
}

// The device's part of a frame, in order: the previous picture shown, both clears, the scene
// with the frame's states, and its end.
TEST(MainLoopTest, FramePresentsClearsBeginsSetsTheStatesAndEnds) {
    graphics_test::InChild([] {
        texture_test::Started started(640, 480);
        FrameSetup frame;
        game.scene = 7; // no scene: the cleared screen only
        d3d8_testing::CallRecorder recorder;
        frame.Run();
        std::vector<std::string> order;
        for (const d3d8_testing::RecordedCall& call : recorder.Calls()) {
            if (call.name == "Present" || call.name == "Clear" || call.name == "BeginScene" ||
                call.name == "EndScene" || call.name == "DrawPrimitiveUP") {
                order.push_back(call.name);
            }
        }
        EXPECT_EQ(order, (std::vector<std::string>{"Present", "Clear", "Clear", "BeginScene",
                                                   "EndScene"}));
        const auto clears = recorder.CallsNamed("Clear");
        ASSERT_EQ(clears.size(), 2u);
        EXPECT_EQ(clears[0].args[2], D3DCLEAR_TARGET);
        EXPECT_EQ(clears[0].args[3], 0xFF000000u);
        EXPECT_EQ(clears[1].args[2], D3DCLEAR_ZBUFFER);
        EXPECT_TRUE(frame.draws.draws.empty());

        struct Expected {
            DWORD state;
            int value;
        };
        for (const Expected& row :
             {Expected{D3DRS_CULLMODE, D3DCULL_NONE}, Expected{D3DRS_ALPHABLENDENABLE, TRUE},
              Expected{D3DRS_ZENABLE, D3DZB_TRUE}, Expected{D3DRS_ZWRITEENABLE, TRUE},
              Expected{D3DRS_ALPHAREF, 1}, Expected{D3DRS_ALPHATESTENABLE, TRUE},
              Expected{D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL}}) {
            int value = -1;
            GetRenderState(row.state, &value);
            EXPECT_EQ(value, row.value) << "render state " << row.state;
        }
        for (const Expected& row :
             {Expected{D3DTSS_COLORARG1, D3DTA_TEXTURE}, Expected{D3DTSS_COLORARG2, D3DTA_CURRENT},
              Expected{D3DTSS_COLOROP, D3DTOP_MODULATE}, Expected{D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
              Expected{D3DTSS_ALPHAARG2, D3DTA_CURRENT},
              Expected{D3DTSS_ALPHAOP, D3DTOP_MODULATE}}) {
            int value = -1;
            GetTextureStageState(0, row.state, &value);
            EXPECT_EQ(value, row.value) << "stage state " << row.state;
        }
    });
}

struct ShakeCase {
    const char* name;
    int counter;
    std::vector<int> offsets; // added to cameraY in successive frames
};

void PrintTo(const ShakeCase& row, std::ostream* out) {
    *out << row.name;
}

// The counter counts down to 0. The shot that shakes the screen sets it to 20, one past the
// table: that frame adds 0, then the table plays from entry 19; a larger count is 20.
const ShakeCase kShakeCases[] = {
    {"Three", 3, {-2, 2, 0, 0}},      {"Twenty", 20, {0, -18, 18, -16, 16, -14}},
    {"Nineteen", 19, {-18, 18, -16}}, {"Negative", -5, {0, 0}},
    {"Huge", 1000000, {0, -18, 18}},
};

class CameraTest : public testing::TestWithParam<ShakeCase> {};

TEST_P(CameraTest, FollowsThePlayerWithTheShake) {
    graphics_test::InChild([this] {
        texture_test::Started started(640, 480);
        FrameSetup frame;
        game.scene = 7;
        game.playerIndex = 9;
        game.objects[9].x = 413.25f;
        game.objects[9].y = 97.5f;
        game.shakeCounter = GetParam().counter;
        // P(x, y): each product in double, each coordinate stored as float; then the camera.
        const float x = game.objects[9].x, y = game.objects[9].y;
        const float px = static_cast<float>(x * kIsoScale - y * kIsoScale);
        const float py = static_cast<float>(x * kIsoScale + y * kIsoScale);
        for (int offset : GetParam().offsets) {
            frame.Run();
            EXPECT_EQ(game.cameraX, static_cast<float>(px - 320.0));
            EXPECT_EQ(game.cameraY, static_cast<float>(py - 240.0 + offset));
        }
        EXPECT_GE(game.shakeCounter, 0);
    });
}

INSTANTIATE_TEST_SUITE_P(Shakes, CameraTest, testing::ValuesIn(kShakeCases),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
