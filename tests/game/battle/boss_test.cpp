// The boss over whole frames (its rule, then the physics): the phase cascade, the fans and
// rings of phase 0, the flight with its drop, the turning of phase 2 in flight, a nearly full
// table, and where summons appear.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "enemy_fixture.h"
#include "game/sound_recorder.h"

namespace {

using battle_test::BattleTest;
using battle_test::CountLiving;
using battle_test::EnemyFrame;
using battle_test::Living;
using battle_test::RandScript;

// Puts the player 300 px from the boss on the y axis, in a table of 400 records, and gives each
// test a boss whose state fields start from zero.
class BossTest : public BattleTest {
protected:
    BossTest() {
        game.objectCount = 400;
        PlacePlayer(0, 1000, 1300);
    }
    // The boss as the stage load makes it: every turning and cycle field 0.
    BattleObject& PlaceBoss(int index, float hp = 450000) {
        // PlaceEnemy leaves the fields it does not set as they were, so the ones the boss's rule
        // reads are cleared here. The default health of 450000 is above the 360000 that still
        // counts as phase 0 in the cascade test.
        BattleObject& boss = PlaceEnemy(index, 50000, 1000, 1000, hp);
        boss.phase = boss.subState = boss.timer = boss.age = boss.airborne = 0;
        boss.heading = boss.headingStep = boss.angle = boss.spin = 0;
        boss.z = boss.vz = 0;
        return boss;
    }
    // The list grows until the recorder is cleared, so a test with several cases clears it between
    // them.
    std::vector<int> Effects() const { return fixture.sounds.Numbers(SoundRequest::kEffect); }
};

TEST_F(BossTest, PhasesFallThroughInOneFrameWithTheirSoundsAndExplosions) {
    struct Case {
        float hp;
        int phase;
        std::vector<int> effects;
        int large, small; // explosions of id 0 and 1
    };
    // Each boss starts in phase 0. At 150000 it passes both limits in a single update and must
    // leave the sounds and explosions of both changes, 41 before 44.
    const Case cases[] = {
        {360000, 0, {}, 0, 0},
        {300000, 1, {41}, 16, 0},
        {150000, 2, {41, 44}, 16, 16},
    };
    for (const Case& c : cases) {
        // Without this the explosions of the previous case would be counted again.
        std::memset(game.objects, 0, sizeof game.objects);
        fixture.sounds.Clear();
        PlacePlayer(0, 1000, 1300);
        BattleObject& boss = PlaceBoss(1, c.hp);
        boss.age = 1; // no fan, summon or flight
        RandScript rand({});
        // Only the rule runs here, not the physics, so the positions checked below are the ones
        // the explosions were made at.
        UpdateEnemies();
        EXPECT_EQ(boss.phase, c.phase);
        EXPECT_EQ(Effects(), c.effects);
        EXPECT_EQ(CountLiving(kObjectExplosion, 0), c.large);
        EXPECT_EQ(CountLiving(kObjectExplosion, 1), c.small);
        if (c.phase == 2) {
            EXPECT_FLOAT_EQ(boss.headingStep, 0.02f);
            EXPECT_EQ(boss.subState, 0);
        }
    }
    // The first explosions circle the boss at 100 px, the second at 60, all unturned.
    const std::vector<BattleObject*> large = Living(kObjectExplosion, 0);
    // These are the records of the last case, still in the table. Explosion 4 sits at 4 * 3.14 / 8
    // = 1.57, which puts x at about 1000.08; an exact pi would give 1000 and miss the tolerance.
    EXPECT_NEAR(large[4]->x, 1000 + 100 * std::cos(4 * 3.14 / 8), 1e-3);
    EXPECT_NEAR(large[4]->y, 1000 + 100 * std::sin(4 * 3.14 / 8), 1e-3);
    const std::vector<BattleObject*> small = Living(kObjectExplosion, 1);
    EXPECT_NEAR(small[8]->x, 1000 + 60 * std::cos(8 * 3.14 / 8), 1e-3);
    for (BattleObject* explosion : large) {
        EXPECT_EQ(explosion->heading, 0);
        EXPECT_EQ(explosion->age, 0);
    }
}

TEST_F(BossTest, PhaseZeroFansComeFromAge1200AndOnlyWhileTheSpinIsSlow) {
    struct Case {
        int age;
        float spin;
        int subState;
        int bullets;
    };
    const Case cases[] = {
        {900, 0, 0, 0},       // not above 1000
        {1195, 0, 0, 0},      // 1195 mod 300 is 295
        {1200, 0, 0, 8},      // the first
        {1260, -0.02f, 3, 8}, // mod 300 at most 60, and sub-state 3 spins too
        {1265, 0, 0, 0},      // past 60
        {1200, 0.05f, 0, 0},  // spinning fast
        {1200, 0.0f, 2, 0},   // resting between rings
    };
    for (const Case& c : cases) {
        std::memset(game.objects, 0, sizeof game.objects);
        fixture.sounds.Clear();
        PlacePlayer(0, 1000, 1300);
        BattleObject& boss = PlaceBoss(1);
        // The rule judges the age as set here, before it counts the frame, so each case tests
        // exactly the age it names.
        boss.age = c.age;
        boss.spin = c.spin;
        boss.subState = c.subState;
        boss.heading = 0.3f;
        RandScript rand({});
        UpdateEnemies();
        const std::vector<BattleObject*> fan = Living(kObjectShot, 22000);
        // This has to be an ASSERT, since the checks below index the first bullet.
        ASSERT_EQ(static_cast<int>(fan.size()), c.bullets) << c.age << " " << c.spin;
        const std::vector<int> effects = Effects();
        // The fan sounds once for each bullet made, so the count of effect 39 equals the bullet
        // count.
        EXPECT_EQ(static_cast<int>(std::count(effects.begin(), effects.end(), 39)), c.bullets);
        if (c.bullets == 0) continue;
        // k = 1, 2, 4, 5, ...: the first at p = heading + 3.14 / 6 + 0.785, 80 px out, flying
        // at p plus (1 % 10 - 5) / 60.
        const float p = static_cast<float>(0.3f + 3.14 / 6 + 0.785);
        EXPECT_FLOAT_EQ(fan[0]->heading, p);
        EXPECT_NEAR(fan[0]->x, 1000 + 80 * std::cos(p), 1e-3);
        // The bullet is turned to p but does not fly along it. With p about 1.608 the flight angle
        // is 1.608 - 0.067 = 1.542, so vx is only about 0.087.
        EXPECT_NEAR(fan[0]->vx, 3 * std::cos(p - 4 / 60.0f), 1e-5);
        EXPECT_EQ(fan[0]->damage, 50);
        EXPECT_EQ(fan[0]->radius, 16);
    }
}

TEST_F(BossTest, ThePhaseZeroCycleSpinsBothWaysWithThreeRingsAtEachRest) {
    BattleObject& boss = PlaceBoss(1);
    RandScript rand({});
    // Holds the sub-state once per visit, so a skipped step or one taken out of order changes the
    // list.
    std::vector<int> steps = {0};
    std::vector<int> ringFrames;
    float largestSpin = 0;
    // The run ends before age 3500, the age at which the flight test sends the boss up.
    for (int frame = 1; frame <= 3200; ++frame) {
        // The sounds are never cleared in this loop, so the search for ring sound 6 starts at
        // those this frame added.
        const std::size_t before = Effects().size();
        EnemyFrame();
        const std::vector<int> effects = Effects();
        if (std::find(effects.begin() + static_cast<long>(before), effects.end(), 6) !=
            effects.end()) {
            ringFrames.push_back(frame);
        }
        if (boss.subState != steps.back()) steps.push_back(boss.subState);
        largestSpin = std::max(largestSpin, std::fabs(boss.spin));
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 0}));
    ASSERT_EQ(ringFrames.size(), 6u);
    EXPECT_EQ(ringFrames[1] - ringFrames[0], 10);
    EXPECT_EQ(ringFrames[2] - ringFrames[1], 10);
    // Rings 3 to 5 belong to the second rest and keep the same 10-frame spacing as the first
    // three.
    EXPECT_EQ(ringFrames[5] - ringFrames[3], 20);
    EXPECT_LE(largestSpin, 0.06f); // held there, and stepped back in the same frame
    EXPECT_GT(largestSpin, 0.0598f);
}

TEST_F(BossTest, TheFlightRisesHoversDropsItsBlastAndLands) {
    BattleObject& boss = PlaceBoss(1);
    boss.age = 3500;
    boss.spin = 0.05f;
    // A marker value: it must still read 1 on every airborne frame, which shows that the phase 0
    // rule is not running.
    boss.angle = 1;
    RandScript rand({});
    int hoverStart = 0, drop = 0, descent = 0, landing = 0;
    float highest = 0;
    for (int frame = 1; frame <= 3000 && landing == 0; ++frame) {
        const int before = boss.subState;
        // The boss takes off inside frame 1, when airborne is still 0 beforehand, so that frame is
        // counted as flight too.
        const bool flying = boss.airborne == 1 || frame == 1;
        EnemyFrame();
        // Height is negative upwards, so the highest point is the smallest z.
        highest = std::min(highest, boss.z);
        if (flying && before == 0 && boss.subState == 1) hoverStart = frame;
        if (drop == 0 && CountLiving(kObjectShot, 60000) == 1) drop = frame;
        if (before == 1 && boss.subState == 2) descent = frame;
        if (flying && boss.airborne == 0) landing = frame;
        if (boss.airborne == 1) {
            ASSERT_EQ(boss.angle, 1) << frame; // no phase rule in flight
        }
    }
    ASSERT_GT(hoverStart, 0);
    EXPECT_LT(highest, -700);
    EXPECT_GT(highest, -750); // it hovers near -700, not far above it
    // The drop comes at the 299th frame after the hover starts; the next test enters at that
    // moment by setting the timer to 299.
    EXPECT_EQ(drop - hoverStart, 299);
    EXPECT_EQ(descent - hoverStart, 900);
    // If the boss never lands, the loop runs out with landing still 0 and this check fails.
    ASSERT_GT(landing, descent);
    EXPECT_EQ(boss.subState, 0);
    EXPECT_EQ(boss.timer, 0);
    const std::vector<int> effects = Effects();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), 25), 1);
}

TEST_F(BossTest, TheDropIsHarmlessUntilItBurstsAndCarriesTheBlastsLife) {
    BattleObject& boss = PlaceBoss(1);
    boss.airborne = 1;
    boss.subState = 1;
    boss.timer = 299;
    boss.z = -720;
    boss.x = 1111;
    // Record 2 is the first free one after the player and the boss. It gets leftover values that
    // the drop must overwrite, or the new shot would hurt the player before it bursts.
    BattleObject& record = game.objects[2];
    record.heading = 3;
    record.hurtsPlayer = 1;
    record.radius = 77;
    RandScript rand({});
    UpdateEnemies();
    ASSERT_EQ(record.alive, 1);
    EXPECT_EQ(record.id, 60000);
    EXPECT_EQ(record.hurtsPlayer, 0);
    EXPECT_EQ(record.hurtsEnemies, 0);
    EXPECT_EQ(record.diesOnHit, 0);
    EXPECT_EQ(record.heading, 0);
    EXPECT_EQ(record.radius, 0);
    EXPECT_EQ(record.damage, 0);
    EXPECT_EQ(record.life, 200);
    // The boss was moved off its usual 1000, so this shows that the drop starts under the boss.
    EXPECT_EQ(record.x, 1111);
    EXPECT_EQ(Effects(), std::vector<int>{25});
}

TEST_F(BossTest, AFlightInPhaseTwoKeepsTurningAtItsWhirlSpeed) {
    BattleObject& boss = PlaceBoss(1, 100000);
    // Phase 2, sub-state 3 is the whirl held at full speed. The flight runs through sub-states of
    // its own, and the turning must not slow down or stop because of that.
    boss.phase = 2;
    boss.subState = 3;
    boss.headingStep = 0.2f;
    boss.age = 3500;
    RandScript rand({});
    for (int frame = 0; frame < 200; ++frame) {
        const float heading = boss.heading;
        EnemyFrame();
        ASSERT_EQ(boss.airborne, 1);
        // The heading grows to about 40 over the 200 frames, where neighbouring floats are still
        // far closer than the 1e-4 allowed.
        ASSERT_NEAR(boss.heading - heading, 0.2f, 1e-4) << frame;
    }
}

TEST_F(BossTest, ANearlyFullTableMakesFewerBulletsWhileARingStillSounds) {
    game.objectCount = 8;
    BattleObject& boss = PlaceBoss(1);
    boss.subState = 2;
    // One frame short of the ring, so the single update below fires it.
    boss.timer = 199;
    battle_test::FillFrom(5); // records 2, 3, 4 free
    RandScript rand({});
    UpdateEnemies();
    EXPECT_EQ(CountLiving(kObjectShot, 17000), 3);
    // A ring sounds once however many of its bullets found a free record, unlike the fan below,
    // which sounds for each bullet made.
    EXPECT_EQ(Effects(), std::vector<int>{6});

    // A fan of eight with two free records: two bullets, two sounds.
    std::memset(game.objects, 0, sizeof game.objects);
    // The ring's sound 6 would otherwise still head the list compared below. The table keeps its 8
    // records.
    fixture.sounds.Clear();
    PlacePlayer(0, 1000, 1300);
    BattleObject& fanning = PlaceBoss(1);
    fanning.age = 1200;
    battle_test::FillFrom(4);
    UpdateEnemies();
    EXPECT_EQ(CountLiving(kObjectShot, 22000), 2);
    EXPECT_EQ(Effects(), (std::vector<int>{39, 39}));
}

TEST_F(BossTest, SummonsAppearAroundTheBossAndAreThrownOutward) {
    struct Case {
        int phase;
        int age;
        int id;
        float hp; // trunc((0.5 x difficulty + 1) x base) on Hard
        double speed;
    };
    const Case cases[] = {{1, 300, 7000, 800, 10}, {2, 500, 10000, 2400, 5}};
    // The two settings differ on purpose of the check: health worked out from the wrong one misses
    // the expected number.
    game.difficulty = 2;
    game.difficultyFactor = 3;
    for (const Case& c : cases) {
        std::memset(game.objects, 0, sizeof game.objects);
        PlacePlayer(0, 1000, 1300);
        // The boss above the free records, so that the summons wait for the next frame.
        BattleObject& boss = PlaceBoss(20, 300000);
        // The phase is set by hand because 300000 health alone leads only to phase 1; a boss
        // already in phase 2 is not taken back.
        boss.phase = c.phase;
        boss.age = c.age;
        boss.heading = 0.5f;
        boss.headingStep = 0.02f;
        RandScript rand({});
        UpdateEnemies();
        const std::vector<BattleObject*> summons = Living(kObjectEnemy, c.id);
        ASSERT_EQ(summons.size(), 4u) << c.id;
        // Phase 1 turns by 0.006 before it summons, phase 2 by its heading step.
        const double heading = c.phase == 1 ? 0.5f + 0.006 : 0.5f + 0.02f;
        for (int k = 0; k < 4; ++k) {
            // Place and speed share one angle. In phase 1 summon 0 has q = 0.506 + 0.785 = 1.291,
            // so it appears near (1011.05, 1038.44) and leaves at about (2.76, 9.61), straight
            // away from the boss.
            const double q = k * 3.14 * 0.5 + heading + 0.785;
            EXPECT_NEAR(summons[k]->x, 1000 + 40 * std::cos(q), 1e-3) << k;
            EXPECT_NEAR(summons[k]->y, 1000 + 40 * std::sin(q), 1e-3) << k;
            EXPECT_NEAR(summons[k]->vx, c.speed * std::cos(q), 1e-4) << k;
            EXPECT_NEAR(summons[k]->vy, c.speed * std::sin(q), 1e-4) << k;
            EXPECT_EQ(summons[k]->hp, c.hp);
            EXPECT_EQ(summons[k]->alpha, 1);
        }
    }
}

TEST_F(BossTest, PhaseTwoWhirlsAndSpraysEveryFifteenFrames) {
    BattleObject& boss = PlaceBoss(1, 100000);
    boss.phase = 2;
    boss.headingStep = 0.02f;
    boss.age = 14;
    RandScript rand({1, 1200}); // no flip; the whirl starts
    UpdateEnemies();
    EXPECT_EQ(boss.subState, 2);
    // The whirl takes its first step of 0.0004 in the update that starts it. At that rate the
    // climb from 0.02 to 0.2 takes about 450 frames.
    EXPECT_FLOAT_EQ(boss.headingStep, 0.0204f);
    EXPECT_EQ(CountLiving(kObjectShot, 18000), 0); // age 14
    UpdateEnemies();                               // age 15
    const std::vector<BattleObject*> spray = Living(kObjectShot, 18000);
    ASSERT_EQ(spray.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        // The shots are 2.355 apart, about 135 degrees, so the four point at roughly 0, 135, 270
        // and 45 degrees from the heading, not evenly around the boss.
        EXPECT_NEAR(spray[k]->heading, boss.heading + k * 3.14 * 0.75, 1e-5);
        EXPECT_EQ(spray[k]->radius, 24);
    }
    // The four shots share one sound, and the start of the whirl adds none.
    EXPECT_EQ(Effects(), std::vector<int>{6});
    // Up to 0.2, held 300 frames, back down to 0.02 and circling again.
    std::vector<int> steps = {2};
    for (int frame = 0; frame < 2000; ++frame) {
        UpdateEnemies();
        if (boss.subState != steps.back()) steps.push_back(boss.subState);
        ASSERT_LE(boss.headingStep, 0.2f + 1e-6);
    }
    // A second whirl within these 2000 frames would add another 2 to the list and fail.
    EXPECT_EQ(steps, (std::vector<int>{2, 3, 4, 0}));
    EXPECT_FLOAT_EQ(boss.headingStep, 0.02f);
}

} // namespace
