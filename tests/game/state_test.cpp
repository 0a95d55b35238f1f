// The game-wide state block and the battle record's layout.

#include "game/state.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>

#include "game/image_list.h"

namespace {

// The marks sit at high indices, so a Reset that cleared just the first elements of the arrays
// would fail here.
TEST(GameStateTest, ResetGivesTheProgramStartStateBack) {
    game.scene = kSceneEnding;
    game.objects[1999].hp = 3.0f;
    game.tileMap[99][99] = 7;
    game.cardNames[127][0] = 'x';
    // The start state of this table is not all zeros: entry 19 is -18. Overwriting it with 0
    // proves that Reset fills the table again instead of merely clearing it.
    game.shakeTable[19] = 0;
    game.Reset();
    EXPECT_EQ(game.scene, 0);
    EXPECT_EQ(game.objects[1999].hp, 0.0f);
    EXPECT_EQ(game.tileMap[99][99], 0);
    EXPECT_EQ(game.cardNames[127][0], '\0');
    // Entry 2k holds 2k and entry 2k + 1 holds -2k; entries 6 and 7, for example, are 6 and -6.
    const int shake[kShakeSteps] = {0,  0,   2,  -2,  4,  -4,  6,  -6,  8,  -8,
                                    10, -10, 12, -12, 14, -14, 16, -16, 18, -18};
    for (int i = 0; i < kShakeSteps; ++i) {
        EXPECT_EQ(game.shakeTable[i], shake[i]) << i;
    }
}

// 62 fields of 32 bits in the order of the battle record: 23 ints, 23 floats, 5 ints, then
// the 11 weapon values.
TEST(BattleObjectTest, FieldsLieInTheirOrder) {
    // 62 fields x 4 bytes = 248, so padding or an added field shows at once. The offsets below are
    // written as field index x 4.
    EXPECT_EQ(sizeof(BattleObject), 248u);
    EXPECT_EQ(offsetof(BattleObject, alive), 0u);
    EXPECT_EQ(offsetof(BattleObject, phase), 3 * 4u);
    EXPECT_EQ(offsetof(BattleObject, card1), 5 * 4u);
    EXPECT_EQ(offsetof(BattleObject, flashCount), 14 * 4u);
    EXPECT_EQ(offsetof(BattleObject, airborne), 20 * 4u);
    EXPECT_EQ(offsetof(BattleObject, x), 23 * 4u);
    EXPECT_EQ(offsetof(BattleObject, facing), 33 * 4u);
    EXPECT_EQ(offsetof(BattleObject, hp), 38 * 4u);
    EXPECT_EQ(offsetof(BattleObject, alpha), 45 * 4u);
    EXPECT_EQ(offsetof(BattleObject, damage), 46 * 4u);
    EXPECT_EQ(offsetof(BattleObject, life), 50 * 4u);
    EXPECT_EQ(offsetof(BattleObject, weapon), 51 * 4u);
    // The weapon record starts at field 51 and takes 11, which ends exactly at field 62, the end
    // of the battle record.
    EXPECT_EQ(sizeof(WeaponRecord), 11 * 4u);
}

TEST(ImageListTest, HundredAndTwentySevenKeysTitleFirstEachOnce) {
    EXPECT_EQ(kImageKeys.size(), 127u);
    EXPECT_STREQ(kImageKeys.front(), "title");
    EXPECT_STREQ(kImageKeys.back(), "ending3");
    // A set drops duplicates, so it keeps the size of the list only if no key occurs twice.
    const std::set<std::string> keys(kImageKeys.begin(), kImageKeys.end());
    EXPECT_EQ(keys.size(), 127u);
    // Positions the drawing relies on.
    EXPECT_EQ(ImageOf("map1"), 2);
    EXPECT_EQ(ImageOf("tate24"), 29);
    EXPECT_EQ(ImageOf("tama_01_1"), 46);
    EXPECT_EQ(ImageOf("ene_1000"), 82);
    EXPECT_EQ(kCharacterImage + 7, ImageOf("char_quenby"));
    EXPECT_EQ(kSpellImage + 7, ImageOf("spl_quenby"));
    EXPECT_EQ(FindImage("ene_2000"), -1) << "enemy 2000 has no picture of its own";
    EXPECT_EQ(FindImage(""), -1);
}

} // namespace
