// Towers against shots: each class's hit radius, the odd blockers' box, the followers, the
// damage and the kinds that never fall, and the destruction into explosions, ruins, blasts,
// debris and enemies, with the ruin's record reserved first.

#include <gtest/gtest.h>

#include <vector>

#include "battle_fixture.h"
#include "game/battle/battle.h"
#include "game/battle/explosions.h"
#include "game/battle/towers.h"
#include "game/sound_recorder.h"

namespace {

using battle_test::BattleTest;
using battle_test::ScriptedRand;

class TowerHitsTest : public BattleTest {
protected:
    TowerHitsTest() {
        game.objectCount = 60;
        PlacePlayer(1, 600, 600);
    }
    BattleObject& PlaceTower(int index, int id, float x, float y, float hp = 200) {
        BattleObject& tower = Place(index, kObjectTower, id, x, y);
        tower.hp = tower.maxHp = hp;
        tower.flash = 0;
        return tower;
    }
    // A player shot that hurts towers for `towerDamage`.
    BattleObject& PlaceTowerShot(int index, int id, float x, float y, int towerDamage,
                                 int radius = 10, int diesOnHit = 1) {
        BattleObject& shot = PlaceShot(index, id, x, y, 1, radius);
        shot.towerDamage = towerDamage;
        shot.diesOnHit = diesOnHit;
        return shot;
    }
    std::vector<int> Effects() const { return fixture.sounds.Numbers(SoundRequest::kEffect); }
    static int Count(int type, int id) {
        int count = 0;
        for (int i = 0; i < game.objectCount; ++i) {
            const BattleObject& o = game.objects[i];
            count += o.alive == 1 && o.type == type && o.id == id ? 1 : 0;
        }
        return count;
    }
};

TEST_F(TowerHitsTest, EveryClassHitsWithinItsOwnRadius) {
    // A shot of radius 10 hits when the squared distance is below 100 + r^2.
    struct Case {
        int id;
        float distance;
        bool hit;
    };
    const Case cases[] = {
        {1101, 33.5f, true}, {1101, 33.6f, false}, // r 32: sqrt(1124) = 33.53
        {1201, 25.9f, true}, {1201, 26.0f, false}, // r 24
        {1301, 18.8f, true}, {1601, 18.9f, false}, // r 16: sqrt(356) = 18.87
        {1401, 18.8f, true}, {1501, 18.8f, true},
        {700, 18.8f, true},  {700, 18.9f, false},  // kind 700: a tower of the smallest class
        {1701, 9.9f, true},  {1701, 10.0f, false}, // walls have no radius of their own
        {2805, 9.9f, true},  {2805, 10.0f, false},
        {1050, 0.0f, false}, // kinds 31-100: no collision
        {1817, 0.0f, false}, // 817 and above: a hit changes nothing
        {2, 0.0f, false},    // even blockers are not hit by shots
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " at " << c.distance);
        fixture.sounds.events.clear();
        PlaceTower(4, c.id, 1000, 1000);
        PlaceTowerShot(5, 60, 1000 + c.distance, 1000, 7);
        TowerShotPass();
        EXPECT_EQ(game.objects[4].hp, c.hit ? 193 : 200);
        EXPECT_EQ(game.objects[4].flash, c.hit ? 1 : 0);
        EXPECT_EQ(game.objects[5].alive, c.hit ? 0 : 1);
        EXPECT_EQ(Effects(), c.hit ? std::vector<int>{45} : std::vector<int>{});
        game.objects[0].alive = 0; // the follower of shot 60
    }
}

TEST_F(TowerHitsTest, AWideShotReachesTowersBeyondItsNarrowNeighbours) {
    // Radius 100 against r 32 reaches 104.99 px; the narrow shots around it only 32.4.
    PlaceTowerShot(5, 50, 1000, 1000, 1, 5);
    PlaceTowerShot(6, 50, 1000, 1000, 9, 100);
    PlaceTowerShot(7, 50, 990, 1000, 1, 5);
    PlaceTower(8, 1101, 1104.9f, 1000);
    PlaceTower(9, 1101, 1000, 895.1f);
    PlaceTower(10, 1101, 1105.1f, 1000);
    TowerShotPass();
    EXPECT_EQ(game.objects[8].hp, 191);
    EXPECT_EQ(game.objects[9].alive, 1); // the wide shot ended on tower 8
    EXPECT_EQ(game.objects[9].hp, 200);
    EXPECT_EQ(game.objects[10].hp, 200);

    // Without tower 8 it reaches tower 9 as far on the other axis.
    PlaceTowerShot(6, 50, 1000, 1000, 9, 100);
    game.objects[8].alive = 0;
    TowerShotPass();
    EXPECT_EQ(game.objects[9].hp, 191);
    EXPECT_EQ(game.objects[10].hp, 200);
}

TEST_F(TowerHitsTest, AWallTestedAfterALargeTowerKeepsItsOwnRadius) {
    PlaceTower(3, 1101, 2000, 2000);      // r 32, tested first
    PlaceTower(4, 1805, 1000, 1000);      // r 0
    PlaceTowerShot(5, 50, 1020, 1000, 7); // 20 px: inside 32, outside 10
    TowerShotPass();
    EXPECT_EQ(game.objects[4].hp, 200);
    EXPECT_EQ(game.objects[5].alive, 1);
}

TEST_F(TowerHitsTest, OddBlockersStopNothingButMakeTheFollowersOfWholeTens) {
    struct Case {
        int blocker;
        int shot;
        float dx;
        bool follows;
    };
    const Case cases[] = {
        {1, 60, 17.5f, true},  {1, 60, 18.0f, false},  // strict box of margin 18
        {1, 1200, 0, false},   {1, 61, 0, false},      // 1200-1400 and odd ids pass
        {7, 60, -49.5f, true}, {7, 60, -50.0f, false}, // widened 32 to the left
        {3, 60, 49.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "blocker " << c.blocker << " shot " << c.shot << " at " << c.dx);
        fixture.sounds.events.clear();
        game.objects[0].alive = 0;
        PlaceTower(4, c.blocker, 1000, 1000);
        PlaceTowerShot(5, c.shot, 1000 + c.dx, 1000, 7);
        TowerShotPass();
        EXPECT_EQ(game.objects[0].alive == 1 && game.objects[0].id == c.shot + 1, c.follows);
        EXPECT_EQ(game.objects[5].alive, 1) << "a blocker takes no damage and ends no shot";
        EXPECT_EQ(game.objects[4].hp, 200);
        EXPECT_TRUE(Effects().empty());
    }
}

TEST_F(TowerHitsTest, FollowersTakeTheShotsWeaponAndNeverHurtThePlayer) {
    struct Case {
        int shot;
        float vx, vy, heading; // expected of the follower (-9: the record's own heading)
    };
    const Case cases[] = {
        {60, 6, -4, -9},     {6010, 6, -4, -9}, {4000, 6, -4, 1.5f},
        {4140, 6, -4, 1.5f}, {3110, 0, 0, -9},  {6110, 0, 0, -9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        // Record 0 last held an enemy bullet that hurt the player.
        BattleObject& old = game.objects[0];
        old.alive = 0;
        old.hurtsPlayer = 1;
        old.life = 99;
        old.heading = -9;
        PlaceTower(4, 1101, 1000, 1000, 5000);
        BattleObject& shot = PlaceTowerShot(5, c.shot, 1000, 1010, 7);
        shot.vx = 3;
        shot.vy = -2;
        shot.heading = 1.5f;
        shot.life = 12;
        shot.burstCount = 6;
        shot.weapon[7] = 41;
        shot.weapon[8] = 42;
        shot.weapon[9] = 43;
        TowerShotPass();
        const BattleObject& follower = game.objects[0];
        EXPECT_EQ(follower.alive, 1);
        EXPECT_EQ(follower.type, kObjectShot);
        EXPECT_EQ(follower.id, c.shot + 1);
        EXPECT_EQ(follower.x, 1000);
        EXPECT_EQ(follower.y, 1010);
        EXPECT_EQ(follower.vx, c.vx);
        EXPECT_EQ(follower.vy, c.vy);
        EXPECT_EQ(follower.heading, c.heading);
        EXPECT_EQ(follower.hurtsEnemies, 1);
        EXPECT_EQ(follower.hurtsTowers, 1);
        EXPECT_EQ(follower.hurtsPlayer, 0);
        EXPECT_EQ(follower.diesOnHit, 0);
        EXPECT_EQ(follower.age, 0);
        EXPECT_EQ(follower.life, 12);
        EXPECT_EQ(follower.damage, 41);
        EXPECT_EQ(follower.towerDamage, 42);
        EXPECT_EQ(follower.radius, 43);
        EXPECT_EQ(follower.burstCount, 6);
    }
    // Ids outside the table (5020 pushes enemies only) make none.
    game.objects[0].alive = 0;
    PlaceTowerShot(5, 5020, 1000, 1010, 7);
    TowerShotPass();
    EXPECT_EQ(game.objects[0].alive, 0);
}

TEST_F(TowerHitsTest, APiercingShotMakesAFollowerInEveryFrameItOverlaps) {
    PlaceTower(10, 1101, 1000, 1000, 5000);
    PlaceTowerShot(20, 1000, 1000, 1000, 7, 10, 0).weapon[8] = 0;
    for (int frame = 1; frame <= 3; ++frame) {
        TowerShotPass();
        EXPECT_EQ(Count(kObjectShot, 1001), frame);
    }
    EXPECT_EQ(game.objects[10].hp, 5000 - 3 * 7);
    EXPECT_EQ(game.objects[20].alive, 1);
}

TEST_F(TowerHitsTest, KindsThatCannotBeDestroyedKeepLosingHp) {
    for (int id : {1409, 2509, 3609, 7717}) {
        SCOPED_TRACE(id);
        PlaceTower(4, id, 1000, 1000);
        PlaceTowerShot(5, 50, 1000, 1000, 150, 10, 0);
        for (int frame = 0; frame < 3; ++frame)
            TowerShotPass();
        EXPECT_EQ(game.objects[4].alive, 1);
        EXPECT_EQ(game.objects[4].hp, 200 - 450);
        EXPECT_EQ(game.objects[4].flash, 1);
        EXPECT_EQ(Find(kObjectExplosion, kExplosionLarge), nullptr);
    }
}

TEST_F(TowerHitsTest, ADestroyedTowerLeavesWhatItsSheetAndKindGive) {
    struct Case {
        int id;
        int ruin; // 0: none
        int blasts;
        int debris;
        int enemies;
    };
    const Case cases[] = {
        {4201, 0, 1, 8, 0},    {2201, 22, 0, 0, 6},   {7701, 71, 0, 0, 0},   {1101, 10, 0, 0, 0},
        {305, 10, 0, 0, 0},    {201, 10, 1, 8, 0},    {5101, 0, 0, 0, 0},    {12201, 122, 0, 0, 6},
        {13701, 131, 0, 0, 0}, {21150, 210, 0, 0, 0}, {22700, 221, 0, 0, 0}, {24201, 0, 1, 8, 0},
        {3201, 30, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        game.Reset();
        game.objectCount = 60;
        game.difficultyFactor = 1;
        fixture.sounds.events.clear();
        PlacePlayer(1, 600, 600);
        PlaceTower(4, c.id, 1000, 1000, 5);
        PlaceTowerShot(5, 50, 1000, 1000, 5);
        TowerShotPass();
        EXPECT_EQ(game.objects[4].alive, 0);
        EXPECT_EQ(Count(kObjectExplosion, kExplosionLarge), 1);
        int ruins = 0;
        for (int i = 0; i < game.objectCount; ++i) {
            const BattleObject& o = game.objects[i];
            if (o.alive != 1 || o.type != kObjectRuin) continue;
            ++ruins;
            EXPECT_EQ(o.id, c.ruin);
            EXPECT_EQ(o.x, 1000);
            EXPECT_EQ(o.y, 1000);
            EXPECT_EQ(o.screenX, static_cast<float>(1000 * 0.70710675 - 1000 * 0.70710675));
            EXPECT_EQ(o.screenY, static_cast<float>(1000 * 0.70710675 + 1000 * 0.70710675));
            EXPECT_EQ(o.age, 0);
        }
        EXPECT_EQ(ruins, c.ruin == 0 ? 0 : 1);
        EXPECT_EQ(Count(kObjectShot, kBlastId), c.blasts);
        EXPECT_EQ(Count(kObjectShot, 71), c.debris);
        EXPECT_EQ(Count(kObjectEnemy, 5000), c.enemies);
        std::vector<int> effects = {45, 41};
        if (c.blasts == 1) effects.push_back(7);
        EXPECT_EQ(Effects(), effects);
    }
}

TEST_F(TowerHitsTest, TheRuinsRecordIsReservedBeforeTheBurstTakesRecords) {
    game.difficultyFactor = 2;
    // Every record below 30 free and last used by an enemy bullet that hurt the player.
    for (int i = 0; i < 30; ++i) {
        if (i == 1) continue;
        game.objects[i].hurtsPlayer = 1;
        game.objects[i].heading = 2;
        game.objects[i].life = 7;
    }
    PlaceTower(5, 1201, 1000, 1000, 5);
    PlaceTowerShot(6, 50, 1000, 1000, 5);
    ScriptedRand rand({0, 99, 49, 51, 1, 98, 25, 75});
    TowerShotPass();

    // The shot ended (record 6 free), the explosion took record 0, the ruin record 2, the
    // blast record 3; the debris the next eight free records (the tower's 5 still alive).
    EXPECT_EQ(game.objects[0].type, kObjectExplosion);
    EXPECT_EQ(game.objects[0].heading, 0);
    const BattleObject& ruin = game.objects[2];
    EXPECT_EQ(ruin.alive, 1);
    EXPECT_EQ(ruin.type, kObjectRuin);
    EXPECT_EQ(ruin.id, 10);
    const BattleObject& blast = game.objects[3];
    EXPECT_EQ(blast.alive, 1);
    EXPECT_EQ(blast.type, kObjectShot);
    EXPECT_EQ(blast.id, kBlastId);
    EXPECT_EQ(blast.x, 1000);
    EXPECT_EQ(blast.y, 1000);
    EXPECT_EQ(blast.vx, 0);
    EXPECT_EQ(blast.vy, 0);
    EXPECT_EQ(blast.heading, 0);
    EXPECT_EQ(blast.headingStep, 0);
    EXPECT_EQ(blast.age, 0);
    EXPECT_EQ(blast.hurtsPlayer, 1);
    EXPECT_EQ(blast.hurtsEnemies, 1);
    EXPECT_EQ(blast.hurtsTowers, 1);
    EXPECT_EQ(blast.diesOnHit, 0);
    EXPECT_EQ(blast.damage, 300);
    EXPECT_EQ(blast.towerDamage, 100);
    EXPECT_EQ(blast.radius, 96);
    EXPECT_EQ(blast.life, 30);

    // Debris speeds are (rand() % 100 - 50) / 3 in whole pixels, x drawn before y.
    const float speeds[8][2] = {{-16, 16},  {0, 0},     {-16, 16},  {-8, 8},
                                {-16, -16}, {-16, -16}, {-16, -16}, {-16, -16}};
    EXPECT_EQ(ScriptedRand::Drawn(), 16);
    int k = 0;
    for (int i : {4, 6, 7, 8, 9, 10, 11, 12}) {
        SCOPED_TRACE(testing::Message() << "debris " << k << " in record " << i);
        const BattleObject& debris = game.objects[i];
        EXPECT_EQ(debris.alive, 1);
        EXPECT_EQ(debris.type, kObjectShot);
        EXPECT_EQ(debris.id, 71);
        EXPECT_EQ(debris.x, 1000);
        EXPECT_EQ(debris.y, 1000);
        EXPECT_EQ(debris.vx, speeds[k][0]);
        EXPECT_EQ(debris.vy, speeds[k][1]);
        EXPECT_EQ(debris.hurtsEnemies, 1);
        EXPECT_EQ(debris.hurtsTowers, 1);
        EXPECT_EQ(debris.hurtsPlayer, 0);
        EXPECT_EQ(debris.diesOnHit, 0);
        EXPECT_EQ(debris.age, 0);
        EXPECT_EQ(debris.damage, 30);
        EXPECT_EQ(debris.towerDamage, 30);
        EXPECT_EQ(debris.burstCount, 10);
        EXPECT_EQ(debris.radius, 16);
        EXPECT_EQ(debris.life, 0);
        ++k;
    }
    EXPECT_EQ(game.objects[5].alive, 0) << "the tower itself";
}

TEST_F(TowerHitsTest, TheEnemiesOfABurstingTowerRunAtRandomFromItsCorner) {
    game.difficulty = 3;
    PlaceTower(5, 22201, 1000, 1000, 5);
    PlaceTowerShot(6, 50, 1000, 1000, 5);
    ScriptedRand rand({0, 99, 50, 51, 10, 90, 20, 80, 30, 70, 40, 60});
    TowerShotPass();
    const float speeds[6][2] = {{-25, 24.5f}, {0, 0.5f}, {-20, 20}, {-15, 15}, {-10, 10}, {-5, 5}};
    int k = 0;
    for (int i = 0; i < game.objectCount; ++i) {
        const BattleObject& enemy = game.objects[i];
        if (enemy.alive != 1 || enemy.type != kObjectEnemy) continue;
        SCOPED_TRACE(k);
        ASSERT_LT(k, 6);
        EXPECT_EQ(enemy.id, 5000);
        EXPECT_EQ(enemy.x, 1000 - 16);
        EXPECT_EQ(enemy.y, 1000 - 16);
        EXPECT_EQ(enemy.vx, speeds[k][0]);
        EXPECT_EQ(enemy.vy, speeds[k][1]);
        EXPECT_EQ(enemy.hp, 1875); // trunc((0.5 x 3 + 1) x 750)
        EXPECT_EQ(enemy.maxHp, 1875);
        EXPECT_EQ(enemy.alpha, 1);
        ++k;
    }
    EXPECT_EQ(k, 6);
    EXPECT_EQ(Find(kObjectRuin, 222) != nullptr, true);
}

TEST_F(TowerHitsTest, ARemovedTowerOrShotIsOutOfEveryLaterPair) {
    // Two piercing shots on a tower that the first one destroys: one explosion, one ruin.
    PlaceTower(4, 1101, 1000, 1000, 10);
    PlaceTowerShot(5, 50, 1000, 1000, 20, 10, 0);
    PlaceTowerShot(6, 50, 1005, 1000, 20, 10, 0);
    TowerShotPass();
    EXPECT_EQ(Count(kObjectExplosion, kExplosionLarge), 1);
    EXPECT_EQ(Count(kObjectRuin, 10), 1);
    EXPECT_EQ(Effects(), (std::vector<int>{45, 41}));

    // A shot ended by its hit on one tower does not reach the next tower it overlaps.
    fixture.sounds.events.clear();
    PlaceTower(10, 1101, 2000, 2000);
    PlaceTower(11, 1101, 2010, 2000);
    PlaceTowerShot(12, 50, 2005, 2000, 20);
    TowerShotPass();
    EXPECT_EQ(game.objects[10].hp, 180);
    EXPECT_EQ(game.objects[11].hp, 200);
    EXPECT_EQ(Effects(), std::vector<int>{45});
}

TEST_F(TowerHitsTest, AFollowerMeetsTheCurrentTowerOnlyAboveItsShotAndEveryLaterTower) {
    // Two towers on one spot (records 4 and 8) and a piercing shot 60 between them (record 6)
    // whose followers strike for 100 and make no followers of their own. A follower takes the
    // lowest free record: with record 0 free it lands below the shot, with 0-5 in use above it.
    struct Case {
        bool lowRecordsInUse;
        float firstHp, secondHp;
        int followerRecords[2]; // of the hits on tower 4 and on tower 8
    };
    const Case cases[] = {
        // Tower 4: the shot (7). Tower 8: the follower in record 0 (100), the shot (7); the
        // second follower lands in record 2, below the shot again.
        {false, 4993, 4893, {0, 2}},
        // Tower 4: the shot, then its follower in record 7. Tower 8: the shot, the follower in
        // 7 and the new one in 9.
        {true, 4893, 4793, {7, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lowRecordsInUse ? "followers above the shot" : "followers below the shot");
        for (int i = 0; i < game.objectCount; ++i)
            game.objects[i].alive = 0;
        PlacePlayer(1, 600, 600);
        if (c.lowRecordsInUse) {
            for (int i : {0, 2, 3, 5})
                Place(i, kObjectExplosion, 0, 3000, 3000);
        }
        PlaceTower(4, 1101, 1000, 1000, 5000);
        PlaceTower(8, 1101, 1000, 1000, 5000);
        BattleObject& shot = PlaceTowerShot(6, 60, 1000, 1000, 7, 10, 0);
        shot.weapon[8] = 100;
        shot.weapon[9] = 10;
        TowerShotPass();
        EXPECT_EQ(game.objects[4].hp, c.firstHp);
        EXPECT_EQ(game.objects[8].hp, c.secondHp);
        EXPECT_EQ(Count(kObjectShot, 61), 2);
        for (int record : c.followerRecords) {
            EXPECT_EQ(game.objects[record].type, kObjectShot) << record;
            EXPECT_EQ(game.objects[record].id, 61) << record;
        }
    }
}

TEST_F(TowerHitsTest, ShotsThatPassTowersByAreLeftOut) {
    PlaceTower(4, 1101, 1000, 1000);
    PlaceTowerShot(5, 2060, 1000, 1000, 20);
    PlaceTowerShot(6, 2070, 1000, 1000, 20);
    PlaceTowerShot(7, 2100, 1000, 1000, 20);
    PlaceTowerShot(8, 50, 1000, 1000, 20).hurtsTowers = 0;
    PlaceEnemy(9, 1000, 1000, 1000);
    TowerShotPass();
    EXPECT_EQ(game.objects[4].hp, 200);
    EXPECT_TRUE(Effects().empty());
}

} // namespace
