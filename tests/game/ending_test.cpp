// The ending: six pictures on a fixed timeline, no key ends it, then the opening again
// without music.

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

// Runs the ending frame by frame without drawing, logging when its step changes, when the first
// picture turns opaque and when the scene is left, then compares these with fixed frame numbers. A
// second test sets the alphas by hand and checks what is drawn from them.
TEST(EndingTest, SixPicturesFadeOnTheTimelineThenTheOpening) {
    GameFixture fixture;
    game.scene = kSceneEnding;
    std::vector<int> stepStarts;
    int alpha0Opaque = 0;
    int openingFrame = 0;
    // The 8000 limit only stops the loop if the scene never changes; the expected exit is at 7101.
    for (int frame = 1; frame <= 8000 && openingFrame == 0; ++frame) {
        // Every key, every frame: nothing ends the ending early.
        Press(frame % 2 == 0 ? std::initializer_list<int>{kInputZ, kInputX}
                             : std::initializer_list<int>{kInputP, kInputC});
        // Read before the update, so a change is logged under the frame that made it.
        const int step = game.endingStep;
        UpdateEnding();
        if (game.endingStep != step) stepStarts.push_back(frame);
        if (alpha0Opaque == 0 && game.endingAlpha[0] == 255) alpha0Opaque = frame;
        // One frame before the step change at 1030: the first picture is gone and the second has
        // not begun to show.
        if (frame == 1029) {
            EXPECT_EQ(game.endingAlpha[0], 0) << "faded out in 26 frames";
            EXPECT_EQ(game.endingAlpha[1], 0);
        }
        if (frame == 6999) {
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(game.endingAlpha[i], 0) << i;
            EXPECT_EQ(game.endingAlpha[5], 255);
        }
        if (game.scene != kSceneEnding) openingFrame = frame;
    }
    EXPECT_EQ(alpha0Opaque, 26);
    // Pictures change in pairs of steps 30 frames apart, as at 1000 and 1030. The last has no such
    // pair: it stays from 5030 to 7000, and the scene changes 101 frames later.
    EXPECT_EQ(stepStarts,
              (std::vector<int>{1000, 1030, 2000, 2030, 3000, 3030, 4000, 4030, 5000, 5030, 7000}));
    EXPECT_EQ(openingFrame, 7101);
    EXPECT_EQ(game.scene, kSceneOpening);
    EXPECT_EQ(game.openingStep + game.openingTimer + game.openingAlpha, 0);
    EXPECT_EQ(fixture.sounds.events, (std::vector<SoundEvent>{{0, SoundRequest::kStopMusic, 0}}));
    EXPECT_TRUE(fixture.sounds.Numbers(SoundRequest::kEffect).empty());
}

TEST(EndingTest, DrawsTheSixHalvesEachWithItsAlpha) {
    GameFixture fixture;
    // Six different alphas, 5 to 205, so a picture drawn with another's alpha fails.
    for (int i = 0; i < 6; ++i)
        game.endingAlpha[i] = 40 * i + 5;
    DrawEnding();
    const auto& draws = fixture.draws.draws;
    ASSERT_EQ(draws.size(), 6u);
    const char* keys[6] = {"ending1", "ending1", "ending2", "ending2", "ending3", "ending3"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(draws[i].key, keys[i]);
        // Each image holds two 640x480 pictures, one above the other; odd draws take the lower
        // one.
        EXPECT_EQ(BoxOf(draws[i].src),
                  i % 2 == 0 ? (Box{0, 0, 640, 480}) : (Box{0, 480, 640, 960}));
        EXPECT_EQ(BoxOf(draws[i].dst), (Box{0, 0, 640, 480}));
        // Alpha is the top byte over white: picture 2 has 85, giving 0x55FFFFFF. The cast keeps
        // alphas above 127 from overflowing a signed int when shifted.
        EXPECT_EQ(draws[i].colour, (static_cast<unsigned>(40 * i + 5) << 24) | 0xFFFFFFu);
    }
}

} // namespace
