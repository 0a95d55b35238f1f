// The stage load from small stage files: towers, the player and enemies in their records, the
// map and its screen tables; the stage files and saves as outside input (maps too large,
// objects beyond the records, no player start, levels and cards out of range, missing files);
// the depth sort and the spawn rule.

#include "game/battle/stage_load.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "battle_fixture.h"
#include "game/battle/battle.h"
#include "game/battle/depth_sort.h"
#include "game/battle/spawn.h"
#include "game/projection.h"
#include "game/sound_recorder.h"

namespace {

using battle_test::BattleTest;
using battle_test::Blank;
using battle_test::Grid;
using battle_test::Stage;

class StageLoadTest : public BattleTest {
protected:
    // Every record as a long-used table leaves it: alive, far away, and with stale motion,
    // rhythm and flash. Record 0 lies before every cell, so the sort keeps it first.
    void DirtyTable() {
        for (int i = 0; i < kObjectTable; ++i) {
            BattleObject& object = game.objects[i];
            object.alive = 1;
            object.type = kObjectShot;
            object.x = object.y = 100000;
            object.vx = 3;
            object.vy = -2;
            object.z = -40;
            object.vz = 1;
            object.timer = 77;
            object.age = 999;
            object.flash = 1;
            object.flashCount = 50;
            object.walkPhase = 12.5f;
            object.hurtsPlayer = 1;
        }
        game.objects[0].x = game.objects[0].y = -1000;
    }

    // A 30 x 30 stage: towers 1101 and 1102 and a wall, the player's start, enemies 5000 and
    // 50000, a wave value 1001; every object lies nearer the viewer than the one before it
    // in the files, so the depth sort keeps the load's order.
    Stage SmallStage() const {
        Stage stage;
        stage.tileSet = 13;
        stage.map = Blank(30, 30);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 30; ++x) stage.map[y][x] = 100 * (y % 4) + x % 7;
        }
        stage.towers = Blank(30, 30);
        stage.towers[2][3] = 1101;
        stage.towers[2][5] = 1102;
        stage.towers[4][5] = 7701;
        stage.actors = Blank(30, 30);
        stage.actors[10][10] = 1;
        stage.actors[12][14] = 5000;
        stage.actors[15][15] = 1001;
        stage.actors[20][20] = 50000;
        return stage;
    }
};

TEST_F(StageLoadTest, TowersThePlayerAndEnemiesTakeTheirRecordsInFileOrder) {
    DirtyTable();
    WriteStage(SmallStage());
    fixture.WriteFile("data/weapon.dat", "5,6,7,8,9,10,11,12,13,14,15,\n");
    game.character = 3;
    game.difficulty = 1;
    game.characterLevel[3] = 4;
    game.equippedCard1[3] = 2;
    game.equippedCard2[3] = 9;
    game.loadRequest = 1;

    ASSERT_EQ(LoadStage(), 1);
    EXPECT_EQ(game.loadRequest, 0);
    EXPECT_EQ(game.weaponTable[0].interval, 5);
    EXPECT_EQ(game.weaponTable[0].mpCost, 15);

    EXPECT_EQ(game.objects[0].alive, 0);
    struct Expected {
        int type;
        int id;
        float x, y, hp;
    };
    const Expected expected[] = {
        {kObjectTower, 1101, 96, 64, 2000},    {kObjectTower, 1102, 160, 64, 200},
        {kObjectTower, 7701, 160, 128, 200},    {kObjectPlayer, 3, 320, 320, 1000 + 40 + 3},
        {kObjectEnemy, 5000, 448, 384, 1125},  {kObjectEnemy, 50000, 640, 640, 675000},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i + 1);
        const BattleObject& object = game.objects[i + 1];
        EXPECT_EQ(object.alive, 1);
        EXPECT_EQ(object.type, expected[i].type);
        EXPECT_EQ(object.id, expected[i].id);
        EXPECT_EQ(object.x, expected[i].x);
        EXPECT_EQ(object.y, expected[i].y);
        EXPECT_EQ(object.hp, expected[i].hp);
        EXPECT_EQ(object.maxHp, expected[i].hp);
    }
    // The wave value 1001 made nothing and took no record; the rest of the table is free.
    for (int i = 7; i < game.objectCount; ++i) ASSERT_EQ(game.objects[i].alive, 0) << i;
    EXPECT_EQ(game.playerIndex, 4);

    const BattleObject& tower = game.objects[1];
    EXPECT_EQ(tower.screenX, static_cast<float>((96.0f - 64.0f) * kIsoScale));
    EXPECT_EQ(tower.screenY, static_cast<float>((96.0f + 64.0f) * kIsoScale));
    EXPECT_EQ(tower.facing, 0);
    EXPECT_EQ(tower.flash, 0);

    const BattleObject& player = game.objects[4];
    EXPECT_EQ(player.card1, 2);
    EXPECT_EQ(player.card2, 9);
    EXPECT_EQ(player.dashGauge, 60);
    EXPECT_EQ(player.vx, 0);
    EXPECT_EQ(player.vy, 0);
    EXPECT_EQ(player.invulnerable, 0);
    EXPECT_EQ(player.invulnerableCount, 0);
    EXPECT_EQ(player.mp, 500 + 40 + 3);
    EXPECT_EQ(player.maxMp, 500 + 40 + 3);
    EXPECT_EQ(game.characterSpeed, 1.1f);

    // Enemies start the same on a used table: position and target, full opacity, and no
    // stale motion, height, rhythm or flash; a field no rule reads at the start keeps what
    // the record held.
    const BattleObject& enemy = game.objects[5];
    EXPECT_EQ(enemy.targetX, 448);
    EXPECT_EQ(enemy.targetY, 384);
    EXPECT_EQ(enemy.alpha, 1.0f);
    EXPECT_EQ(enemy.phase, 0);
    for (const BattleObject* e : {&game.objects[5], &game.objects[6]}) {
        EXPECT_EQ(e->vx, 0);
        EXPECT_EQ(e->vy, 0);
        EXPECT_EQ(e->z, 0);
        EXPECT_EQ(e->vz, 0);
        EXPECT_EQ(e->timer, 0);
        EXPECT_EQ(e->age, 0);
        EXPECT_EQ(e->flash, 0);
        EXPECT_EQ(e->flashCount, 0);
        EXPECT_EQ(e->walkPhase, 12.5f);
    }

    EXPECT_EQ(game.tileSet, 13);
    EXPECT_EQ(game.mapWidth, 30);
    EXPECT_EQ(game.mapHeight, 30);
    EXPECT_EQ(game.tileMap[6][3], 306);
    EXPECT_EQ(game.tileMap[29][29], 101);
    EXPECT_EQ(game.tileScreenX[5][2], static_cast<float>(32 * kIsoScale * 3 - 16));
    EXPECT_EQ(game.tileScreenY[5][2], static_cast<float>(32 * kIsoScale * 7 - 16));
}

TEST_F(StageLoadTest, EnemyHpGrowsWithTheDifficulty) {
    Stage stage;
    stage.actors = {{1, 5000, 50000, 2500}};
    WriteStage(stage);
    // trunc((0.5 x difficulty + 1) x base) for 5000, 50000 and 2500.
    const int expected[4][3] = {
        {750, 450000, 6000}, {1125, 675000, 9000}, {1500, 900000, 12000}, {1875, 1125000, 15000}};
    for (int difficulty = 0; difficulty < 4; ++difficulty) {
        game.difficulty = difficulty;
        ASSERT_EQ(LoadStage(), 1);
        const int ids[3] = {5000, 50000, 2500};
        for (int k = 0; k < 3; ++k) {
            const BattleObject* enemy = Find(kObjectEnemy, ids[k]);
            ASSERT_NE(enemy, nullptr);
            EXPECT_EQ(enemy->hp, expected[difficulty][k]) << difficulty << " " << ids[k];
        }
    }
}

TEST_F(StageLoadTest, EachCharacterHasItsSpeed) {
    Stage stage;
    stage.actors = {{1}};
    WriteStage(stage);
    const float speeds[8] = {1.0f, 1.3f, 1.1f, 1.1f, 0.8f, 1.5f, 1.2f, 1.4f};
    for (int c = 0; c < 8; ++c) {
        game.character = c;
        ASSERT_EQ(LoadStage(), 1);
        EXPECT_EQ(game.characterSpeed, speeds[c]) << c;
        EXPECT_EQ(Player().id, c);
    }
}

// Levels and cards come from the save tables: values outside the tables are held to them.
TEST_F(StageLoadTest, SavedLevelsAndCardsAreHeldToTheTables) {
    Stage stage;
    stage.actors = {{1}};
    WriteStage(stage);
    struct Case {
        int level, card1, card2;
        float hp;
        int expectedCard1, expectedCard2;
    };
    const Case cases[] = {
        {500, 99, -1, 1000 + 980, 15, 0},
        {-3, 16, 15, 1000, 15, 15},
        {98, 0, 7, 1000 + 980, 0, 7},
    };
    for (const Case& c : cases) {
        game.character = 0;
        game.characterLevel[0] = c.level;
        game.equippedCard1[0] = c.card1;
        game.equippedCard2[0] = c.card2;
        ASSERT_EQ(LoadStage(), 1);
        EXPECT_EQ(Player().hp, c.hp) << c.level;
        EXPECT_EQ(Player().card1, c.expectedCard1) << c.card1;
        EXPECT_EQ(Player().card2, c.expectedCard2) << c.card2;
    }
}

// A map above the 100 x 100 tables is refused: nothing of it is read, and the game goes back
// to the menu instead of running the battle.
TEST_F(StageLoadTest, AMapLargerThanTheTablesIsRefused) {
    fixture.StartLog();
    SoundRecorder& sounds = fixture.sounds;
    Stage stage;
    stage.actors = Blank(120, 120);
    stage.actors[110][110] = 1;
    stage.map = Blank(120, 120);
    for (auto& line : stage.map) line.assign(120, 7);
    WriteStage(stage);
    game.mapWidth = 10;
    game.mapHeight = 10;
    game.loadRequest = 1;

    UpdateBattle();

    EXPECT_EQ(game.mapWidth, 10);
    EXPECT_EQ(game.mapHeight, 10);
    EXPECT_EQ(game.tileMap[0][0], 0);
    EXPECT_EQ(game.scene, kSceneMainMenu);
    EXPECT_EQ(game.loadRequest, 1);
    EXPECT_EQ(sounds.Numbers(SoundRequest::kMusic), std::vector<int>{1});
    EXPECT_EQ(game.battleFrame, 0); // no battle pass ran
    EXPECT_NE(fixture.LogText().find("120 x 120"), std::string::npos) << fixture.LogText();
}

TEST_F(StageLoadTest, AStageWithoutAPlayerStartIsRefused) {
    fixture.StartLog();
    Stage stage;
    stage.actors = {{0, 5000}, {1001, 0}};
    WriteStage(stage);
    game.playerIndex = 17;
    game.loadRequest = 1;

    UpdateBattle();

    EXPECT_EQ(game.scene, kSceneMainMenu);
    EXPECT_EQ(game.loadRequest, 1);
    EXPECT_EQ(game.battleFrame, 0);
    EXPECT_NE(fixture.LogText().find("no player start"), std::string::npos) << fixture.LogText();
}

// Objects beyond the visited records are left out (logged); nothing is written past them.
TEST_F(StageLoadTest, ObjectsBeyondTheVisitedRecordsAreLeftOut) {
    fixture.StartLog();
    DirtyTable();
    Stage stage;
    stage.towers = {{1102, 1102, 1102, 0, 0, 0}};
    stage.actors = {{0, 0, 0, 1, 5000, 5000}};
    WriteStage(stage);
    game.objectCount = 6; // records 1-5 take the three towers, the player and one enemy

    ASSERT_EQ(LoadStage(), 1);
    int enemies = 0;
    for (int i = 0; i < 6; ++i) enemies += game.objects[i].type == kObjectEnemy ? 1 : 0;
    EXPECT_EQ(enemies, 1);
    EXPECT_EQ(game.objects[game.playerIndex].type, kObjectPlayer);
    EXPECT_EQ(game.objects[6].type, kObjectShot); // untouched
    EXPECT_EQ(game.objects[6].x, 100000);
    EXPECT_NE(fixture.LogText().find("do not fit"), std::string::npos) << fixture.LogText();

    // When the player's start is among what is left out, the stage is refused.
    game.objectCount = 4;
    const BattleObject before = game.objects[4];
    EXPECT_EQ(LoadStage(), 0);
    EXPECT_EQ(std::memcmp(&before, &game.objects[4], sizeof before), 0);
}

// A missing file leaves its table as it was, and says so in the log.
TEST_F(StageLoadTest, AMissingMapFileKeepsTheMap) {
    fixture.StartLog();
    Stage stage;
    stage.actors = {{1, 0}, {0, 0}};
    stage.map = {{5, 6}, {7, 8}};
    WriteStage(stage);
    ASSERT_EQ(LoadStage(), 1);
    std::filesystem::remove(fixture.Folder().File("stage/stage1_map.dat"));
    game.tileMap[1][1] = 42;
    ASSERT_EQ(LoadStage(), 1);
    EXPECT_EQ(game.tileMap[0][0], 5);
    EXPECT_EQ(game.tileMap[1][1], 42);
    EXPECT_NE(fixture.LogText().find("stage1_map.dat"), std::string::npos) << fixture.LogText();
}

// ---- The depth sort.

// objectCount passes of neighbour swaps, as the game's rule states it.
void ReferenceSort(BattleObject* objects, int count) {
    for (int pass = 0; pass < count; ++pass) {
        for (int i = 0; i + 1 < count; ++i) {
            if (objects[i].x + objects[i].y > objects[i + 1].x + objects[i + 1].y) {
                std::swap(objects[i], objects[i + 1]);
            }
        }
    }
}

void ExpectSameRecords(const BattleObject* a, const BattleObject* b, int count) {
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(std::memcmp(&a[i], &b[i], sizeof(BattleObject)), 0) << "record " << i;
    }
}

TEST_F(StageLoadTest, TheDepthSortGivesTheBubblePassesResult) {
    std::mt19937 random(7);
    game.objectCount = 300;
    for (bool withNaN : {false, true}) {
        SCOPED_TRACE(withNaN ? "with NaN keys" : "without NaN keys");
        for (int i = 0; i < kObjectTable; ++i) {
            BattleObject& object = game.objects[i];
            object.alive = static_cast<int>(random() % 3 != 0);
            object.type = static_cast<int>(random() % 8);
            object.id = i; // tells records with equal keys apart
            // Few distinct keys, so that many records tie.
            object.x = static_cast<float>(random() % 10) * 16;
            object.y = static_cast<float>(random() % 10) * 16;
            if (withNaN && i % 37 == 5) object.x = std::numeric_limits<float>::quiet_NaN();
        }
        static BattleObject expected[kObjectTable];
        std::memcpy(expected, game.objects, sizeof expected);
        ReferenceSort(expected, game.objectCount);

        SortObjectsByDepth();
        ExpectSameRecords(game.objects, expected, kObjectTable);
    }
}

TEST_F(StageLoadTest, ThePlayerIndexIsTheLastLivingPlayerRecord) {
    game.objectCount = 10;
    for (int i = 0; i < 10; ++i) Place(i, kObjectTower, i, float(i), 0);
    Place(3, kObjectPlayer, 0, 3, 0);
    Place(6, kObjectPlayer, 0, 6, 0);
    Place(8, kObjectPlayer, 0, 8, 0).alive = 0;
    game.playerIndex = 0;
    SortObjectsByDepth();
    EXPECT_EQ(game.playerIndex, 6);
}

// ---- The spawn rule.

TEST_F(StageLoadTest, ASpawnTakesTheLowestFreeRecordAndWritesOnlyItsKind) {
    game.objectCount = 5;
    for (int i = 0; i < kObjectTable; ++i) {
        game.objects[i].alive = 1;
        game.objects[i].hp = 33;
    }
    EXPECT_EQ(SpawnObject(kObjectItem, 2), nullptr); // every visited record in use
    game.objects[7].alive = 0;                        // beyond the visited records
    EXPECT_EQ(SpawnObject(kObjectItem, 2), nullptr);

    game.objects[3].alive = 0;
    game.objects[1].alive = 0;
    EXPECT_EQ(SpawnObject(kObjectItem, 2, 1), nullptr); // only record 0 may be taken
    BattleObject* item = SpawnObject(kObjectItem, 2);
    ASSERT_EQ(item, &game.objects[1]);
    EXPECT_EQ(item->alive, 1);
    EXPECT_EQ(item->type, kObjectItem);
    EXPECT_EQ(item->id, 2);
    EXPECT_EQ(item->hp, 33);
    EXPECT_EQ(SpawnObject(kObjectItem, 2), &game.objects[3]);
}

} // namespace
