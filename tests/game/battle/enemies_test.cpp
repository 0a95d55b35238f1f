// The enemy pass and what the kinds share: the facing rule, stun, separation, the wander's
// target draws, the bullet and summon conventions (what they write and what they leave), the
// physics pass, and the drawing of one enemy.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "enemy_fixture.h"
#include "game/battle/enemies.h"
#include "game/image_list.h"
#include "game/sound_recorder.h"

namespace {

using battle_test::BattleTest;
using battle_test::CountLiving;
using battle_test::RandScript;

// Facing 0 points to -y, 2 to +x, 4 to +y and 6 to -x, and each covers 22.5 degrees on either side
// of its direction. So 0.3 radians (17.2 degrees) is still 2, 0.5 (28.6 degrees) is already 3, and
// -157.4 degrees falls just inside 7, whose border with 6 is at -157.5.
TEST(FacingFromAngleTest, EighthsOfATurnFromTheMapsPlusY) {
    struct Case {
        float radians;
        int facing;
    };
    const Case cases[] = {
        {-3.14159265f, 6}, // -180 degrees
        {static_cast<float>(-157.4 * 3.14159265 / 180), 7},
        {-1.5707963f, 0}, // -y
        {0, 2},           // +x
        {0.3f, 2},
        {0.5f, 3},
        {1.5707963f, 4},  // +y
        {3.14159265f, 6}, // +180 degrees
        {6.283f, 2},      // a whole turn
    };
    for (const Case& c : cases)
        EXPECT_EQ(FacingFromAngle(c.radians), c.facing) << c.radians;
    // Angles several turns outside one circle must wrap from both sides, negative ones included.
    for (float a = -40; a < 40; a += 0.01f) {
        const int facing = FacingFromAngle(a);
        ASSERT_GE(facing, 0) << a;
        ASSERT_LE(facing, 7) << a;
    }
}

class EnemyPassTest : public BattleTest {
protected:
    // The player takes record 0, so enemies start at record 1. From (500, 700) the player is close
    // enough to be chased; tests of the wander move it away first.
    EnemyPassTest() { PlacePlayer(0, 500, 700); }
};

TEST_F(EnemyPassTest, AStunnedEnemySlidesFlashesFadesAndAgesButDoesNotAct) {
    PlacePlayer(0, 3000, 3000); // far: an acting enemy would wander and draw numbers
    BattleObject& enemy = PlaceEnemy(1, 1000, 500, 500);
    enemy.stun = 1;
    enemy.flash = 1;
    enemy.flashCount = 0;
    enemy.alpha = 0.5f;
    enemy.vx = 2;
    enemy.facing = 5;
    // A target on the enemy's own position counts as reached, and a wandering enemy then draws a
    // new one without needing a chance. If the stun did not hold it back, the draw count below
    // could not stay 0.
    enemy.targetX = 500;
    enemy.targetY = 500;
    enemy.age = 7;
    RandScript rand({}, 0);
    UpdateEnemies();
    MoveEnemies();
    EXPECT_EQ(RandScript::Drawn(), 0);
    EXPECT_EQ(enemy.stun, 0);
    EXPECT_EQ(enemy.age, 8);
    EXPECT_EQ(enemy.flashCount, 1);
    EXPECT_FLOAT_EQ(enemy.alpha, 0.52f);
    EXPECT_EQ(enemy.facing, 5);
    EXPECT_FLOAT_EQ(enemy.vx, 1.4f);
    // Friction comes before the move, so the enemy slides by the reduced speed: 2 x 0.7 = 1.4,
    // which times a speed factor of 1.4 is 1.96 px, not 2.8.
    EXPECT_FLOAT_EQ(enemy.x, 500 + 1.4f * 1.4f);
    // The flash lasts three frames, stunned or not.
    UpdateEnemies();
    EXPECT_EQ(enemy.flash, 1);
    UpdateEnemies();
    EXPECT_EQ(enemy.flash, 0);
    EXPECT_EQ(enemy.flashCount, 0);
}

// Separation obeys one neighbour and does not add them up. Enemy 2 shows it: 1 pushes it right and
// 3 would push it left, so a sum would be 0, while the first match gives 0.4. The push replaces
// the enemy's own behaviour for that frame, hence no chase and no shot.
TEST_F(EnemyPassTest, OfThreeInAHeapEachIsPushedByItsLowestIndexedNeighbourAndNoneFires) {
    PlaceEnemy(1, 2000, 500, 500);
    PlaceEnemy(2, 2000, 510, 500);
    PlaceEnemy(3, 2000, 520, 500);
    RandScript rand({}, 0); // every chance comes up: a chasing 2000 would fire
    UpdateEnemies();
    const float expected[] = {-0.4f, 0.4f, 0.4f}; // away from 2, from 1, from 1
    for (int i = 1; i <= 3; ++i) {
        const BattleObject& enemy = game.objects[i];
        EXPECT_NEAR(enemy.vx, expected[i - 1], 1e-6) << i;
        EXPECT_NEAR(enemy.vy, 0, 1e-6) << i; // no pull toward the player below them
        // The push also moves the target onto the enemy itself, so an old far target does not
        // survive the heap.
        EXPECT_EQ(enemy.targetX, enemy.x);
    }
    EXPECT_EQ(CountLiving(kObjectShot, 12000), 0);
    EXPECT_EQ(RandScript::Drawn(), 3); // the three facing steps
    EXPECT_TRUE(fixture.sounds.events.empty());
}

TEST_F(EnemyPassTest, WithEveryRecordTakenOnlyTheEffectsPlayedFirstStillSound) {
    // The table is cut to four records before FillFrom runs, since that stops at objectCount. The
    // player, two shooters and one ruin then leave no room for a bullet.
    game.objectCount = 4;
    PlaceEnemy(1, 2000, 500, 600);  // its 12000 plays effect 26 first
    PlaceEnemy(2, 11000, 600, 600); // its 21000 plays effect 29 on success
    battle_test::FillFrom(3);
    // A fill of 0 lets both firing chances come up; without an attempt to shoot, the missing
    // effect 29 would prove nothing.
    RandScript rand({}, 0);
    UpdateEnemies();
    EXPECT_EQ(fixture.sounds.Numbers(SoundRequest::kEffect), std::vector<int>{26});
    EXPECT_EQ(CountLiving(kObjectShot, 12000), 0);
    EXPECT_EQ(CountLiving(kObjectShot, 21000), 0);
}

// The pass walks the records by rising index, and a summon takes the lowest free one. From nest 1
// the child lands in record 2, which the pass still reaches; from nest 3 it lands in record 1,
// already passed, and waits a frame. Until it acts, it carries the age and target of the record's
// last user.
TEST_F(EnemyPassTest, ASummonAboveItsMakerActsInTheSameFrameOneBelowInTheNext) {
    struct Case {
        int nest;
        int child;
        bool acts;
    };
    for (const Case c : {Case{1, 2, true}, Case{3, 1, false}}) {
        game.Reset();
        game.objectCount = 10;
        game.difficulty = 1;
        game.difficultyFactor = 2;
        game.speedFactor = 1.7f;
        PlacePlayer(0, 500, 700);
        for (int i = 1; i < 3; ++i)
            game.objects[i].alive = 1; // taken up to the nest
        game.objects[1].type = game.objects[2].type = kObjectRuin;
        game.objects[c.child].alive = 0;
        BattleObject& nest = PlaceEnemy(c.nest, 20000, 500, 600);
        nest.age = 100;
        BattleObject& child = game.objects[c.child];
        child.age = 40;       // left by the record's last user
        child.targetX = 1234; // likewise
        // With the velocity at 0 beforehand, a vy above 0 can only come from the separation rule
        // having visited the child.
        child.vx = child.vy = 0;
        RandScript rand({});
        UpdateEnemies();
        ASSERT_EQ(child.alive, 1);
        EXPECT_EQ(child.id, 1000);
        EXPECT_EQ(child.hp, 900); // trunc(1.5 x 600)
        EXPECT_EQ(child.alpha, 1);
        EXPECT_FLOAT_EQ(child.x, 505);
        EXPECT_EQ(nest.subState, 1);
        if (c.acts) {
            EXPECT_EQ(child.age, 41);
            EXPECT_GT(child.vy, 0); // pushed off the nest it sits on
            EXPECT_EQ(child.targetX, child.x);
        } else {
            EXPECT_EQ(child.age, 40);
            EXPECT_EQ(child.vy, 0);
            EXPECT_EQ(child.targetX, 1234);
        }
    }
}

// While the target is not yet within 32 px a chance is drawn, and it comes up on a multiple of
// 200: 5 fails, 200 succeeds. A new target then costs one draw per axis, the enemy's position plus
// the draw minus 50: 500 + 30 - 50 = 480 and 500 + 70 - 50 = 520.
TEST_F(EnemyPassTest, TheWanderDrawsItsNewTargetOnlyWhenReachedOrByChance) {
    struct Case {
        float targetX;
        std::vector<int> script;
        int drawn;
        float newTargetX; // 0: unchanged
        float newTargetY;
    };
    const Case cases[] = {
        {510, {30, 70}, 2, 480, 520},      // within 32 px: no chance drawn
        {600, {5}, 1, 0, 0},               // far: the chance fails
        {600, {200, 30, 70}, 3, 480, 520}, // far: 1 in 200 comes up
    };
    PlacePlayer(0, 3000, 3000);
    for (const Case& c : cases) {
        BattleObject& enemy = PlaceEnemy(1, 1000, 500, 500);
        enemy.targetX = c.targetX;
        enemy.targetY = 500;
        RandScript rand(c.script);
        UpdateEnemies();
        EXPECT_EQ(RandScript::Drawn(), c.drawn) << c.targetX;
        // The step is chosen before the target is replaced, so the enemy moves and faces +x even
        // when the new target, at 480, lies behind it.
        EXPECT_FLOAT_EQ(enemy.vx, 0.4f); // toward the old target
        EXPECT_EQ(enemy.facing, 2);
        EXPECT_EQ(enemy.targetX, c.newTargetX != 0 ? c.newTargetX : c.targetX);
        EXPECT_EQ(enemy.targetY, c.newTargetX != 0 ? c.newTargetY : 500);
    }
}

TEST_F(EnemyPassTest, ABulletWritesItsListedFieldsAndLeavesTheRest) {
    // Speed uses difficulty and damage uses difficultyFactor; different values make a mix-up
    // visible. Speed is 4 + 0.5 x 2 = 5 (5.5 with the factor), damage 60 x 3 = 180 (120 with the
    // difficulty).
    game.difficultyFactor = 3;
    game.difficulty = 2;
    PlaceEnemy(1, 2000, 500, 600).facing = 2;
    BattleObject& record = game.objects[2];
    // The pattern plays a previous user of the record, so a field the spawn does not write still
    // equals the copy in before. Only a free record is taken, which is why alive is cleared
    // afterwards.
    std::memset(&record, 0x11, sizeof record);
    record.alive = 0;
    const BattleObject before = record;
    const BulletLaunch launch = {12000, 4, 0.5, 16, 60, 32, 26, EffectTiming::kFirst};
    // The phase 7 passed here is ignored for 12000, and the maker's facing 2 is not copied.
    BattleObject* bullet = SpawnEnemyBullet(1, launch, 0.5, false, 7);
    ASSERT_EQ(bullet, &record);
    EXPECT_EQ(record.type, kObjectShot);
    EXPECT_EQ(record.id, 12000);
    EXPECT_EQ(record.hurtsEnemies, 0);
    EXPECT_EQ(record.hurtsTowers, 0);
    EXPECT_EQ(record.hurtsPlayer, 1);
    EXPECT_EQ(record.diesOnHit, 1);
    EXPECT_EQ(record.age, 0);
    EXPECT_FLOAT_EQ(record.vx, 5 * std::cos(0.5f)); // 0.5 x 2 + 4
    EXPECT_FLOAT_EQ(record.vy, 5 * std::sin(0.5f));
    EXPECT_FLOAT_EQ(record.x, 500 + 16 * std::cos(0.5f));
    EXPECT_FLOAT_EQ(record.y, 600 + 16 * std::sin(0.5f));
    EXPECT_EQ(record.heading, 0.5f);
    EXPECT_EQ(record.headingStep, 0);
    EXPECT_EQ(record.damage, 180);
    EXPECT_EQ(record.towerDamage, 0);
    EXPECT_EQ(record.radius, 32);
    EXPECT_EQ(record.life, 30);
    // Not listed: kept.
    EXPECT_EQ(record.phase, before.phase);
    EXPECT_EQ(record.facing, before.facing);
    EXPECT_EQ(record.z, before.z);
    EXPECT_EQ(record.flash, before.flash);
    EXPECT_EQ(record.weapon[9], before.weapon[9]);
    EXPECT_EQ(record.burstCount, before.burstCount);
    // 41000 takes its phase and neither hurts nor ends at a hit.
    record.alive = 0;
    const BulletLaunch harmless = {41000, 3, 0, 16, 300, 32, 6, EffectTiming::kFirst};
    SpawnEnemyBullet(1, harmless, 0, false, 2);
    EXPECT_EQ(record.phase, 2);
    EXPECT_EQ(record.hurtsPlayer, 0);
    EXPECT_EQ(record.diesOnHit, 0);
    EXPECT_EQ(record.damage, 900);
    EXPECT_TRUE(fixture.sounds.events.empty()); // a "first" effect is the caller's
}

// SpawnEnemyBullet looks for a record first and returns null without drawing, so a full table does
// not shift the random sequence for later draws. On success the draw of 9 turns the aim of 1.0 by
// 4/30, to about 1.133 radians.
TEST_F(EnemyPassTest, TheSpreadIsDrawnOnceTheRecordWasFound) {
    PlaceEnemy(1, 12000, 500, 600);
    const BulletLaunch launch = {22000, 3, 0, 16, 50, 32, 39, EffectTiming::kOnSuccess};
    RandScript rand({9});
    BattleObject* bullet = SpawnEnemyBullet(1, launch, 1.0, true, 0);
    ASSERT_NE(bullet, nullptr);
    EXPECT_FLOAT_EQ(bullet->heading, 1.0f + 4 / 30.0f);
    EXPECT_EQ(fixture.sounds.Numbers(SoundRequest::kEffect), std::vector<int>{39});
    battle_test::FillFrom(0);
    fixture.sounds.Clear();
    EXPECT_EQ(SpawnEnemyBullet(1, launch, 1.0, true, 0), nullptr);
    EXPECT_EQ(RandScript::Drawn(), 1); // no spread and no effect without a record
    EXPECT_TRUE(fixture.sounds.events.empty());
}

// Friction is applied first, then the move, then gravity adds 0.2 to vz. In the second row z stays
// at -10 because it moves by the old vz of 0. Up is negative, and landing clears z, vz and
// airborne together. The 50000 row gains vz with airborne at 0, so being above the ground is
// enough for gravity.
TEST_F(EnemyPassTest, PhysicsFrictionByKindAndHeightThenGravityAndLanding) {
    struct Case {
        int id;
        int airborne;
        float z, vz;
        float vx; // after friction
        float zAfter, vzAfter;
        int airborneAfter;
    };
    const Case cases[] = {
        {1000, 0, 0, 0, 7, 0, 0, 0},           // walker on the ground: 0.7
        {1000, 1, -10, 0, 9.5f, -10, 0.2f, 1}, // walker in the air: 0.95
        {6000, 0, 0, 0, 9, 0, 0, 0},           // flyers: 0.9 everywhere
        {10500, 1, -10, 0, 9, -10, 0.2f, 1},   {50000, 0, -80, 0, 9, -80, 0.2f, 0},
        {3000, 1, -0.1f, 0.5f, 9.5f, 0, 0, 0}, // lands: z reaches 0 or more
    };
    // A factor of 2 tells velocity from distance: the ground walker ends with vx 7 but moves 14
    // px, to 114, and its walk phase goes from 1 to 4.5.
    game.speedFactor = 2;
    for (const Case& c : cases) {
        BattleObject& enemy = PlaceEnemy(1, c.id, 100, 100);
        enemy.vx = 10;
        enemy.airborne = c.airborne;
        enemy.z = c.z;
        enemy.vz = c.vz;
        enemy.walkPhase = 1;
        MoveEnemies();
        EXPECT_FLOAT_EQ(enemy.vx, c.vx) << c.id;
        EXPECT_FLOAT_EQ(enemy.x, 100 + 2 * c.vx) << c.id;
        EXPECT_FLOAT_EQ(enemy.walkPhase, 1 + 0.5f * c.vx) << c.id;
        EXPECT_NEAR(enemy.z, c.zAfter, 1e-6) << c.id;
        EXPECT_NEAR(enemy.vz, c.vzAfter, 1e-6) << c.id;
        EXPECT_EQ(enemy.airborne, c.airborneAfter) << c.id;
    }
}

class EnemyDrawTest : public BattleTest {
protected:
    EnemyDrawTest() {
        PlacePlayer(0, 300, 300);
        game.cameraX = 10;
        game.cameraY = 20;
    }
};

// The sheet row is the facing plus one, wrapping at 8 (3 gives row 4, 7 gives row 0); the column
// is the whole part of the walk phase modulo 4 (5.7 gives 1). The subState of 5000 and the
// airborne flag of 3500 add four columns. 20000 ignores its facing: 5 would give row 6, yet its
// cell is in row 0.
TEST_F(EnemyDrawTest, CellsAndRectanglesBySizeFacingWalkPoseFadeAndHeight) {
    struct Case {
        int id;
        float facing, walkPhase, alpha, z;
        int subState, airborne, age, flash;
        const char* key;
        RECT src;
        RECT dst;
    };
    // Cells are drawn at twice their size. In the first row alpha 0.5 halves the width from 48 to
    // 24 and leaves the colour alone, and z -40 lifts the rectangle by 40. The left edge of 14000
    // is negative and truncates toward zero, so it is 143 px wide, not 144.
    const Case cases[] = {
        {1000, 3, 5.7f, 0.5f, -40, 0, 0, 0, 0, "ene_1000", {24, 128, 48, 160}, {48, 104, 72, 168}},
        {2000, 0, 0, 1, 0, 0, 0, 0, 0, "ene_1000", {0, 32, 24, 64}, {36, 144, 84, 208}},
        {2500, 7, 2, 1, 0, 0, 0, 0, 0, "ene_1500", {96, 0, 144, 64}, {12, 112, 108, 240}},
        {13000, 7, 2, 1, 0, 0, 0, 0, 0, "ene_13000", {96, 0, 144, 64}, {12, 112, 108, 240}},
        {14000, 0, 0, 1, 0, 0, 0, 0, 1, "ene_14000", {0, 96, 72, 192}, {-11, 80, 132, 272}},
        {5000, 2, 1, 1, 0, 1, 0, 0, 0, "ene_5000", {120, 96, 144, 128}, {36, 144, 84, 208}},
        {3500, 2, 1, 1, 0, 0, 1, 0, 0, "ene_3500", {240, 192, 288, 256}, {12, 112, 108, 240}},
        {20000, 5, 3, 1, 0, 0, 0, 23, 0, "ene_20000", {72, 0, 96, 32}, {36, 144, 84, 208}},
    };
    for (const Case& c : cases) {
        BattleObject& enemy = PlaceEnemy(1, c.id, 200, 100);
        enemy.facing = c.facing;
        enemy.walkPhase = c.walkPhase;
        enemy.alpha = c.alpha;
        enemy.z = c.z;
        enemy.subState = c.subState;
        enemy.airborne = c.airborne;
        enemy.age = c.age;
        enemy.flash = c.flash;
        fixture.draws.Clear();
        DrawEnemy(1);
        // A flashing enemy is drawn a second time with the same cell and rectangle, but with blend
        // 2.
        ASSERT_EQ(fixture.draws.draws.size(), c.flash == 1 ? 2u : 1u) << c.id;
        for (std::size_t n = 0; n < fixture.draws.draws.size(); ++n) {
            const DrawCall& call = fixture.draws.draws[n];
            EXPECT_STREQ(call.key, c.key);
            EXPECT_EQ(call.src.left, c.src.left) << c.id;
            EXPECT_EQ(call.src.top, c.src.top) << c.id;
            EXPECT_EQ(call.src.right, c.src.right) << c.id;
            EXPECT_EQ(call.src.bottom, c.src.bottom) << c.id;
            EXPECT_EQ(call.dst.left, c.dst.left) << c.id;
            EXPECT_EQ(call.dst.top, c.dst.top) << c.id;
            EXPECT_EQ(call.dst.right, c.dst.right) << c.id;
            EXPECT_EQ(call.dst.bottom, c.dst.bottom) << c.id;
            EXPECT_EQ(call.angle, 0);
            EXPECT_EQ(call.colour, 0xFFFFFFFFu);
            EXPECT_EQ(call.blend, n == 0 ? 1 : 2) << c.id;
        }
    }
}

// With the player at (300, 300), x 899 is 599 away and drawn, while 900 is exactly 600 away and is
// not. 50000 stands on the player, so its id alone keeps it out.
TEST_F(EnemyDrawTest, OnlyEnemiesStrictlyWithin600By500OfThePlayerAndNotTheBossAreDrawn) {
    struct Case {
        int id;
        float x, y;
        bool drawn;
    };
    const Case cases[] = {
        {1000, 899, 300, true},   {1000, 900, 300, false}, {1000, -299, 300, true},
        {1000, -300, 300, false}, {1000, 300, 799, true},  {1000, 300, -200, false},
        {50000, 300, 300, false},
    };
    for (const Case& c : cases) {
        PlaceEnemy(1, c.id, c.x, c.y);
        fixture.draws.Clear();
        DrawEnemy(1);
        EXPECT_EQ(!fixture.draws.draws.empty(), c.drawn) << c.id << " " << c.x << " " << c.y;
    }
}

} // namespace
