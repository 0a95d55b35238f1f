// The title: its two pictures, the prompt's pulse, and Z.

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

// Draws the title once in a fixture of its own and returns the colour of the last draw, the
// prompt, with the alpha in the top byte. Returning 0 for an empty list keeps back() from being
// called on it.
unsigned PromptColour(int frameCounter) {
    GameFixture fixture;
    game.frameCounter = frameCounter;
    DrawTitle();
    EXPECT_EQ(fixture.draws.draws.size(), 2u);
    return fixture.draws.draws.empty() ? 0 : fixture.draws.draws.back().colour;
}

TEST(TitleTest, DrawsTheTitleAndThePrompt) {
    GameFixture fixture;
    DrawTitle();
    ASSERT_EQ(fixture.draws.draws.size(), 2u);
    const DrawCall& back = fixture.draws.draws[0];
    EXPECT_STREQ(back.key, "title");
    // Boxes are left, top, right, bottom. Source and target are both 640 x 480 here, and both 205
    // x 48 for the prompt, so neither picture is scaled.
    EXPECT_EQ(BoxOf(back.src), (Box{0, 240, 640, 720}));
    EXPECT_EQ(BoxOf(back.dst), (Box{0, 0, 640, 480}));
    EXPECT_EQ(back.colour, 0xFFFFFFFFu);
    const DrawCall& prompt = fixture.draws.draws[1];
    EXPECT_STREQ(prompt.key, "title");
    EXPECT_EQ(BoxOf(prompt.src), (Box{640, 512, 845, 560}));
    EXPECT_EQ(BoxOf(prompt.dst), (Box{116, 292, 321, 340}));
    EXPECT_EQ(prompt.blend, 1);
}

// 128 + 127 x sin(frameCounter / 10), the counter divided as an integer: the alpha holds for
// ten frames at a time and stays within 1..255.
TEST(TitleTest, ThePromptPulsesInStepsOfTenFrames) {
    struct Case {
        int frameCounter;
        unsigned colour;
    };
    // Counter 16 gives 16 / 10 = 1, then 128 + 127 x sin(1) = 234.9, cut to 234 = 0xEA, the same
    // as for counter 10.
    for (const Case& row :
         {Case{0, 0x80FFFFFFu}, Case{9, 0x80FFFFFFu}, Case{10, 0xEAFFFFFFu}, Case{16, 0xEAFFFFFFu},
          Case{20, 0xF3FFFFFFu}, Case{40, 0x1FFFFFFFu}, Case{50, 0x06FFFFFFu}}) {
        EXPECT_EQ(PromptColour(row.frameCounter), row.colour) << row.frameCounter;
    }
    unsigned lowest = 255, highest = 0;
    // One counter in each step of ten is enough, since the alpha holds in between. The 200 steps
    // cover the angles 0 to 199, about 31 periods, so the draws come close to both ends of the
    // range.
    for (int frame = 0; frame < 2000; frame += 10) {
        const unsigned alpha = PromptColour(frame) >> 24;
        lowest = std::min(lowest, alpha);
        highest = std::max(highest, alpha);
    }
    EXPECT_GE(lowest, 1u);
    EXPECT_LE(lowest, 3u);
    EXPECT_GE(highest, 253u);
}

TEST(TitleTest, ZOpensTheMainMenuWithALoadRequest) {
    GameFixture fixture;
    game.scene = kSceneTitle;
    // Starts away from 0, so that the 0 expected below must come from the Z press.
    game.menuRow = 1;
    // Other keys first: neither X nor Up may leave the title.
    Press({kInputX, kInputUp});
    UpdateTitle();
    EXPECT_EQ(game.scene, kSceneTitle);
    Press({kInputZ});
    UpdateTitle();
    EXPECT_EQ(game.scene, kSceneMainMenu);
    EXPECT_EQ(game.menuRow, 0);
    EXPECT_EQ(game.loadRequest, 1);
    EXPECT_EQ(fixture.sounds.Numbers(SoundRequest::kEffect), (std::vector<int>{0}));
    EXPECT_EQ(fixture.sounds.Numbers(SoundRequest::kMusic), (std::vector<int>{1}));
}

} // namespace
