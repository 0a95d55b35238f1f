// The opening: its timeline, Z at any moment, and what each step shows.

#include <gtest/gtest.h>

#include <vector>

#include "game/scenes.h"
#include "game/state.h"
#include "game_fixture.h"
#include "scene_input.h"

namespace {

using game_test::Box;
using game_test::BoxOf;
using game_test::GameFixture;
using game_test::Press;

// Each hold lasts 120 frames (the one after the second picture too) and each fade 26, so
// the title comes in frame 577 with its music.
TEST(OpeningTest, TwoPicturesFadeInHoldAndOutThenTheTitle) {
    GameFixture fixture;
    std::vector<int> stepStarts; // the frame each openingStep 1-7 begins in
    int titleFrame = 0;
    for (int frame = 1; frame <= 700 && titleFrame == 0; ++frame) {
        Press();
        const int step = game.openingStep;
        UpdateOpening();
        if (game.scene == kSceneTitle) {
            titleFrame = frame;
        } else if (game.openingStep != step) {
            stepStarts.push_back(frame);
        }
    }
    EXPECT_EQ(stepStarts, (std::vector<int>{26, 145, 170, 289, 314, 433, 458}));
    EXPECT_EQ(titleFrame, 577);
    EXPECT_EQ(game.openingStep, 0);
    EXPECT_EQ(game.openingTimer, 0);
    EXPECT_EQ(fixture.sounds.Numbers(SoundRequest::kMusic), (std::vector<int>{0}));
}

TEST(OpeningTest, ZGoesToTheTitleAtOnceAndClearsTheCursors) {
    for (int frames : {0, 200, 460}) {
        SCOPED_TRACE(frames);
        GameFixture fixture;
        for (int i = 0; i < frames; ++i) {
            Press();
            UpdateOpening();
        }
        game.difficultyRow = game.difficultyColumn = 1;
        game.cursorX = 4;
        game.cursorY = 3;
        Press({kInputZ});
        UpdateOpening();
        EXPECT_EQ(game.scene, kSceneTitle);
        EXPECT_EQ(game.openingStep, 0);
        EXPECT_EQ(game.openingTimer, 0);
        EXPECT_EQ(game.openingAlpha, 0);
        EXPECT_EQ(game.difficultyRow + game.difficultyColumn + game.cursorX + game.cursorY, 0);
        EXPECT_EQ(fixture.sounds.Numbers(SoundRequest::kMusic), (std::vector<int>{0}));
    }
    // Held from before, Z is not newly pressed.
    GameFixture fixture;
    game.input.pairs[kInputZ].now = game.input.pairs[kInputZ].prev = 1;
    UpdateOpening();
    EXPECT_EQ(game.scene, kSceneOpening);
}

// Steps 0-2 show the right half of the sheet's top, steps 4-6 the left half, both centred
// with the fade's alpha; the holds between them are black.
TEST(OpeningTest, EachStepShowsItsPictureWithTheFadesAlpha) {
    struct Case {
        int step;
        int alpha;
        bool drawn;
        Box source;
        unsigned colour;
    };
    const Case cases[] = {
        {0, 0, true, {320, 0, 640, 240}, 0x00FFFFFFu},
        {1, 255, true, {320, 0, 640, 240}, 0xFFFFFFFFu},
        {2, 128, true, {320, 0, 640, 240}, 0x80FFFFFFu},
        {3, 0, false, {}, 0},
        {4, 10, true, {0, 0, 320, 240}, 0x0AFFFFFFu},
        {6, 200, true, {0, 0, 320, 240}, 0xC8FFFFFFu},
        {7, 0, false, {}, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.step);
        GameFixture fixture;
        game.openingStep = row.step;
        game.openingAlpha = row.alpha;
        DrawOpening();
        if (!row.drawn) {
            EXPECT_TRUE(fixture.draws.draws.empty());
            continue;
        }
        ASSERT_EQ(fixture.draws.draws.size(), 1u);
        const DrawCall& draw = fixture.draws.draws[0];
        EXPECT_STREQ(draw.key, "title");
        EXPECT_EQ(BoxOf(draw.src), row.source);
        EXPECT_EQ(BoxOf(draw.dst), (Box{160, 120, 480, 360}));
        EXPECT_EQ(draw.colour, row.colour);
        EXPECT_EQ(draw.z, 0.0f);
        EXPECT_EQ(draw.angle, 0);
        EXPECT_EQ(draw.blend, 1);
    }
}

} // namespace
