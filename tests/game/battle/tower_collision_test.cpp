// Movers against towers: the map's edges, the four probe steps of the push out for every class
// of tower, the enemies' reach and the fliers over even blockers, and the boss's crush.

#include <gtest/gtest.h>

#include <vector>

#include "battle_fixture.h"
#include "game/battle/battle.h"
#include "game/battle/explosions.h"
#include "game/battle/towers.h"
#include "game/sound_recorder.h"

namespace {

using battle_test::BattleTest;

class TowerCollisionTest : public BattleTest {
protected:
    TowerCollisionTest() {
        game.mapWidth = 60;
        game.mapHeight = 60;
    }
    BattleObject& PlaceTower(int index, int id, float x, float y) {
        BattleObject& tower = Place(index, kObjectTower, id, x, y);
        tower.hp = tower.maxHp = 200;
        tower.screenX = static_cast<float>((x - y) * 0.70710675);
        tower.screenY = static_cast<float>((x + y) * 0.70710675);
        return tower;
    }
    std::vector<int> Effects() const { return fixture.sounds.Numbers(SoundRequest::kEffect); }
};

// One tower of each class, the mover placed so that exactly one probe step fires.
TEST_F(TowerCollisionTest, EachProbeStepSnapsOneCoordinateToTheBoxEdge) {
    struct Case {
        const char* what;
        int id;
        float dx, dy; // mover - tower
        float x, y;   // expected mover - tower
        bool stopsX, stopsY;
    };
    const Case cases[] = {
        // A wall's box is 16 px each way: the bottom probe 1 px inside its top edge.
        {"wall from above", 701, 0, -31, 0, -32, false, true},
        {"wall from below", 701, 3, 31, 3, 32, false, true},
        {"wall from the left", 701, -27, 0, -28, 0, true, false},
        {"wall from the right", 701, 27, -5, 28, -5, true, false},
        // Towers (101-700) are 32 px each way.
        {"tower from above", 205, 0, -47, 0, -48, false, true},
        {"kind 700 from the left", 700, -43, 0, -44, 0, true, false},
        // Blockers are walls with their extension: id 7 reaches 32 more to the left and right.
        {"blocker 7 from the left", 7, -59, 0, -60, 0, true, false},
        {"blocker 7 from the right", 7, 59, 0, 60, 0, true, false},
        {"blocker 13 from below", 13, 0, 127, 0, 128, false, true},
        // Only the probes count, and the box is strict: touching its edge is outside.
        {"wall edge touched", 701, 0, -32, 0, -32, false, false},
        // Kinds 31-100 and the blocker kinds of other sheets have no box.
        {"kind 50", 1050, 0, -31, 0, -31, false, false},
        {"kind 15 of sheet 2", 2015, 0, -31, 0, -31, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BattleObject& tower = PlaceTower(2, c.id, 1000, 1000);
        BattleObject& mover = PlacePlayer(1, 1000 + c.dx, 1000 + c.dy);
        mover.vx = 3;
        mover.vy = -2;
        PushOutOfTowers(mover, tower);
        EXPECT_EQ(mover.x, 1000 + c.x);
        EXPECT_EQ(mover.y, 1000 + c.y);
        EXPECT_EQ(mover.vx, c.stopsX ? 0 : 3);
        EXPECT_EQ(mover.vy, c.stopsY ? 0 : -2);
    }
}

TEST_F(TowerCollisionTest, ThePlayerIsHeldToTheMapThenPushedByEachTowerInTableOrder) {
    // Two walls overlapping the player: the first pushes it up, the second (lower in the table,
    // 20 px to the right) then pushes it out to the left; the last push stands.
    PlacePlayer(3, 1000, 985);
    PlaceTower(5, 701, 1000, 1000);
    PlaceTower(8, 701, 1025, 968);
    TowerPlayerPass();
    EXPECT_EQ(Player().y, 1000 - 32);
    EXPECT_EQ(Player().x, 1025 - 28);

    // A map 20 cells wide: x is first raised to 400, then held to 32 x 20 - 432 = 208.
    game.mapWidth = 20;
    game.mapHeight = 60;
    PlacePlayer(3, 100, 2000);
    TowerPlayerPass();
    EXPECT_EQ(Player().x, 208);
    EXPECT_EQ(Player().y, 32 * 60 - 432);
    PlacePlayer(3, 300, 100);
    game.mapWidth = 60;
    TowerPlayerPass();
    EXPECT_EQ(Player().x, 400);
    EXPECT_EQ(Player().y, 400);
}

TEST_F(TowerCollisionTest, FliersPassOverEvenBlockersAndEnemiesAreHeldToTheMap) {
    struct Case {
        int enemy;
        int blocker;
        bool pushed;
    };
    const Case cases[] = {
        {6000, 2, false}, {6000, 1, true}, {5000, 2, true},
        {9500, 4, false}, {1000, 4, true}, {50000, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enemy << " over blocker " << c.blocker);
        PlacePlayer(1, 2000, 2000);
        PlaceTower(2, c.blocker, 1000, 1000);
        BattleObject& enemy = PlaceEnemy(3, c.enemy, 1000, 1000 - 31);
        TowerEnemyPass();
        EXPECT_EQ(enemy.y, c.pushed ? 1000 - 32 : 1000 - 31);
    }

    // And every enemy is held to the map like the player.
    BattleObject& enemy = PlaceEnemy(3, 1000, 100, 5000);
    TowerEnemyPass();
    EXPECT_EQ(enemy.x, 400);
    EXPECT_EQ(enemy.y, 32 * 60 - 432);
}

TEST_F(TowerCollisionTest, TheBossOnTheGroundCrushesTheTowersNearIt) {
    struct Case {
        int phase, airborne;
        float distance;
        bool crushed;
    };
    const Case cases[] = {
        {1, 0, 99, true}, {1, 0, 100, false}, {0, 0, 159, true}, {0, 0, 160, false},
        {2, 0, 59, true}, {2, 0, 60, false},  {1, 1, 10, false}, {3, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "phase " << c.phase << " airborne " << c.airborne << " at " << c.distance);
        game.Reset();
        game.objectCount = 100;
        game.mapWidth = game.mapHeight = 60;
        PlacePlayer(1, 600, 600);
        BattleObject& boss = PlaceEnemy(2, 50000, 1000, 1000);
        boss.phase = c.phase;
        boss.airborne = c.airborne;
        PlaceTower(20, 3101, 1000 + c.distance, 1000);
        TowerEnemyPass();
        EXPECT_EQ(game.objects[20].alive, c.crushed ? 0 : 1);
        EXPECT_EQ(Find(kObjectExplosion, kExplosionLarge) != nullptr, c.crushed);
    }
}

TEST_F(TowerCollisionTest, ACrushLeavesARuinOnlyOnSheetSeven) {
    game.objectCount = 100;
    PlacePlayer(1, 600, 600);
    PlaceEnemy(2, 50000, 1000, 1000);
    Place(0, kObjectShot, 12000, 0, 0).heading = 2; // a record about to be reused
    game.objects[0].alive = 0;
    PlaceTower(10, 7101, 1000, 1050); // ruin 70
    PlaceTower(11, 7701, 1050, 1000); // wall: ruin 71
    PlaceTower(12, 3201, 1030, 1030); // no ruin
    PlaceTower(13, 29, 1000, 1010);   // a blocker is never crushed
    PlaceTower(14, 7050, 1000, 1020); // nor kinds 100 and below
    TowerEnemyPass();

    EXPECT_EQ(Effects(), (std::vector<int>{41, 41, 41}));
    // Each crush: the explosion in the lowest free record, the ruin in the next.
    const BattleObject& explosion = game.objects[0];
    EXPECT_EQ(explosion.type, kObjectExplosion);
    EXPECT_EQ(explosion.x, 1000);
    EXPECT_EQ(explosion.y, 1050);
    EXPECT_EQ(explosion.heading, 0) << "a reused record's heading would turn it";
    const BattleObject& ruin = game.objects[3];
    EXPECT_EQ(ruin.type, kObjectRuin);
    EXPECT_EQ(ruin.id, 70);
    EXPECT_EQ(ruin.screenX, game.objects[10].screenX);
    EXPECT_EQ(ruin.screenY, game.objects[10].screenY);
    EXPECT_EQ(ruin.age, 0);
    EXPECT_EQ(game.objects[5].type, kObjectRuin);
    EXPECT_EQ(game.objects[5].id, 71);
    EXPECT_EQ(game.objects[6].type, kObjectExplosion); // the third crush leaves no ruin
    EXPECT_EQ(game.objects[7].alive, 0);
    EXPECT_EQ(game.objects[13].alive, 1);
    EXPECT_EQ(game.objects[14].alive, 1);
}

} // namespace
