// Each enemy kind over frames: what it fires (ids, damage, radius, speed, sounds) and how it
// moves from a seeded start; then the schedules and modes that the kinds' rules fix: the
// streams by age, the charger's ring and repulsion, the resting shooter, the hoppers, the
// nest's brood, the difficulty's pull on 4000, the modes of 31000, the turrets' sight and
// the order of the circling kinds' draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "enemy_fixture.h"
#include "game/battle/enemies.h"
#include "game/sound_recorder.h"
#include "win32/win32.h"

namespace {

using battle_test::BattleTest;
using battle_test::CountLiving;
using battle_test::EnemyFrame;
using battle_test::Living;
using battle_test::RandScript;

// Shared setup for the tests of single kinds. The tests place the player and the enemies in fixed
// slots of game.objects, run passes over them and read the same slots again through the references
// they were given.
class EnemyKindTest : public BattleTest {
protected:
    EnemyKindTest() {
        // Loops over the table stop at objectCount, so shots and brood made during a test have to
        // find room in these 300 slots.
        game.objectCount = 300;
        game.difficulty = 1;
        // This is the D = 2 at which the damage column of the first test is written; changing it
        // here means rewriting that column.
        game.difficultyFactor = 2;
        game.speedFactor = 1.7f;
    }
    static float Distance(const BattleObject& a, const BattleObject& b) {
        return std::hypot(a.x - b.x, a.y - b.y);
    }
    // The enemy pass, then the bullets of `id` made in it (age 0, before the shot pass moves
    // them), then the physics and the shot pass.
    static std::vector<BattleObject> FrameCollecting(int id) {
        // The order of the passes is what makes age 0 mean "made now". A bullet has to be looked
        // for before MoveShots, and it must no longer have age 0 in the next frame, or it would be
        // collected twice.
        UpdateEnemies();
        // Holds copies, because the passes below go on changing the objects while the caller
        // checks the bullets as they were when fired.
        std::vector<BattleObject> made;
        for (BattleObject* bullet : Living(kObjectShot, id)) {
            if (bullet->age == 0) made.push_back(*bullet);
        }
        MoveEnemies();
        MoveShots();
        game.frameCounter += 1;
        return made;
    }
};

// Runs each case for 1500 frames alone with the player, then compares three things: the bullets
// collected at age 0, the set of effects played and the distance left to the player.
TEST_F(EnemyKindTest, EachKindFiresItsBulletsAndMovesOverFramesFromASeededStart) {
    enum Moves { kApproaches, kStays };
    struct Case {
        int enemy;
        int bullet; // 0: fires nothing
        int damage; // at D = 2
        int radius;
        float speed; // at difficulty 1
        // The exact set of effect numbers heard over the whole run. How often each one plays does
        // not matter here.
        std::set<int> effects;
        Moves moves;
    };
    // Damage, radius and speed belong to the kind that fires, not to the bullet's id: 22000 has
    // damage 100 and radius 32 from 12000, but 50 and 16 from 30000. A run collects one bullet id,
    // so 14000 takes three rows for its three bullets, and each of them expects the same effects.
    const Case cases[] = {
        {1000, 0, 0, 0, 0, {}, kApproaches},
        {2000, 12000, 120, 32, 4.5f, {26, 28}, kApproaches},
        {2500, 12500, 240, 48, 5.5f, {26, 28}, kApproaches},
        {3000, 13000, 50, 32, 3.5f, {26, 27}, kApproaches},
        {3500, 13500, 150, 64, 3.5f, {26, 27}, kApproaches},
        {4000, 0, 0, 0, 0, {}, kApproaches},
        {4500, 0, 0, 0, 0, {}, kApproaches},
        {5000, 15000, 180, 24, 1.5f, {29}, kApproaches},
        {5500, 15500, 240, 32, 1.5f, {29}, kApproaches},
        {6000, 0, 0, 0, 0, {}, kApproaches},
        {6500, 0, 0, 0, 0, {}, kApproaches},
        {7000, 17000, 200, 32, 3, {40}, kApproaches},
        {7500, 17500, 500, 48, 3, {40}, kApproaches},
        {8000, 18000, 250, 32, 3, {6}, kApproaches},
        {8500, 18500, 600, 48, 3, {6}, kApproaches},
        {9000, 19000, 40, 32, 1.5f, {}, kApproaches},
        {9500, 19500, 80, 48, 1.5f, {}, kApproaches},
        {10000, 20000, 300, 32, 3, {40}, kApproaches},
        {10500, 20500, 600, 48, 3, {40}, kApproaches},
        {11000, 21000, 500, 16, 3, {29}, kApproaches},
        {12000, 22000, 100, 32, 3, {39}, kStays},
        {13000, 23000, 600, 32, 3, {2, 7}, kStays},
        {14000, 23000, 2000, 32, 3, {7, 39}, kApproaches},
        {14000, 22000, 100, 32, 3, {7, 39}, kApproaches},
        {14000, 17000, 200, 32, 5, {7, 39}, kApproaches},
        {30000, 22000, 50, 16, 3, {39}, kApproaches},
        {31000, 41000, 600, 32, 3, {6, 29}, kApproaches},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enemy);
        // Clears the shots and enemies that the previous case left in slots which the placing
        // below does not overwrite.
        std::memset(game.objects, 0, sizeof game.objects);
        fixture.sounds.Clear();
        const BattleObject& player = PlacePlayer(0, 1000, 1000);
        BattleObject& enemy = PlaceEnemy(1, c.enemy, 800, 1000);
        // The wander target starts on the enemy itself, so it gives no direction of its own at the
        // start.
        enemy.targetX = enemy.x;
        enemy.targetY = enemy.y;
        const float startDistance = Distance(player, enemy);
        // Seeding inside the loop keeps a case independent of the draws made by the cases before
        // it.
        crt_srand(14);
        std::vector<BattleObject> made;
        for (int frame = 0; frame < 1500; ++frame) {
            for (const BattleObject& bullet : FrameCollecting(c.bullet))
                made.push_back(bullet);
        }
        // For a kind that fires nothing, the table after the last frame must hold no living shot
        // of any id.
        if (c.bullet == 0) {
            for (int i = 0; i < game.objectCount; ++i) {
                EXPECT_FALSE(game.objects[i].alive == 1 && game.objects[i].type == kObjectShot);
            }
        } else {
            // Without this check a kind that never fired would pass, since the loop below would
            // have nothing to compare.
            ASSERT_FALSE(made.empty());
            for (const BattleObject& bullet : made) {
                EXPECT_EQ(bullet.damage, c.damage);
                EXPECT_EQ(bullet.radius, c.radius);
                // Bullets leave in different directions, so the speed is compared as the length of
                // the velocity.
                EXPECT_NEAR(std::hypot(bullet.vx, bullet.vy), c.speed, 1e-5);
                // 41000 is the one bullet here that does not hurt the player at age 0.
                EXPECT_EQ(bullet.hurtsPlayer, c.bullet == 41000 ? 0 : 1);
                EXPECT_EQ(bullet.hurtsEnemies, 0);
                EXPECT_EQ(bullet.life, 30);
            }
        }
        const std::vector<int> played = fixture.sounds.Numbers(SoundRequest::kEffect);
        EXPECT_EQ(std::set<int>(played.begin(), played.end()), c.effects);
        if (c.moves == kApproaches) {
            // The start is 200 px away, so an approaching kind must end less than 100 px from the
            // player.
            EXPECT_LT(Distance(player, enemy), startDistance / 2);
        } else {
            // Compared exactly: a kind that stays may not drift by even a fraction of a pixel.
            EXPECT_EQ(enemy.x, 800);
            EXPECT_EQ(enemy.y, 1000);
        }
    }
}

// Plays the same seeded battle twice and compares the object table byte for byte, as well as the
// effects in the order they were played. A result that hung on anything besides the start and the
// seed would show up here.
TEST_F(EnemyKindTest, ASeededBattleOfEveryKindRunsTheSameTwice) {
    const int kinds[] = {1000,  2000,  2500,  3000,  3500,  4000,  4500,  5000,  5500,
                         6000,  6500,  7000,  7500,  8000,  8500,  9000,  9500,  10000,
                         10500, 11000, 12000, 13000, 14000, 20000, 30000, 31000, 50000};
    std::vector<unsigned char> first;
    std::vector<int> firstSounds;
    for (int run = 0; run < 2; ++run) {
        // The comparison takes in whole objects, with any padding and fields nobody sets, so both
        // runs must start from the same zeroed bytes.
        std::memset(game.objects, 0, sizeof game.objects);
        fixture.sounds.Clear();
        PlacePlayer(0, 1500, 1500);
        int index = 1;
        for (int kind : kinds) {
            // The enemies stand in a row 40 px apart, from x 1240 for index 1 to x 2280 for index
            // 27.
            BattleObject& enemy = PlaceEnemy(index, kind, 1200 + 40.0f * index, 1300, 5e5f);
            enemy.targetX = enemy.x;
            enemy.targetY = enemy.y;
            ++index;
        }
        crt_srand(2024);
        for (int frame = 0; frame < 900; ++frame)
            EnemyFrame();
        const auto* bytes = reinterpret_cast<const unsigned char*>(game.objects);
        std::vector<unsigned char> table(bytes, bytes + sizeof(BattleObject) * game.objectCount);
        if (run == 0) {
            first = table;
            firstSounds = fixture.sounds.Numbers(SoundRequest::kEffect);
            // Makes sure that something happened: two battles without any action would also be
            // equal.
            EXPECT_GT(firstSounds.size(), 10u);
        } else {
            EXPECT_TRUE(table == first);
            EXPECT_EQ(fixture.sounds.Numbers(SoundRequest::kEffect), firstSounds);
        }
    }
}

// Lists the ages at which a bullet appears over 80 frames. The window runs past the last shot of
// the stream, so the test also shows that the stream stops.
TEST_F(EnemyKindTest, StreamsFireByAgeInTheFirstFramesOfEachCycle) {
    struct Case {
        int enemy;
        int bullet;
        int start;
        std::vector<int> ages;
    };
    // A shot comes every 5 frames, the last one at age 55 for 12000 and at 60 for 30000, which
    // makes 12 and 13 shots. The row starting at 600 shows the first stream again, shifted by 600.
    const Case cases[] = {
        {12000, 22000, 0, {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55}},
        {12000, 22000, 600, {600, 605, 610, 615, 620, 625, 630, 635, 640, 645, 650, 655}},
        {30000, 22000, 0, {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60}},
    };
    for (const Case& c : cases) {
        std::memset(game.objects, 0, sizeof game.objects);
        PlacePlayer(0, 1000, 1000);
        BattleObject& enemy = PlaceEnemy(1, c.enemy, 900, 1000);
        enemy.age = c.start;
        RandScript rand({});
        std::vector<int> fired;
        for (int frame = 0; frame < 80; ++frame) {
            // Read before the frame runs, so that the list holds the age the enemy had when it
            // entered the pass that fired.
            const int age = enemy.age;
            if (!FrameCollecting(c.bullet).empty()) fired.push_back(age);
        }
        EXPECT_EQ(fired, c.ages) << c.enemy;
    }
}

// Follows one charge from its start in frame 1. The ring comes 100 frames later, in frame 101, and
// the charge ends 251 frames after its start, in frame 252.
TEST_F(EnemyKindTest, AChargerFiresOneRingInItsHundredthFrameAndStopsInIts251st) {
    PlacePlayer(0, 1000, 1000);
    BattleObject& charger = PlaceEnemy(1, 8000, 900, 1000);
    charger.facing = 2;
    RandScript rand({0}); // the charge starts in the first frame
    std::vector<int> ringFrames;
    int endFrame = 0;
    for (int frame = 1; frame <= 300; ++frame) {
        // A frame is noted once however many bullets its ring has, so a single entry means a
        // single ring.
        if (!FrameCollecting(18000).empty()) ringFrames.push_back(frame);
        // Keeps the first return to subState 0 only. Frame 1 is left out because the charge begins
        // in it.
        if (endFrame == 0 && frame > 1 && charger.subState == 0) endFrame = frame;
    }
    EXPECT_EQ(ringFrames, std::vector<int>{101});
    EXPECT_EQ(endFrame, 252);
    std::vector<int> effects = fixture.sounds.Numbers(SoundRequest::kEffect);
    // The effect belongs to the ring as a whole and is not repeated for its bullets.
    EXPECT_EQ(std::count(effects.begin(), effects.end(), 6), 1);
}

TEST_F(EnemyKindTest, AChargingEnemyBendsThePlayersShotsWithin64Px) {
    PlacePlayer(0, 3000, 3000);
    BattleObject& charger = PlaceEnemy(1, 8000, 500, 500);
    // Puts the charger in the middle of a charge directly, without waiting for a draw. The timer
    // is far from the frame that fires the ring.
    charger.subState = 1;
    charger.timer = 10;
    charger.targetX = 500;
    charger.targetY = 500;
    BattleObject& near = PlaceShot(2, 30, 560, 500, 10, 8);
    BattleObject& below = PlaceShot(3, 30, 500, 452, 10, 8);
    // Exactly 64 px from the charger, where the push has just reached zero.
    BattleObject& edge = PlaceShot(4, 30, 436, 500, 10, 8);
    BattleObject& bullet = PlaceShot(5, 17000, 540, 500, 10, 8);
    bullet.hurtsEnemies = 0; // an enemy bullet is not the player's
    RandScript rand({});
    UpdateEnemies();
    // The push is (64 - distance) / 7 away from the charger. At 60 px that gives 4 / 7 along +x;
    // the shot at y 452 is 48 px off and gets 16 / 7 toward smaller y.
    EXPECT_NEAR(near.vx, 4.0f / 7, 1e-6);
    EXPECT_NEAR(near.vy, 0, 1e-6);
    EXPECT_NEAR(below.vy, -16.0f / 7, 1e-5);
    EXPECT_EQ(edge.vx, 0);
    // At 40 px this bullet is well within reach, so only its owner can have spared it.
    EXPECT_EQ(bullet.vx, 0);
}

TEST_F(EnemyKindTest, AShootingRestStopsAcceleratingAndTurningFor251Frames) {
    PlacePlayer(0, 1000, 1000);
    BattleObject& shooter = PlaceEnemy(1, 5000, 900, 1000);
    shooter.facing = 2;
    RandScript rand({0}); // fires in the first frame
    EnemyFrame();
    ASSERT_EQ(CountLiving(kObjectShot, 15000), 1);
    EXPECT_TRUE(fixture.sounds.events.empty()); // 15000 has no sound of its own
    EXPECT_EQ(shooter.subState, 1);
    // Keeps the count of draws so that the end of the rest can be compared with it.
    const int drawnAfterShot = RandScript::Drawn();
    // Turned away from the facing it had with the player on the same side. If the rest allowed
    // turning, this value would not last.
    shooter.facing = 6;
    // Frames 2 to 252 are the 251 frames of rest. With no acceleration, each of them leaves 0.7 of
    // the speed before it.
    for (int frame = 2; frame <= 252; ++frame) {
        const float vx = shooter.vx;
        EnemyFrame();
        ASSERT_NEAR(shooter.vx, vx * 0.7f, 1e-6) << frame; // friction only
    }
    EXPECT_EQ(shooter.subState, 0);
    EXPECT_EQ(shooter.facing, 6);
    EXPECT_EQ(RandScript::Drawn(), drawnAfterShot); // resting draws nothing
    const float vx = shooter.vx;
    EnemyFrame();
    // Friction alone would give vx * 0.7, so the extra 0.1 can only come from the chase's own
    // acceleration.
    EXPECT_GT(shooter.vx, vx * 0.7f + 0.1f); // chasing again
}

TEST_F(EnemyKindTest, HoppersHopOnlyFromTheGroundAndDrawNothingInTheAir) {
    PlacePlayer(0, 1000, 1000);
    BattleObject& hopper = PlaceEnemy(1, 3000, 900, 1000);
    hopper.airborne = 1;
    hopper.z = -10;
    hopper.vz = -1;
    // The second argument is the value handed out once the script is used up; at 0, a hop or a
    // shot would happen if the hopper drew for one.
    RandScript inAir({}, 0); // every chance would come up
    UpdateEnemies();
    EXPECT_EQ(RandScript::Drawn(), 1); // the facing step alone
    EXPECT_EQ(hopper.vx, 0);
    EXPECT_EQ(hopper.vz, -1);

    hopper.airborne = 0;
    hopper.z = 0;
    hopper.vz = 0;
    // A new script starts the count of draws again. Its 0 makes the hop come up and its 1 goes to
    // the facing step.
    RandScript onGround({0, 1});
    UpdateEnemies();
    EXPECT_EQ(RandScript::Drawn(), 2);  // the hop, no shot from the air, the facing step
    EXPECT_NEAR(hopper.vx, 4.5f, 1e-5); // toward the player
    // Negative z is up. The hop lifts the hopper to -1 and marks it airborne at once, which is why
    // the same pass draws no chance for a shot.
    EXPECT_EQ(hopper.vz, -3);
    EXPECT_EQ(hopper.z, -1);
    EXPECT_EQ(hopper.airborne, 1);
    EXPECT_EQ(CountLiving(kObjectShot, 13000), 0);

    // Far from the player it hops toward its wander target and faces it.
    PlacePlayer(0, 3000, 3000);
    BattleObject& far = PlaceEnemy(1, 3500, 900, 1000);
    // Set again because slot 1 last held the hopper that had just left the ground.
    far.airborne = 0;
    far.z = 0;
    // The target lies straight up from the hopper while the player is down and to the right, so a
    // negative vy can only come from the target.
    far.targetX = 900;
    far.targetY = 900;
    RandScript farAway({0, 1});
    UpdateEnemies();
    EXPECT_NEAR(far.vy, -4.5f, 1e-5);
    EXPECT_EQ(far.facing, 0);
    EXPECT_EQ(RandScript::Drawn(), 2); // the hop, the target's 1 in 200
}

// Kills the brood after each frame, so that a limit on living children could not be what stops the
// nest: the ten must be counted over its whole life.
TEST_F(EnemyKindTest, ANestMakesTenEnemiesInItsLifeAndNoMore) {
    PlacePlayer(0, 1000, 1000);
    BattleObject& nest = PlaceEnemy(1, 20000, 800, 1000);
    crt_srand(3);
    int made = 0;
    for (int frame = 0; frame < 1500; ++frame) {
        // Only the gain within the frame is added; since the children are killed below, this count
        // starts from zero each time.
        const int before = CountLiving(kObjectEnemy, 1000);
        EnemyFrame();
        made += CountLiving(kObjectEnemy, 1000) - before;
        for (BattleObject* child : Living(kObjectEnemy, 1000))
            child->alive = 0; // all killed
    }
    EXPECT_EQ(made, 10);
    // subState has counted the enemies made.
    EXPECT_EQ(nest.subState, 10);
    EXPECT_EQ(nest.x, 800);
}

TEST_F(EnemyKindTest, TheHeavyChargersPullWeakensWithDifficulty) {
    for (int difficulty : {0, 3}) {
        game.difficulty = difficulty;
        PlacePlayer(0, 1000, 1000);
        BattleObject& enemy = PlaceEnemy(1, 4000, 900, 1000);
        RandScript rand({});
        // A single pass from rest, with no move pass after it, so vx is the bare acceleration: 0.7
        // at difficulty 0 and 0.4 at 3.
        UpdateEnemies();
        EXPECT_FLOAT_EQ(enemy.vx, difficulty == 0 ? 0.7f : 0.4f);
    }
}

TEST_F(EnemyKindTest, TheModeKindChoosesItsModeByThresholds) {
    struct Case {
        int r;
        int mode;
    };
    // The values sit on both sides of each threshold: below 40 gives mode 0, 40 to 69 mode 1, and
    // 70 or more mode 2.
    for (const Case c : {Case{39, 0}, Case{40, 1}, Case{69, 1}, Case{70, 2}}) {
        PlacePlayer(0, 1000, 1000);
        BattleObject& enemy = PlaceEnemy(1, 31000, 900, 1000);
        enemy.subState = 1;
        enemy.age = 1;
        // The second draw is the one that picks the mode.
        RandScript rand({60, c.r, 1});
        UpdateEnemies();
        EXPECT_EQ(enemy.subState, c.mode) << c.r;
        EXPECT_EQ(RandScript::Drawn(), 3);
        // The acceleration came from the old mode 1: 0.6 at 60 degrees off the player.
        EXPECT_NEAR(enemy.vx, 0.6 * std::cos(1.0466667), 1e-6);
        EXPECT_NEAR(enemy.vy, 0.6 * std::sin(1.0466667), 1e-6);
    }
}

TEST_F(EnemyKindTest, TheModeKindsPatternsBy41000Phase) {
    struct Case {
        int mode;
        int age;
        int bullets;
        int phase;
    };
    // Mode 0 fires one bullet at each of the ages 150, 160 and 170; mode 1 fires one at 160 but
    // none at 150; mode 2 fires six at 160 and again at 360. Where no bullet is made, the phase
    // column is not compared.
    const Case cases[] = {{0, 150, 1, 0}, {0, 170, 1, 0}, {0, 160, 1, 0}, {1, 160, 1, 1},
                          {1, 150, 0, 0}, {2, 160, 6, 2}, {2, 360, 6, 2}};
    for (const Case& c : cases) {
        std::memset(game.objects, 0, sizeof game.objects);
        fixture.sounds.Clear();
        PlacePlayer(0, 1000, 1000);
        BattleObject& enemy = PlaceEnemy(1, 31000, 900, 1000);
        enemy.subState = c.mode;
        enemy.age = c.age;
        enemy.facing = 2;
        RandScript rand({});
        UpdateEnemies();
        const std::vector<BattleObject*> made = Living(kObjectShot, 41000);
        ASSERT_EQ(static_cast<int>(made.size()), c.bullets) << c.mode << " " << c.age;
        for (std::size_t k = 0; k < made.size(); ++k) {
            // The bullet carries the mode it was fired in as its phase.
            EXPECT_EQ(made[k]->phase, c.phase);
            EXPECT_EQ(made[k]->diesOnHit, 0);
            if (c.mode == 2) {
                // The six headings start at 0 and step by 3.14 / 3, about 60 degrees, wherever the
                // player is.
                EXPECT_NEAR(made[k]->heading, k * 3.14 / 3, 1e-6);
            }
        }
        // One effect for the volley, even when it has six bullets.
        EXPECT_EQ(fixture.sounds.Numbers(SoundRequest::kEffect),
                  c.bullets > 0 ? std::vector<int>{6} : std::vector<int>{});
    }
}

TEST_F(EnemyKindTest, ATurretOutOfSightKeepsItsFacingAndNeverFires) {
    PlacePlayer(0, 1000, 1000);
    BattleObject& turret = PlaceEnemy(1, 12000, 1000, 1320); // 320 px: not below the range
    turret.facing = 5;
    // The draws are all 0 and the 100 frames cover the ages 0 to 55 at which this kind fires in
    // sight, so only the distance can keep it quiet.
    RandScript rand({}, 0);
    for (int frame = 0; frame < 100; ++frame)
        EnemyFrame();
    EXPECT_EQ(turret.facing, 5);
    EXPECT_EQ(turret.y, 1320);
    EXPECT_EQ(RandScript::Drawn(), 0);
    EXPECT_EQ(CountLiving(kObjectShot, 22000), 0);
    // One pixel nearer is enough, as sight needs a distance strictly below 320.
    turret.y = 1319;
    EnemyFrame();
    EXPECT_EQ(turret.facing, 0); // faces the player above it
}

TEST_F(EnemyKindTest, CirclingKindsDrawTheSideFlipBeforeTheirShot) {
    PlacePlayer(0, 1000, 1000);
    BattleObject& flyer = PlaceEnemy(1, 7000, 900, 1000);
    RandScript flip({300, 7}); // the flip comes up, the shot does not
    UpdateEnemies();
    // subState holds the side on which the flyer circles, and the flip took it from 0 to 1.
    EXPECT_EQ(flyer.subState, 1);
    EXPECT_EQ(CountLiving(kObjectShot, 17000), 0);
    // Side 0 swung 60 degrees to the left of the player before the flip.
    EXPECT_NEAR(flyer.vx, 0.15 * std::cos(1.0466667), 1e-6);
    EXPECT_NEAR(flyer.vy, 0.15 * std::sin(1.0466667), 1e-6);

    // In the other order the 200 would go to the flip: 1 leaves the side alone and 200 brings the
    // shot.
    RandScript shot({1, 200});
    UpdateEnemies();
    EXPECT_EQ(flyer.subState, 1);
    const std::vector<BattleObject*> made = Living(kObjectShot, 17000);
    ASSERT_EQ(made.size(), 1u);
    // No move pass has run, so the flyer is still level with the player and the heading is exactly
    // along +x.
    EXPECT_NEAR(made[0]->heading, 0, 1e-6); // aimed at the player along +x
    // The sounds were not cleared between the two passes, so this also shows that the first one
    // was silent.
    EXPECT_EQ(fixture.sounds.Numbers(SoundRequest::kEffect), std::vector<int>{40});
}

} // namespace
