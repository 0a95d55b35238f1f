// The end-to-end runs' test seed: with VELKAN_TEST_SEED set, the sortie that starts a battle
// seeds the C run-time generator with it; without it (or with a value that is no number) the
// generator goes on undisturbed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "frame/app_settings.h"
#include "game/input_record.h"
#include "game/scenes.h"
#include "game/state.h"
#include "game_fixture.h"
#include "scene_input.h"

namespace {

using game_test::GameFixture;
using game_test::Press;

// The next draws of the generator.
std::vector<int> Draws() {
    std::vector<int> draws;
    for (int i = 0; i < 4; ++i)
        draws.push_back(crt_rand());
    return draws;
}

std::vector<int> DrawsAfterSeed(unsigned seed) {
    crt_srand(seed);
    return Draws();
}

// Stage 1 started from the sortie's stage step, the generator seeded with 5 before.
void StartStageOne() {
    game.scene = kSceneSortie;
    game.menuRow = 1;
    game.cursorX = 0;
    game.cursorY = 0;
    game.stageOpen[0] = 1;
    crt_srand(5);
    Press({kInputZ});
    UpdateSortie();
    ASSERT_EQ(game.scene, kSceneBattle);
}

TEST(TestSeedTest, TheSortieSeedsTheGeneratorOnlyWithTheVariable) {
    GameFixture fixture;
    struct Case {
        const char* value; // null: unset
        unsigned seed;     // the generator's seed after the battle starts
    };
    for (const Case& c :
         {Case{"20241", 20241}, Case{"0", 0}, Case{nullptr, 5}, Case{"", 5}, Case{"12x", 5}}) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "(unset)");
        if (c.value != nullptr) {
            setenv("VELKAN_TEST_SEED", c.value, 1);
        } else {
            unsetenv("VELKAN_TEST_SEED");
        }
        StartStageOne();
        const std::vector<int> draws = Draws();
        EXPECT_EQ(draws, DrawsAfterSeed(c.seed));
    }
    unsetenv("VELKAN_TEST_SEED");
}

} // namespace
