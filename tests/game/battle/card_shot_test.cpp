// A card's shot on its way through the battle frame: launched as the cards launch it, moved
// by the shot pass, ended by its first hit on an enemy, with its follow-up.

#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "game/battle/battle.h"
#include "game/battle/damage.h"
#include "game/battle/shots/shot_common.h"

namespace {

using battle_test::BattleTest;

TEST_F(BattleTest, AFiredShotFliesAndEndsOnItsFirstHit) {
    BattleObject& player = PlacePlayer(1, 300, 200);
    player.facing = 2; // along +x
    const int weapon[kWeaponFields] = {6, 5, 40, 30, 3, 10, 12, 70, 80, 90, 20};
    for (int k = 0; k < kWeaponFields; ++k) player.weapon[k] = weapon[k];
    BattleObject& enemy = PlaceEnemy(2, 1000, 360, 200, 100);

    ASSERT_NE(SpawnShot(50, LaunchAngle(), kCarryDefault), nullptr);
    for (int frame = 0; frame < 8; ++frame) {
        MoveShots();
        HitEnemiesWithShots();
    }
    // The shot (from 316, 5 px a frame) came within 12 px of the enemy in its seventh frame,
    // dealt its damage and ended there.
    EXPECT_EQ(enemy.hp, 60);
    EXPECT_EQ(enemy.flash, 1);
    EXPECT_EQ(Find(kObjectShot, 50), nullptr);
    EXPECT_EQ(fixture.sounds.Numbers(SoundRequest::kEffect), std::vector<int>{45});
}

} // namespace
