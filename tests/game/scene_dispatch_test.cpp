// The scene machine's dispatch: each value of `scene` runs its own scene's update and drawing
// in the frame, a switch made by an update is drawn in the same frame, and any other value
// shows the cleared screen only.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/graphics/texture_fixture.h"
#include "game/draw.h"
#include "game/sound_recorder.h"
#include "game/state.h"
#include "game/states.h"

namespace {

struct DispatchCase {
    const char* name;
    int scene;
    int drawIndex; // the draw that tells the scene apart
    const char* key;
    RECT src;
};

void PrintTo(const DispatchCase& row, std::ostream* out) {
    *out << row.name;
}

const DispatchCase kDispatchCases[] = {
    {"Opening", kSceneOpening, 0, "title", {320, 0, 640, 240}},
    {"Title", kSceneTitle, 0, "title", {0, 240, 640, 720}},
    {"MainMenu", kSceneMainMenu, 2, "menu", {0, 48, 128, 176}},
    {"Equipment", kSceneEquipment, 2, "menu", {0, 192, 272, 336}},
    {"Sortie", kSceneSortie, 2, "menu", {304, 192, 912, 256}},
    {"Ending", kSceneEnding, 0, "ending1", {0, 0, 640, 480}},
    {"NoScene", 7, -1, "", {}},
};

class SceneDispatchTest : public testing::TestWithParam<DispatchCase> {};

TEST_P(SceneDispatchTest, EachSceneDrawsItsOwnPictures) {
    graphics_test::InChild([this] {
        texture_test::Started started(640, 480);
        game.Reset();
        DrawRecorder draws;
        SoundRecorder sounds;
        SetDrawRecorder(&draws);
        SetSoundRecorder(&sounds);
        game.scene = GetParam().scene;
        MainLoopState state;
        state.Run();
        SetDrawRecorder(nullptr);
        SetSoundRecorder(nullptr);
        if (GetParam().drawIndex < 0) {
            EXPECT_TRUE(draws.draws.empty());
            EXPECT_TRUE(draws.texts.empty());
            EXPECT_EQ(game.scene, 7);
            return;
        }
        ASSERT_GT(draws.draws.size(), static_cast<std::size_t>(GetParam().drawIndex));
        const DrawCall& draw = draws.draws[static_cast<std::size_t>(GetParam().drawIndex)];
        EXPECT_STREQ(draw.key, GetParam().key);
        EXPECT_EQ(draw.src.left, GetParam().src.left);
        EXPECT_EQ(draw.src.top, GetParam().src.top);
        EXPECT_EQ(draw.src.right, GetParam().src.right);
        EXPECT_EQ(draw.src.bottom, GetParam().src.bottom);
        EXPECT_EQ(game.scene, GetParam().scene);
    });
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneDispatchTest, testing::ValuesIn(kDispatchCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The ending's last frame switches to the opening in the update half; the draw half of the
// same frame already draws the opening.
TEST(SceneDispatchTest, ASwitchMadeByTheUpdateIsDrawnInTheSameFrame) {
    graphics_test::InChild([] {
        texture_test::Started started(640, 480);
        game.Reset();
        DrawRecorder draws;
        SoundRecorder sounds;
        SetDrawRecorder(&draws);
        SetSoundRecorder(&sounds);
        game.scene = kSceneEnding;
        game.endingTimer = 7100;
        MainLoopState state;
        state.Run();
        SetDrawRecorder(nullptr);
        SetSoundRecorder(nullptr);
        EXPECT_EQ(game.scene, kSceneOpening);
        ASSERT_FALSE(draws.draws.empty());
        EXPECT_STREQ(draws.draws[0].key, "title") << "the opening's picture, not the ending's";
        EXPECT_EQ(draws.draws[0].src.left, 320);
        EXPECT_EQ(sounds.Numbers(SoundRequest::kStopMusic).size(), 1u);
    });
}

} // namespace
