// Horvik's cards: what each card launches, the burst at the end of a shot's life (and the one a
// hit makes), the single-piece bursts and their search, the pieces that strike the player too,
// and the drawing of every kind.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../draw_calls.h"
#include "game/battle/battle.h"
#include "game/battle/damage.h"
#include "game/battle/spawn.h"
#include "game/battle/towers.h"
#include "shot_fixture.h"

namespace {

using shot_test::ShotTest;
using shot_test::kPi;
using shot_test::Weapon;

constexpr Weapon kWeapon = {6, 5, 40, 10, 2, 20, 16, 12, 11, 24, 2};

class HorvikTest : public ShotTest {
protected:
    HorvikTest() {
        Hero(6, 4); // facing 4: the launch angle is 1.57
        Arm(kWeapon);
    }
    // A shot as its card leaves it, moving +x.
    BattleObject& PlaceHorvikShot(int index, int id, float x, float y) {
        BattleObject& shot = PlaceShot(index, id, x, y, 40, 16);
        shot.vx = 3;
        shot.vy = 1;
        shot.life = 2;
        shot.age = 0;
        shot.burstCount = 2;
        shot.weapon[7] = 12;
        shot.weapon[8] = 11;
        shot.weapon[9] = 24;
        return shot;
    }
};

TEST_F(HorvikTest, EachCardLaunchesItsShots) {
    struct Case {
        int card;
        int effect;
        int first; // offsets k x 3.14 / divisor for k = first, first + 1, ...
        int count;
        int divisor;
        bool burstCount;
        std::vector<int> phases; // on a frame whose frameCounter is a multiple of 30
    };
    const std::vector<Case> cases = {
        {0, 11, 0, 1, 1, true, {0}},       {1, 11, 0, 1, 1, true, {}},
        {2, 11, -3, 7, 32, true, {0, 1, 2, 3, 4, 5, 6}},
        {3, 11, -1, 3, 16, true, {}},      {4, 11, 0, 1, 1, true, {0}},
        {5, 11, 0, 1, 1, false, {}},       {6, 37, -2, 5, 32, false, {}},
        {7, 37, -3, 7, 32, false, {}},     {8, 37, -4, 9, 32, false, {}},
        {9, 37, -8, 17, 12, false, {}},    {10, 37, -5, 11, 48, false, {}},
        {11, 37, -18, 36, 18, false, {}},
    };
    const double a = 1.57;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        for (int i = 0; i < 100; ++i) {
            BattleObject& record = game.objects[i];
            record.alive = 0;
            record.burstCount = record.phase = -1; // shows what a card leaves
        }
        fixture.sounds.Clear();
        Player().card1 = c.card;
        game.framesSinceShot = 1000;
        game.frameCounter = 90;
        battle_test::Controls({}, {kInputZ});
        FirePlayerCards();
        const std::vector<BattleObject*> shots = Living(6000 + 10 * c.card);
        ASSERT_EQ(static_cast<int>(shots.size()), c.count);
        EXPECT_EQ(fixture.sounds.Numbers(SoundRequest::kEffect), std::vector<int>{c.effect});
        for (int k = 0; k < c.count; ++k) {
            SCOPED_TRACE(k);
            const BattleObject& shot = *shots[k];
            const double angle = a + (c.first + k) * kPi / c.divisor;
            ExpectLaunchedAt(shot, angle, 5);
            EXPECT_EQ(shot.headingStep, 0.628f);
            EXPECT_EQ(shot.diesOnHit, 1);
            EXPECT_EQ(shot.hurtsPlayer, 0);
            EXPECT_EQ(shot.life, 20);
            EXPECT_EQ(shot.weapon[7], 12);
            EXPECT_EQ(shot.weapon[8], 11);
            EXPECT_EQ(shot.weapon[9], 24);
            EXPECT_EQ(shot.burstCount, c.burstCount ? 2 : -1);
            EXPECT_EQ(shot.phase, c.phases.empty() ? -1 : c.phases[k]);
        }
    }
    // Cards 0 and 4 fired on any other frame take the large variant.
    for (int card : {0, 4}) {
        Player().card1 = card;
        game.framesSinceShot = 1000;
        game.frameCounter = 91;
        FirePlayerCards();
        EXPECT_EQ(Living(6000 + 10 * card).back()->phase, 1) << card;
    }
}

TEST_F(HorvikTest, AShotBecomesItsBurstAtTheEndOfItsLife) {
    // The burst goes into the lowest free record, above the shot here: it is visited in the
    // same pass. The record last held an enemy bullet that hurt the player.
    Fill(0, 10);
    BattleObject& shot = PlaceHorvikShot(3, 6000, 100, 200);
    game.objects[10].alive = 0;
    game.objects[10].hurtsPlayer = 1;
    battle_test::ScriptedRand rand(std::vector<int>(20, 0));
    for (int age = 1; age <= 8; ++age) MoveShots();
    EXPECT_EQ(shot.alive, 1);
    EXPECT_EQ(shot.x, 124);
    MoveShots(); // age 9: 2 x 4 < 9
    // The shot's record is freed; the burst's first piece then takes it again.
    EXPECT_TRUE(Living(6000).empty());
    EXPECT_EQ(shot.id, 6002);
    const BattleObject& burst = game.objects[10];
    ASSERT_EQ(burst.alive, 1);
    EXPECT_EQ(burst.id, 6001);
    EXPECT_EQ(burst.age, 1);
    // At the shot's velocity (not twice it), hurting enemies and towers but not the player.
    EXPECT_EQ(burst.vx, 3);
    EXPECT_EQ(burst.vy, 1);
    EXPECT_EQ(burst.x, 127 + 3); // made at the shot's last place, then moved once
    EXPECT_EQ(burst.hurtsEnemies, 1);
    EXPECT_EQ(burst.hurtsTowers, 1);
    EXPECT_EQ(burst.hurtsPlayer, 0);
    EXPECT_EQ(burst.diesOnHit, 0);
    EXPECT_EQ(burst.damage, 12);
    EXPECT_EQ(burst.towerDamage, 11);
    EXPECT_EQ(burst.radius, 24);
    EXPECT_EQ(burst.burstCount, 2);
    // Its first visit threw two pieces, into records below it.
    EXPECT_EQ(Living(6002).size(), 2u);
    EXPECT_EQ(Effects(29), 2);

    // With a full table the shot still ends; a burst count of 0 throws nothing.
    BattleObject& last = PlaceHorvikShot(20, 6030, 100, 200);
    last.age = 8;
    BattleObject& empty = PlaceHorvikShot(21, 6011, 100, 200);
    empty.burstCount = 0;
    Fill(0, game.objectCount);
    fixture.sounds.Clear();
    MoveShots();
    EXPECT_EQ(last.alive, 0);
    EXPECT_TRUE(Living(6031).empty());
    EXPECT_EQ(Effects(29), 0);
}

TEST_F(HorvikTest, AHitMakesTheBurstAtTwiceTheShotsVelocity) {
    struct Case {
        int id;
        bool moving; // at twice the shot's velocity, or at rest
    };
    const std::vector<Case> cases = {
        {6000, true},  {6010, true},  {6020, true},  {6030, true},  {6040, true},  {6050, true},
        {6060, false}, {6070, false}, {6080, false}, {6090, false}, {6100, false}, {6110, false},
    };
    for (const bool tower : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.id << (tower ? " on a tower" : ""));
            for (int i = 0; i < 400; ++i) game.objects[i].alive = 0;
            PlaceHorvikShot(0, c.id, 500, 500); // moving at (3, 1)
            if (tower) {
                Place(300, kObjectTower, 1101, 500, 500).hp = 10000;
                TowerShotPass();
            } else {
                PlaceEnemy(300, 1000, 500, 500, 10000);
                HitEnemiesWithShots();
            }
            EXPECT_TRUE(Living(c.id).empty());
            const std::vector<BattleObject*> bursts = Living(c.id + 1);
            ASSERT_EQ(bursts.size(), 1u);
            EXPECT_EQ(bursts[0]->vx, c.moving ? 6 : 0);
            EXPECT_EQ(bursts[0]->vy, c.moving ? 2 : 0);
            EXPECT_EQ(bursts[0]->damage, 12);
            EXPECT_EQ(bursts[0]->hurtsPlayer, 0);
        }
    }
}

TEST_F(HorvikTest, CardFivesBurstMayTakeTheLastRecordsWhereTheFansBurstsWait) {
    const int all = game.objectCount;
    Fill(0, all - 100);
    BattleObject& large = PlaceHorvikShot(all - 40, 6051, 500, 600);
    BattleObject& small = PlaceHorvikShot(all - 41, 6061, 500, 600);
    small.vx = 0;
    small.vy = 2; // a fan's burst from a hit is at rest; this one shows that it moves
    battle_test::ScriptedRand rand({0, 15});
    MoveShots();
    EXPECT_EQ(large.alive, 0);
    const std::vector<BattleObject*> pieces = Living(6052);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]->x, 492); // (rand() mod 16) - 8 in x, then in y
    EXPECT_EQ(pieces[0]->y, 607);
    EXPECT_GE(pieces[0] - game.objects, all - 100);
    EXPECT_EQ(Effects(29), 1);
    for (int age = 2; age <= 10; ++age) MoveShots();
    EXPECT_EQ(small.alive, 1);
    EXPECT_EQ(small.y, 620);
    MoveShots();
    EXPECT_EQ(small.alive, 0);
    EXPECT_TRUE(Living(6062).empty());
}

TEST_F(HorvikTest, CardTwosShotsSpinOnceIn32FramesWhileFlyingStraight) {
    BattleObject& shot = PlaceHorvikShot(5, 6020, 0, 0);
    shot.life = 100;
    shot.heading = 0;
    for (int frame = 0; frame < 32; ++frame) MoveShots();
    EXPECT_NEAR(shot.heading, 32 * 0.19625, 1e-4); // 6.28: one turn
    EXPECT_EQ(shot.vx, 3);
    EXPECT_EQ(shot.x, 96);
    // The others face their flight.
    BattleObject& straight = PlaceHorvikShot(6, 6010, 0, 0);
    straight.heading = 2;
    MoveShots();
    EXPECT_FLOAT_EQ(straight.heading, std::atan2(1.0f, 3.0f));
}

TEST_F(HorvikTest, APieceHurtsThePlayerInItsAgeTenFrameOnly) {
    BattleObject& piece = PlaceShot(3, 6072, kPlayerX, kPlayerY, 100, 20);
    piece.hurtsEnemies = piece.hurtsTowers = piece.hurtsPlayer = piece.diesOnHit = 0;
    piece.age = 8;
    PlaceEnemy(900, 1000, 0, 0); // far away
    for (int age = 9; age <= 21; ++age) {
        MoveShots();
        HitPlayer();
        Player().invulnerable = 0;
        EXPECT_EQ(piece.hurtsPlayer, age == 10 ? 1 : 0) << age;
        EXPECT_EQ(Player().hp, age < 10 ? 1000 : 900) << age;
        EXPECT_EQ(piece.alive, age <= 20 ? 1 : 0) << age;
    }
}

TEST_F(HorvikTest, EveryKindIsDrawnFromItsCell) {
    struct Case {
        int id;
        int age;
        int phase;
        const char* key;
        game_test::Box src;
        int halfWidth;
        int halfHeight;
        int draws; // numbers the drawing takes from the generator
    };
    const std::vector<Case> cases = {
        {6000, 1, 0, "tama_07_1", {0, 0, 16, 16}, 16, 16, 0},
        {6040, 1, 1, "tama_07_1", {16, 0, 32, 16}, 16, 16, 0},
        {6030, 1, 0, "tama_07_1", {32, 0, 48, 16}, 16, 16, 0},
        {6010, 13, 0, "tama_07_3", {96, 0, 112, 16}, 16, 16, 0},
        {6010, 14, 0, "tama_07_3", {0, 0, 16, 16}, 16, 16, 0},
        {6050, 7, 0, "tama_07_3", {48, 16, 64, 32}, 16, 16, 0},
        {6020, 1, 3, "tama_07_2", {48, 0, 64, 16}, 16, 16, 0},
        {6020, 1, 4, "tama_07_2", {0, 16, 16, 32}, 16, 16, 0},
        {6020, 1, 6, "tama_07_2", {32, 16, 48, 32}, 16, 16, 0},
        {6060, 1, 0, "tama_07_1", {48, 0, 64, 32}, 16, 32, 0},
        {6110, 1, 0, "tama_07_1", {48, 0, 64, 32}, 16, 32, 0},
        {6012, 1, 0, "tama_07_4", {80, 48, 96, 64}, 16, 16, 1},
        {6042, 1, 0, "tama_07_4", {160, 64, 192, 96}, 32, 32, 1},
        {6052, 1, 0, "tama_07_4", {0, 128, 64, 192}, 64, 64, 0},
        {6052, 2, 0, "tama_07_4", {64, 128, 128, 192}, 64, 64, 0},
        {6092, 1, 0, "tama_07_4", {160, 96, 192, 128}, 32, 32, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " at age " << c.age);
        battle_test::ScriptedRand rand({12}); // 12 mod 7: cell 5
        const std::vector<DrawCall> draws = DrawAt(c.id, c.age, c.phase);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_STREQ(draws[0].key, c.key);
        EXPECT_EQ(game_test::BoxOf(draws[0].src), c.src);
        EXPECT_EQ(draws[0].dst.right - draws[0].dst.left, 2 * c.halfWidth);
        EXPECT_EQ(draws[0].dst.bottom - draws[0].dst.top, 2 * c.halfHeight);
        EXPECT_EQ(draws[0].angle, DegreeToAngle(135)); // pieces too: heading 0
        EXPECT_EQ(battle_test::ScriptedRand::Drawn(), c.draws);
    }
    ExpectNotDrawn({6001, 6041, 6051, 6061, 6111});
}

} // namespace
