// Sanvee's cards: what each card launches (and the empty cards 12-15), lances that pierce and
// leave a burst at every hit, the burst's blast with its jitter and its wait for a record, and
// the drawing of every kind.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../draw_calls.h"
#include "game/battle/damage.h"
#include "game/battle/spawn.h"
#include "shot_fixture.h"

namespace {

using shot_test::ShotTest;
using shot_test::AngleBetween;
using shot_test::kPi;
using shot_test::Weapon;

constexpr const Weapon& kWeapon = shot_test::kCardWeapon;

class SanveeTest : public ShotTest {
protected:
    SanveeTest() {
        Hero(5, 1); // facing 1: the launch angle is -0.785
        Arm(kWeapon);
    }
    void ClearShots() {
        for (int i = 0; i < 200; ++i) {
            BattleObject& record = game.objects[i];
            record.alive = 0;
            record.weapon[7] = record.burstCount = -1; // shows what a card leaves
        }
    }
    // Card `card` held on Z after a long rest, for one fire step.
    void Fire(int card) {
        game.framesSinceShot = 1000;
        Hold(card);
        FirePlayerCards();
    }
};

TEST_F(SanveeTest, EachCardLaunchesItsShots) {
    struct Case {
        int card;
        int effect;
        int first; // offsets k x 3.14 / divisor for k = first, first + 1, ...
        int count;
        int divisor;
        int diesOnHit;
        int burstDamage; // weapon[7]; -1: not taken
    };
    const std::vector<Case> cases = {
        {0, 35, 0, 1, 1, 0, -1},    {1, 35, 0, 1, 1, 0, 12},    {2, 35, 0, 1, 1, 0, -1},
        {3, 35, -1, 3, 8, 0, -1},   {4, 35, 0, 1, 1, 0, 12},    {5, 35, 0, 1, 1, 0, 12},
        {6, 23, -2, 5, 32, 1, -1},  {7, 23, -3, 7, 32, 1, -1},  {8, 23, -4, 9, 32, 1, -1},
        {9, 23, -8, 17, 12, 1, -1}, {10, 23, -5, 11, 48, 1, -1}, {11, 23, -18, 36, 18, 1, -1},
    };
    const double a = -0.785;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        ClearShots();
        fixture.sounds.Clear();
        Fire(c.card);
        const std::vector<BattleObject*> shots = Living(5000 + 10 * c.card);
        ASSERT_EQ(static_cast<int>(shots.size()), c.count);
        EXPECT_EQ(fixture.sounds.Numbers(SoundRequest::kEffect), std::vector<int>{c.effect});
        for (int k = 0; k < c.count; ++k) {
            SCOPED_TRACE(k);
            const BattleObject& shot = *shots[k];
            const double angle = a + (c.first + k) * kPi / c.divisor;
            ExpectLaunchedAt(shot, angle, 5);
            EXPECT_EQ(shot.diesOnHit, c.diesOnHit);
            EXPECT_EQ(shot.hurtsPlayer, 0);
            EXPECT_EQ(shot.life, 20);
            EXPECT_EQ(shot.weapon[7], c.burstDamage);
            EXPECT_EQ(shot.burstCount, -1);
        }
    }
}

TEST_F(SanveeTest, TheRingOfCardElevenTakesWhatRecordsAreFreeAndCardsTwelveToFifteenNothing) {
    // 20 free records: the ring's first 20 bolts, from half a turn behind the facing.
    Fill(20, game.objectCount);
    Fire(11);
    const std::vector<BattleObject*> bolts = Living(5110);
    ASSERT_EQ(bolts.size(), 20u);
    for (int k = 0; k < 20; ++k) {
        EXPECT_NEAR(AngleBetween(std::atan2(bolts[k]->vy, bolts[k]->vx),
                                 -0.785 + (k - 18) * kPi / 18),
                    0, 1e-5)
            << k;
    }

    for (int card = 12; card <= 15; ++card) {
        SCOPED_TRACE(card);
        fixture.sounds.Clear();
        Player().mp = 50;
        Fire(card);
        battle_test::Controls({kInputZ});
        FirePlayerCards();
        EXPECT_TRUE(fixture.sounds.Numbers(SoundRequest::kEffect).empty());
        EXPECT_EQ(Player().mp, 50);
    }
}

TEST_F(SanveeTest, ALancePassesThroughAndLeavesABurstAtEveryHit) {
    // A card-1 lance (radius 16, 5 px a frame along +x) through two enemies 40 px apart.
    Hero(5, 2);
    Arm(kWeapon);
    ClearShots();
    Fire(1);
    BattleObject& lance = *Living(5010).at(0);
    PlaceEnemy(300, 1000, lance.x + 5, lance.y, 10000);
    PlaceEnemy(301, 1000, lance.x + 45, lance.y, 10000);
    // The hit test registers a hit in every frame of an overlap, and each leaves a burst:
    // frames 1-4 on the first enemy, 6-12 on the second.
    std::vector<int> bursts;
    for (int frame = 1; frame <= 13; ++frame) {
        MoveShots();
        const std::size_t before = Living(5011).size();
        HitEnemiesWithShots();
        bursts.push_back(static_cast<int>(Living(5011).size() - before));
    }
    EXPECT_EQ(bursts, (std::vector<int>{1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(lance.alive, 1);
    EXPECT_EQ(lance.id, 5010);
    // Each burst has left its blast in its first visit, with the lance's burst values.
    EXPECT_TRUE(Living(5011).empty());
    ASSERT_EQ(Living(5012).size(), 11u);
    EXPECT_EQ(Effects(29), 11);
    for (const BattleObject* blast : Living(5012)) {
        EXPECT_EQ(blast->damage, 12);
        EXPECT_EQ(blast->towerDamage, 11);
        EXPECT_EQ(blast->radius, 24);
        EXPECT_EQ(blast->hurtsPlayer, 0);
    }
}

TEST_F(SanveeTest, ABurstsBlastLandsWithinEightPixelsAndWaitsForARecordUntilAgeTen) {
    const int all = game.objectCount;
    // The hit tests leave the burst at rest; one that moves shows the wait moves it.
    BattleObject& burst = PlaceShot(all - 50, 5041, 500, 600, 12, 24);
    burst.diesOnHit = 0;
    burst.age = 0;
    burst.vy = 1;
    Fill(0, all - 100);
    for (int age = 1; age <= 6; ++age) MoveShots();
    EXPECT_EQ(burst.alive, 1);
    EXPECT_EQ(burst.y, 606);
    // A record frees at age 7: the blast comes then, jittered (x first), heard once.
    game.objects[40].alive = 0;
    game.objects[40].hurtsPlayer = 1; // a stale enemy bullet's flag
    battle_test::ScriptedRand rand({0, 15});
    MoveShots();
    EXPECT_EQ(burst.alive, 0);
    BattleObject& blast = game.objects[40];
    EXPECT_EQ(blast.id, 5042);
    EXPECT_EQ(blast.x, 492);
    EXPECT_EQ(blast.y, 613);
    EXPECT_EQ(Effects(29), 1);
    for (int age = 1; age <= 21; ++age) {
        MoveShots();
        EXPECT_EQ(blast.hurtsEnemies, age == 10 ? 1 : 0) << age;
        EXPECT_EQ(blast.hurtsPlayer, 0) << age;
        EXPECT_EQ(blast.alive, age <= 20 ? 1 : 0) << age;
    }

    // Without a record it gives up once its age passes 10.
    BattleObject& late = PlaceShot(all - 50, 5011, 500, 600, 12, 24);
    late.age = 0;
    Fill(0, all - 100);
    for (int age = 1; age <= 10; ++age) MoveShots();
    EXPECT_EQ(late.alive, 1);
    MoveShots();
    EXPECT_EQ(late.alive, 0);
    EXPECT_TRUE(Living(5012).empty());
}

TEST_F(SanveeTest, EveryKindIsDrawnFromItsCell) {
    struct Case {
        int id;
        int age;
        const char* key;
        game_test::Box src;
        int halfWidth;
        int halfHeight;
        int degrees; // the rotation at heading 0
    };
    const std::vector<Case> cases = {
        {5000, 1, "tama_06_1", {0, 0, 16, 32}, 16, 32, 135},
        {5010, 1, "tama_06_1", {16, 0, 32, 32}, 16, 32, 135},
        {5020, 1, "tama_06_1", {32, 0, 48, 32}, 16, 32, 135},
        {5030, 1, "tama_06_1", {48, 0, 64, 32}, 16, 32, 135},
        {5040, 1, "tama_06_1", {64, 0, 80, 32}, 16, 32, 135},
        {5050, 1, "tama_06_1", {80, 0, 112, 48}, 32, 48, 135},
        {5060, 3, "tama_06_3", {0, 0, 16, 16}, 16, 16, 135},
        {5070, 4, "tama_06_3", {16, 16, 32, 32}, 16, 16, 135},
        {5080, 8, "tama_06_3", {0, 32, 16, 48}, 16, 16, 135},
        {5090, 7, "tama_06_3", {16, 48, 32, 64}, 16, 16, 135},
        {5100, 1, "tama_06_3", {0, 64, 16, 80}, 16, 16, 135},
        {5110, 13, "tama_06_3", {16, 80, 32, 96}, 16, 16, 135},
        {5012, 5, "tama_06_4", {0, 48, 32, 80}, 32, 32, 0},
        {5012, 6, "tama_06_4", {32, 48, 64, 80}, 32, 32, 0},
        {5042, 11, "tama_06_4", {32, 80, 64, 112}, 32, 32, 0},
        {5052, 12, "tama_06_4", {64, 80, 96, 112}, 32, 32, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " at age " << c.age);
        BattleObject& shot = PlaceShot(5, c.id, kPlayerX, kPlayerY, 1, 1);
        shot.age = c.age;
        shot.heading = 0;
        const std::vector<DrawCall> draws = DrawsOf(5);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_STREQ(draws[0].key, c.key);
        EXPECT_EQ(game_test::BoxOf(draws[0].src), c.src);
        EXPECT_EQ(draws[0].dst.right - draws[0].dst.left, 2 * c.halfWidth);
        EXPECT_EQ(draws[0].dst.bottom - draws[0].dst.top, 2 * c.halfHeight);
        EXPECT_EQ(draws[0].angle, DegreeToAngle(c.degrees));
        EXPECT_EQ(draws[0].colour, 0xFFFFFFFFu);
        EXPECT_EQ(draws[0].blend, 1);
    }
    ExpectNotDrawn({5011, 5041, 5051});
}

} // namespace
