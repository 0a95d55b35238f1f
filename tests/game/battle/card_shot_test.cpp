// A card's shot as the firing rules launch it, and its way through the battle frame: moved by
// the shot pass, ended by its first hit on an enemy, with its follow-up.

#include "game/battle/card_shot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "battle_fixture.h"
#include "game/battle/battle.h"
#include "game/battle/damage.h"

namespace {

using battle_test::BattleTest;

class CardShotTest : public BattleTest {
protected:
    CardShotTest() {
        BattleObject& player = PlacePlayer(1, 300, 200);
        player.facing = 2; // along +x
        const int weapon[kWeaponFields] = {6, 5, 40, 30, 3, 10, 12, 70, 80, 90, 20};
        for (int k = 0; k < kWeaponFields; ++k) player.weapon[k] = weapon[k];
    }
};

TEST_F(CardShotTest, AShotLeavesThePlayerAlongItsFacing) {
    BattleObject& stale = game.objects[0];
    stale.hurtsPlayer = 1;
    stale.burstCount = -1;
    stale.headingStep = 0.25f;

    BattleObject* shot = SpawnCardShot(60, 3.14 / 2, false);
    ASSERT_EQ(shot, &stale);
    EXPECT_EQ(shot->type, kObjectShot);
    EXPECT_EQ(shot->id, 60);
    EXPECT_EQ(shot->hurtsEnemies, 1);
    EXPECT_EQ(shot->hurtsTowers, 1);
    EXPECT_EQ(shot->hurtsPlayer, 0);
    EXPECT_EQ(shot->diesOnHit, 1);
    EXPECT_EQ(shot->age, 0);
    const double a = 3.14 / 2; // facing 2 plus the offset: along +y
    EXPECT_EQ(shot->x, static_cast<float>(300 + 16 * std::cos(a)));
    EXPECT_EQ(shot->y, static_cast<float>(200 + 16 * std::sin(a)));
    EXPECT_EQ(shot->vx, static_cast<float>(5 * std::cos(a)));
    EXPECT_EQ(shot->vy, static_cast<float>(5 * std::sin(a)));
    EXPECT_EQ(shot->heading, static_cast<float>(a));
    EXPECT_EQ(shot->damage, 40);
    EXPECT_EQ(shot->towerDamage, 30);
    EXPECT_EQ(shot->radius, 12);
    EXPECT_EQ(shot->life, 10);
    EXPECT_EQ(shot->burstCount, -1);     // a card without a second phase leaves it
    EXPECT_EQ(shot->headingStep, 0.25f); // and what its card does not spin

    BattleObject* burst = SpawnCardShot(61, 0, true);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->burstCount, 3);
    EXPECT_EQ(burst->weapon[7], 70);
    EXPECT_EQ(burst->weapon[8], 80);
    EXPECT_EQ(burst->weapon[9], 90);

    game.objectCount = 3; // records 0-2 in use
    EXPECT_EQ(SpawnCardShot(60, 0, false), nullptr);
}

TEST_F(CardShotTest, AFiredShotFliesAndEndsOnItsFirstHit) {
    PlaceEnemy(2, 1000, 360, 200, 100);
    BattleObject* shot = SpawnCardShot(60, 0, false);
    ASSERT_NE(shot, nullptr);
    for (int frame = 0; frame < 8; ++frame) {
        MoveShots();
        HitEnemiesWithShots();
    }
    const BattleObject& enemy = game.objects[2];
    EXPECT_EQ(enemy.hp, 60);
    EXPECT_EQ(enemy.flash, 1);
    // The shot (from 316, 5 px a frame) came within 12 px of the enemy at 351 in its seventh
    // frame and left there its piece 61, which flies on with twice its velocity.
    const BattleObject* piece = Find(kObjectShot, 61);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->x, 361);
    EXPECT_EQ(piece->vx, 10);
    EXPECT_EQ(Find(kObjectShot, 60), nullptr);
}

} // namespace
