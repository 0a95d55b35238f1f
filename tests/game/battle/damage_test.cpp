// The hits of a battle frame: bullets, drag and contact on the player and its death; shots on
// enemies with their follow-ups, the boss's shield and the deaths with their blasts,
// explosions, drops and experience; items, explosions and the level-up.

#include "game/battle/damage.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle_fixture.h"
#include "game/battle/battle.h"
#include "game/battle/explosions.h"
#include "game/battle/items.h"
#include "game/sound_recorder.h"

namespace {

using battle_test::BattleTest;
using battle_test::ScriptedRand;

class DamageTest : public BattleTest {
protected:
    DamageTest() { PlacePlayer(1, 500, 500); }

    std::vector<int> Effects() const { return fixture.sounds.Numbers(SoundRequest::kEffect); }
    static int Count(int type) {
        int count = 0;
        for (int i = 0; i < game.objectCount; ++i) {
            count += game.objects[i].alive == 1 && game.objects[i].type == type ? 1 : 0;
        }
        return count;
    }
    BattleObject& PlaceBullet(int index, int id, float x, float y, int damage, int radius) {
        BattleObject& bullet = Place(index, kObjectShot, id, x, y);
        bullet.hurtsPlayer = 1;
        bullet.hurtsEnemies = 0;
        bullet.diesOnHit = 1;
        bullet.damage = damage;
        bullet.radius = radius;
        return bullet;
    }
};

// ---- The player's side.

TEST_F(DamageTest, ABulletHitMakesThePlayerInvulnerableBeforeTheContacts) {
    PlaceEnemy(2, 1000, 510, 500);
    PlaceEnemy(3, 1000, 500, 510).vx = 1;
    PlaceBullet(4, 12000, 505, 500, 30, 20).vx = 1;
    PlaceBullet(5, 12000, 500, 505, 30, 20); // a second bullet in reach: at most one hits

    HitPlayer();
    EXPECT_EQ(Player().hp, 1000 - 30);
    EXPECT_EQ(Player().vx, 4); // 6 x 1, held to 4
    EXPECT_EQ(Player().invulnerable, 1);
    EXPECT_EQ(Player().invulnerableCount, 0);
    EXPECT_EQ(game.objects[4].alive, 0);
    EXPECT_EQ(game.objects[5].alive, 1);
    EXPECT_EQ(Effects(), std::vector<int>{47});
}

TEST_F(DamageTest, EveryEnemyInReachTouchesThePlayer) {
    game.difficulty = 2;
    PlaceEnemy(2, 1000, 510, 500).vx = -0.1f;
    PlaceEnemy(3, 2500, 500, 530); // 30 px: within 1.5 x 24
    PlaceEnemy(4, 1000, 500, 524); // exactly 24 px: out of reach

    HitPlayer();
    EXPECT_EQ(Player().hp, 1000 - 3 * 50 - 3 * 150);
    EXPECT_FLOAT_EQ(Player().vx, -1);
    EXPECT_EQ(Effects(), (std::vector<int>{47, 47}));
}

TEST_F(DamageTest, TheContactReachDependsOnTheKind) {
    struct Case {
        int id, phase, airborne;
        float k;
    };
    const Case cases[] = {{1000, 0, 0, 1},    {13000, 0, 1, 1},   {14000, 0, 0, 2},
                          {2500, 0, 0, 1.5f}, {10500, 0, 0, 1.5f}, {50000, 0, 0, 5},
                          {50000, 1, 0, 3.5f}, {50000, 2, 0, 2},  {50000, 3, 0, 2},
                          {50000, 0, 1, 0}};
    for (const Case& c : cases) {
        BattleObject enemy{};
        enemy.id = c.id;
        enemy.phase = c.phase;
        enemy.airborne = c.airborne;
        EXPECT_EQ(ContactFactor(enemy), c.k) << c.id << " phase " << c.phase;
    }
}

TEST_F(DamageTest, BlackHolesDragThePlayerUnlessQuenby) {
    for (int character : {0, 7}) {
        game.character = character;
        PlacePlayer(1, 500, 500);
        BattleObject& hole = Place(2, kObjectShot, 19500, 500, 590); // 90 px < 3 x 32
        hole.radius = 32;
        hole.vx = 2;
        hole.vy = -1;
        hole.hurtsPlayer = 0;
        Place(3, kObjectShot, 19000, 500, 597).radius = 32; // 97 px: too far
        HitPlayer();
        EXPECT_EQ(Player().vx, character == 7 ? 0 : 1);
        EXPECT_EQ(Player().vy, character == 7 ? 0 : -0.5f);
    }
}

TEST_F(DamageTest, ThePlayerFallsOnlyBelowZeroAndNotAfterAClear) {
    struct Case {
        float hp;
        int stageCleared, gameOver;
        float hpAfter;
    };
    for (const Case& c : {Case{0, 0, 0, 0}, Case{-0.5f, 0, 1, 0}, Case{-20, 1, 0, 0}}) {
        game.gameOver = 0;
        game.gameOverTimer = 9;
        game.stageCleared = c.stageCleared;
        game.wave = 10;
        PlaceEnemy(3, 1000, 0, 0); // keeps the stage from clearing
        Player().hp = c.hp;
        HitPlayer();
        EXPECT_EQ(Player().hp, c.hpAfter);
        EXPECT_EQ(game.gameOver, c.gameOver) << c.hp;
        EXPECT_EQ(game.gameOverTimer, c.gameOver == 1 ? 0 : 9);
    }
}

// ---- Shots against enemies.

// What each shot id leaves when it hits: a piece (id + 1) in the lowest free record, from the
// shot as it hit, or a push of the enemy.
TEST_F(DamageTest, EachShotIdLeavesItsFollowUp) {
    struct Case {
        int id;
        bool piece;
        float pieceVx, pieceVy, pieceHeading;
        float enemyVx, enemyVy;
    };
    const Case cases[] = {
        {60, true, 4, 2, 9, 0, 0},       {140, true, 4, 2, 9, 0, 0},
        {1040, true, 4, 2, 9, 0, 0},     {3110, true, 0, 0, 9, 0, 0},
        {4000, true, 4, 2, 0.5f, 0, 0},  {4140, true, 4, 2, 0.5f, 0, 0},
        {5010, true, 0, 0, 9, 0, 0},     {5020, false, 0, 0, 0, 0.4f, 0.2f},
        {6000, true, 4, 2, 9, 0, 0},     {6010, true, 4, 2, 9, 4, 2},
        {6110, true, 0, 0, 9, 0, 0},     {50, false, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Record 0 was an enemy bullet: a piece landing there must not hurt the player.
        BattleObject& freed = game.objects[0];
        freed.alive = 0;
        freed.hurtsPlayer = 1;
        freed.life = 9999;
        freed.heading = 9;
        BattleObject& enemy = PlaceEnemy(2, 1000, 0, 0, 1000000);
        BattleObject& shot = PlaceShot(3, c.id, 5, 0, 10, 8);
        shot.vx = 2;
        shot.vy = 1;
        shot.heading = 0.5f;
        shot.burstCount = 4;
        shot.life = 12;
        shot.weapon[7] = 70;
        shot.weapon[8] = 80;
        shot.weapon[9] = 9;

        HitEnemiesWithShots();

        EXPECT_EQ(enemy.hp, 1000000 - 10);
        EXPECT_EQ(game.objects[3].alive, 0); // the shot died on the hit
        EXPECT_FLOAT_EQ(enemy.vx, c.enemyVx);
        EXPECT_FLOAT_EQ(enemy.vy, c.enemyVy);
        EXPECT_EQ(freed.alive, c.piece ? 1 : 0);
        if (!c.piece) continue;
        EXPECT_EQ(freed.type, kObjectShot);
        EXPECT_EQ(freed.id, c.id + 1);
        EXPECT_EQ(freed.x, 5);
        EXPECT_EQ(freed.vx, c.pieceVx);
        EXPECT_EQ(freed.vy, c.pieceVy);
        EXPECT_EQ(freed.heading, c.pieceHeading);
        EXPECT_EQ(freed.hurtsEnemies, 1);
        EXPECT_EQ(freed.hurtsTowers, 1);
        EXPECT_EQ(freed.hurtsPlayer, 0);
        EXPECT_EQ(freed.diesOnHit, 0);
        EXPECT_EQ(freed.age, 0);
        EXPECT_EQ(freed.damage, 70);
        EXPECT_EQ(freed.towerDamage, 80);
        EXPECT_EQ(freed.radius, 9);
        EXPECT_EQ(freed.burstCount, 4);
        EXPECT_EQ(freed.life, 12);
    }
}

TEST_F(DamageTest, AShotHitsWithinItsRadiusScaledByTheKind) {
    struct Case {
        int id, phase;
        float distance;
        bool hit;
    };
    // k x radius (10), and for the boss the radius plus an extra reach by phase.
    const Case cases[] = {
        {1000, 0, 9.9f, true},    {1000, 0, 10, false},     {14000, 0, 19.9f, true},
        {14000, 0, 20, false},    {3500, 0, 14.9f, true},   {3500, 0, 15, false},
        {50000, 0, 120.4f, true}, {50000, 0, 120.5f, false}, {50000, 1, 88.5f, true},
        {50000, 2, 41.2f, true},  {50000, 2, 41.3f, false},
    };
    for (const Case& c : cases) {
        BattleObject& enemy = PlaceEnemy(2, c.id, 0, 0, 1000000);
        enemy.phase = c.phase;
        PlaceShot(3, 50, c.distance, 0, 1, 10);
        HitEnemiesWithShots();
        EXPECT_EQ(enemy.hp < 1000000, c.hit) << c.id << " at " << c.distance;
    }
}

// The boss's fast spin of its phase-0 cycle turns shots away (they are still used up); in
// flight and in the later phases, where the sub-state means other things, it does not.
TEST_F(DamageTest, TheBossIsShieldedOnlyWhileSpinningInPhaseZero) {
    struct Case {
        int phase, subState, airborne;
        float spin;
        bool damaged;
    };
    const Case cases[] = {
        {0, 0, 0, 0.05f, false}, {0, 1, 0, -0.05f, false}, {0, 3, 0, -0.06f, false},
        {0, 4, 0, 0.031f, false}, {0, 2, 0, 0.05f, true},  {0, 5, 0, 0.05f, true},
        {0, 0, 0, 0.03f, true},  {1, 0, 0, 0.05f, true},   {2, 1, 0, 0.05f, true},
        {0, 0, 1, 0.05f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "phase " << c.phase << " sub-state " << c.subState
                                        << " airborne " << c.airborne << " spin " << c.spin);
        fixture.sounds.Clear();
        BattleObject& boss = PlaceEnemy(2, 50000, 0, 0, 400000);
        boss.phase = c.phase;
        boss.subState = c.subState;
        boss.airborne = c.airborne;
        boss.spin = c.spin;
        boss.flash = 0;
        PlaceShot(3, 50, 0, 0, 1000, 4);
        HitEnemiesWithShots();
        EXPECT_EQ(boss.hp, c.damaged ? 399000 : 400000);
        EXPECT_EQ(boss.flash, c.damaged ? 1 : 0);
        EXPECT_EQ(Effects(), c.damaged ? std::vector<int>{45} : std::vector<int>{});
        EXPECT_EQ(game.objects[3].alive, 0);
    }
}

// An enemy killed by the first of two lethal shots is out of every later pair: one death,
// one reward, and the second shot flies on.
TEST_F(DamageTest, APieceMeetsTheCurrentEnemyOnlyAboveItsShotAndEveryLaterEnemy) {
    // Two enemies on one spot (records 2 and 8) and a piercing shot 60 between them (record 6)
    // whose pieces hit for 100 and leave nothing. A piece takes the lowest free record: with
    // record 0 free it lands below the shot, with 0, 3, 4 and 5 in use above it.
    struct Case {
        bool lowRecordsInUse;
        float firstHp, secondHp;
        int pieceRecords[2]; // of the hits on enemy 2 and on enemy 8
    };
    const Case cases[] = {
        {false, 1000000 - 7, 1000000 - 107, {0, 3}},
        {true, 1000000 - 107, 1000000 - 207, {7, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lowRecordsInUse ? "pieces above the shot" : "pieces below the shot");
        for (int i = 0; i < game.objectCount; ++i)
            game.objects[i].alive = 0;
        PlacePlayer(1, 500, 500);
        if (c.lowRecordsInUse) {
            for (int i : {0, 3, 4, 5})
                Place(i, kObjectExplosion, 0, 3000, 3000);
        }
        PlaceEnemy(2, 1000, 0, 0, 1000000);
        PlaceEnemy(8, 1000, 0, 0, 1000000);
        BattleObject& shot = PlaceShot(6, 60, 0, 0, 7, 8);
        shot.diesOnHit = 0;
        shot.weapon[7] = 100;
        shot.weapon[9] = 10;
        HitEnemiesWithShots();
        EXPECT_EQ(game.objects[2].hp, c.firstHp);
        EXPECT_EQ(game.objects[8].hp, c.secondHp);
        for (int record : c.pieceRecords) {
            EXPECT_EQ(game.objects[record].alive, 1) << record;
            EXPECT_EQ(game.objects[record].id, 61) << record;
        }
    }
}

TEST_F(DamageTest, TwoLethalShotsKillAndRewardOnce) {
    ScriptedRand rand({0, 0, 0, 0});
    BattleObject& enemy = PlaceEnemy(2, 1000, 0, 0, 50);
    PlaceShot(3, 50, 0, 0, 60, 8);
    PlaceShot(4, 50, 1, 0, 60, 8);
    HitEnemiesWithShots();
    EXPECT_EQ(enemy.alive, 0);
    EXPECT_EQ(game.objects[4].alive, 1);
    EXPECT_EQ(Count(kObjectExplosion), 1);
    EXPECT_EQ(Count(kObjectItem), 1);
    EXPECT_EQ(ScriptedRand::Drawn(), 2);
    EXPECT_EQ(game.characterExp[0], 2);
    EXPECT_EQ(game.stageExp, 2);
    EXPECT_EQ(Effects(), (std::vector<int>{45, 44}));
}

TEST_F(DamageTest, ADeathLeavesAnExplosionAnItemAndExperience) {
    game.difficulty = 3;
    ScriptedRand rand({5, 90});
    BattleObject& explosionRecord = game.objects[0];
    explosionRecord.heading = 2.5f;
    BattleObject& enemy = PlaceEnemy(2, 3000, 40, 60, 5);
    PlaceShot(3, 50, 40, 60, 10, 8);
    HitEnemiesWithShots();

    EXPECT_EQ(enemy.alive, 0);
    EXPECT_EQ(explosionRecord.alive, 1);
    EXPECT_EQ(explosionRecord.type, kObjectExplosion);
    EXPECT_EQ(explosionRecord.id, kExplosionSmall);
    EXPECT_EQ(explosionRecord.heading, 0);
    EXPECT_EQ(explosionRecord.age, 0);
    EXPECT_EQ(explosionRecord.x, 40);
    // The item takes the shot's record, freed by its hit: item 3 (90 of 92).
    const BattleObject& item = game.objects[3];
    EXPECT_EQ(item.type, kObjectItem);
    EXPECT_EQ(item.id, 3);
    EXPECT_EQ(item.y, 60);
    EXPECT_EQ(item.z, -1);
    EXPECT_EQ(item.vz, -3);
    EXPECT_EQ(item.age, 0);
    EXPECT_EQ(game.characterExp[0], 4 * 4);
    EXPECT_EQ(game.stageExp, 4 * 4);
}

// The drop: ids ending in 000 one time in five, ids ending in 500 one in two, two points more
// for melfi; the item's id from a second draw.
TEST_F(DamageTest, TheDropFollowsItsDraws) {
    struct Case {
        int id, character;
        int dropDraw, itemDraw;
        int item; // -1: none
    };
    const Case cases[] = {
        {1000, 0, 19, 25, 0},  {1000, 0, 20, 0, -1}, {1000, 1, 21, 26, 1}, {1000, 1, 22, 0, -1},
        {1000, 0, 119, 30, 1}, {1000, 0, 0, 31, 2},  {1000, 0, 0, 81, 2},  {1000, 0, 0, 82, 3},
        {5500, 0, 49, 6, 0},   {5500, 0, 50, 0, -1}, {5500, 1, 51, 7, 1},  {5500, 0, 0, 27, 1},
        {5500, 0, 0, 28, 2},   {5500, 0, 0, 36, 2},  {5500, 0, 0, 37, 3},  {5500, 0, 0, 100, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " draws " << c.dropDraw << ", " << c.itemDraw);
        game.character = c.character;
        ScriptedRand rand({c.dropDraw, c.itemDraw});
        BattleObject enemy{};
        enemy.id = c.id;
        enemy.x = 7;
        DropItem(enemy);
        EXPECT_EQ(ScriptedRand::Drawn(), c.item >= 0 ? 2 : 1);
        BattleObject* item = Find(kObjectItem, c.item);
        if (c.item < 0) {
            EXPECT_EQ(Count(kObjectItem), 0);
        } else {
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->x, 7);
            item->alive = 0;
        }
    }
}

TEST_F(DamageTest, LargeEnemiesAndTheBossDieWithTheirBlastsAndExplosions) {
    ScriptedRand rand({99, 99, 99, 99});
    game.difficulty = 1;
    game.difficultyFactor = 2;

    // A large twin: effect 41 and a large explosion.
    PlaceEnemy(2, 2500, 0, 0, 1);
    PlaceShot(3, 50, 0, 0, 5, 8);
    HitEnemiesWithShots();
    EXPECT_EQ(Effects(), (std::vector<int>{45, 41}));
    ASSERT_NE(Find(kObjectExplosion, kExplosionLarge), nullptr);

    // 14000: its blast first, then the small explosion.
    fixture.sounds.Clear();
    for (int i = 0; i < 10; ++i) game.objects[i].alive = i == 1 ? 1 : 0;
    game.objects[0].age = 500;
    game.objects[0].heading = 1;
    PlaceEnemy(4, 14000, 30, 40, 1);
    PlaceShot(5, 50, 30, 40, 5, 8);
    HitEnemiesWithShots();
    EXPECT_EQ(Effects(), (std::vector<int>{45, 7, 44}));
    const BattleObject& blast = game.objects[0];
    EXPECT_EQ(blast.alive, 1);
    EXPECT_EQ(blast.type, kObjectShot);
    EXPECT_EQ(blast.id, kBlastId);
    EXPECT_EQ(blast.x, 30);
    EXPECT_EQ(blast.y, 40);
    EXPECT_EQ(blast.vx, 0);
    EXPECT_EQ(blast.hurtsEnemies, 1);
    EXPECT_EQ(blast.hurtsTowers, 1);
    EXPECT_EQ(blast.hurtsPlayer, 1);
    EXPECT_EQ(blast.diesOnHit, 0);
    EXPECT_EQ(blast.damage, 300);
    EXPECT_EQ(blast.towerDamage, 0);
    EXPECT_EQ(blast.radius, 96);
    EXPECT_EQ(blast.life, 30);
    EXPECT_EQ(blast.age, 0);
    EXPECT_EQ(blast.heading, 0);
    ASSERT_NE(Find(kObjectExplosion, kExplosionSmall), nullptr);

    // The boss takes every other enemy with it, each with a small explosion at its place.
    fixture.sounds.Clear();
    for (int i = 0; i < 20; ++i) game.objects[i].alive = i == 1 ? 1 : 0;
    PlaceEnemy(6, 50000, 300, 300, 1);
    PlaceShot(7, 50, 300, 300, 5, 8);
    PlaceEnemy(8, 1000, 900, 900);
    PlaceEnemy(9, 5500, 950, 900);
    HitEnemiesWithShots();
    EXPECT_EQ(Effects(), (std::vector<int>{45, 7, 44, 44}));
    EXPECT_EQ(Count(kObjectEnemy), 0);
    EXPECT_EQ(Count(kObjectExplosion), 2);
    for (int i = 0; i < game.objectCount; ++i) {
        const BattleObject& object = game.objects[i];
        if (object.alive == 1 && object.type == kObjectExplosion) {
            EXPECT_EQ(object.x, 300);
        }
    }
    EXPECT_EQ(game.stageExp, 2 * 10 + 2 * 50 + 2 * 10);
}

TEST_F(DamageTest, SanveeAndHorvikHealOnEveryKill) {
    for (int character : {5, 6, 4}) {
        game.character = character;
        ScriptedRand rand({99});
        PlacePlayer(1, 500, 500, 100);
        Player().hp = 98.5f;
        PlaceEnemy(2, 1000, 0, 0, 1);
        PlaceShot(3, 50, 0, 0, 5, 8);
        HitEnemiesWithShots();
        EXPECT_EQ(Player().hp, character == 4 ? 98.5f : 100.0f) << character;
    }
}

// ---- Items, explosions and the level-up.

TEST_F(DamageTest, ItemsFallLandAndVanishAfterAThousandFrames) {
    BattleObject& item = Place(2, kObjectItem, 0, 0, 0);
    item.age = 0;
    item.z = -1;
    item.vz = -3;
    const float heights[] = {-4, -6.8f, -9.4f};
    for (float z : heights) {
        UpdateItems();
        EXPECT_NEAR(item.z, z, 1e-5);
    }
    for (int frame = 0; frame < 40; ++frame) UpdateItems();
    EXPECT_EQ(item.z, 0);
    EXPECT_EQ(item.vz, 0);

    item.age = 999;
    UpdateItems();
    EXPECT_EQ(item.alive, 1);
    // Removed in the step that takes its age to 1001, even in the player's reach.
    item.x = 490;
    item.y = 500;
    UpdateItems();
    EXPECT_EQ(item.alive, 0);
    EXPECT_TRUE(Effects().empty());
}

TEST_F(DamageTest, ItemsHealThePlayerWithinReach) {
    struct Case {
        int item, character;
        float hp, mp;
    };
    // From hp 100 of 1000 and mp 100 of 500.
    const Case cases[] = {{0, 0, 120, 100}, {1, 0, 280, 100}, {2, 0, 100, 150}, {3, 0, 100, 250},
                          {0, 5, 110, 100}, {1, 6, 190, 100}, {2, 5, 100, 125}, {3, 6, 100, 175}};
    for (const Case& c : cases) {
        game.character = c.character;
        BattleObject& player = PlacePlayer(1, 500, 500);
        player.hp = 100;
        player.mp = 100;
        Place(2, kObjectItem, c.item, 520, 520).age = 10; // 28.3 px
        UpdateItems();
        EXPECT_EQ(game.objects[2].alive, 0);
        EXPECT_FLOAT_EQ(player.hp, c.hp) << c.item << " " << c.character;
        EXPECT_FLOAT_EQ(player.mp, c.mp) << c.item << " " << c.character;
    }
    // Out of reach nothing happens; the gains stop at the maxima.
    Place(2, kObjectItem, 1, 532, 500).age = 10;
    UpdateItems();
    EXPECT_EQ(game.objects[2].alive, 1);
    Player().hp = 990;
    game.objects[2].x = 500;
    UpdateItems();
    EXPECT_EQ(Player().hp, 1000);
    EXPECT_EQ(Effects(), std::vector<int>(9, 19));
}

TEST_F(DamageTest, ExplosionsEndAtAge31) {
    BattleObject& explosion = Place(2, kObjectExplosion, kExplosionLarge, 0, 0);
    explosion.age = 29;
    UpdateExplosions();
    EXPECT_EQ(explosion.alive, 1);
    UpdateExplosions();
    EXPECT_EQ(explosion.alive, 0);
}

TEST_F(DamageTest, OneLevelAFrameUpTo98) {
    for (int level = 0; level < kExpEntries; ++level) game.expTable[level] = 100 * (level + 1);
    game.characterExp[0] = 450;
    game.characterLevel[0] = 1;
    LevelUp();
    EXPECT_EQ(game.characterLevel[0], 2);
    LevelUp();
    EXPECT_EQ(game.characterLevel[0], 3);
    LevelUp();
    LevelUp();
    EXPECT_EQ(game.characterLevel[0], 4); // 450 < 500

    game.characterExp[0] = 1000000;
    game.characterLevel[0] = 97;
    LevelUp();
    LevelUp();
    EXPECT_EQ(game.characterLevel[0], 98);
    game.characterLevel[0] = 150; // from an edited save: held to 98, no level
    LevelUp();
    EXPECT_EQ(game.characterLevel[0], 150);
    game.characterLevel[0] = -5; // held to 0
    LevelUp();
    EXPECT_EQ(game.characterLevel[0], 1);
}

TEST_F(DamageTest, TheFrameEndsWithTheDepthSortAndTheCounters) {
    game.objectCount = 2;
    Place(0, kObjectTower, 1101, 900, 900);
    game.battleFrame = 4;
    game.framesSinceShot = 8;
    HitEnemies();
    EXPECT_EQ(game.battleFrame, 5);
    EXPECT_EQ(game.framesSinceShot, 9);
    EXPECT_EQ(game.objects[0].type, kObjectPlayer);
    EXPECT_EQ(game.playerIndex, 0);
}

} // namespace
