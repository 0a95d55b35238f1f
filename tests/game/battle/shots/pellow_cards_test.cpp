// Pellow's cards: what each card launches, the weave of card 3 and the double step of card 5,
// which shells burst on a hit (against the hit tests' own lists), every burst's pieces and
// blasts, and the drawing of every kind.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../draw_calls.h"
#include "game/battle/damage.h"
#include "game/battle/spawn.h"
#include "game/battle/towers.h"
#include "shot_fixture.h"

namespace {

using shot_test::ShotTest;
using shot_test::AngleBetween;
using shot_test::kPi;
using shot_test::Weapon;

constexpr const Weapon& kWeapon = shot_test::kCardWeapon;

class PellowTest : public ShotTest {
protected:
    PellowTest() {
        Hero(4, 3); // facing 3: the launch angle is 0.785
        Arm(kWeapon);
    }
    // A burst as the hit tests leave it: at rest or moving, hurting, not ending on a hit.
    BattleObject& PlaceBurst(int index, int id, float x, float y, int burstCount) {
        BattleObject& burst = PlaceShot(index, id, x, y, 12, 24);
        burst.diesOnHit = 0;
        burst.burstCount = burstCount;
        burst.age = 0;
        return burst;
    }
};

TEST_F(PellowTest, EachCardLaunchesItsShots) {
    struct Case {
        int card;
        int id;
        int effect;
        bool press;
        std::vector<double> offsets; // start angles about the facing, in order
        double distance;             // of the start point from the player
        double along;                // flight about the facing, when not the start angle
        int diesOnHit;
        int burstCount;              // -1: not taken
        int burstDamage;             // weapon[7]; -1: not taken
        std::vector<int> phases;     // empty: not set
    };
    constexpr double kOwn = 99; // each shot flies along its own start angle
    auto range = [](int first, int last, double step) {
        std::vector<double> offsets;
        for (int k = first; k <= last; ++k) offsets.push_back(k * step);
        return offsets;
    };
    const std::vector<Case> cases = {
        {0, 4000, 18, false, {0}, 16, kOwn, 1, 3, 12, {}},
        {1, 4010, 18, false, {0}, 16, kOwn, 1, 3, 12, {}},
        {2, 4020, 18, false, range(-1, 1, kPi / 8), 16, kOwn, 1, 3, 12, {}},
        {3, 4030, 18, false, {-0.785}, 24, 0, 1, 3, 12, {}},
        {4, 4040, 18, false, {0}, 16, kOwn, 1, 3, 12, {}},
        {5, 4050, 18, true, {0}, 16, kOwn, 1, 3, 12, {}},
        {6, 4060, 11, false, range(-2, 2, kPi / 8), 16, kOwn, 1, 3, 12, {}},
        {7, 4070, 13, false, range(-2, 2, kPi / 6), 16, kOwn, 1, 3, 12, {0, 1, 0, 1, 0}},
        {8, 4080, 11, false, range(-3, 3, kPi / 16), 16, kOwn, 1, 3, 12, {}},
        {9, 4090, 13, false, {3 * kPi / 16}, 16, kOwn, 1, 3, 12, {1}},
        {10, 4100, 11, false, range(-4, 4, kPi / 16), 16, kOwn, 1, 3, 12, {}},
        {11, 4110, 11, false, range(-2, 2, kPi / 8), 16, kOwn, 1, 3, 12, {}},
        {12, 4120, 32, true, range(-4, 3, kPi / 4), 16, kOwn, 1, -1, 12, {}},
        {13, 4130, 32, true, range(0, 15, kPi / 8), 16, kOwn, 0, -1, -1, {}},
        {14, 4140, 32, true, {0}, 16, kOwn, 1, 3, 12, {}},
        {15, 4150, 36, true, {0}, 80, kOwn, 0, -1, -1, {}},
    };
    const double a = 0.785;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        for (int i = 0; i < 100; ++i) {
            BattleObject& record = game.objects[i];
            record.alive = 0;
            record.burstCount = record.weapon[7] = record.phase = -1; // shows what a card leaves
        }
        fixture.sounds.Clear();
        Player().card1 = c.card;
        // Held since before: only the interval cards fire.
        game.framesSinceShot = 1000;
        battle_test::Controls({}, {kInputZ});
        FirePlayerCards();
        EXPECT_EQ(Living(c.id).empty(), c.press);
        for (int i = 0; i < 100; ++i) game.objects[i].alive = 0;
        // Card 9 draws its angle (7 mod 9 - 4 = 3 steps) before its variant (1).
        battle_test::ScriptedRand rand({7, 1});
        game.framesSinceShot = 1000;
        battle_test::Controls({kInputZ});
        FirePlayerCards();
        const std::vector<BattleObject*> shots = Living(c.id);
        ASSERT_EQ(shots.size(), c.offsets.size());
        EXPECT_EQ(fixture.sounds.Numbers(SoundRequest::kEffect).back(), c.effect);
        for (std::size_t k = 0; k < shots.size(); ++k) {
            SCOPED_TRACE(k);
            const BattleObject& shot = *shots[k];
            const double start = std::atan2(shot.y - kPlayerY, shot.x - kPlayerX);
            EXPECT_NEAR(AngleBetween(start, a + c.offsets[k]), 0, 1e-4);
            EXPECT_NEAR(Distance(shot, kPlayerX, kPlayerY), c.distance, 1e-3);
            const double along = a + (c.along == kOwn ? c.offsets[k] : c.along);
            EXPECT_NEAR(shot.vx, 5 * std::cos(along), 1e-5);
            EXPECT_NEAR(shot.vy, 5 * std::sin(along), 1e-5);
            EXPECT_FLOAT_EQ(shot.heading, static_cast<float>(along));
            EXPECT_EQ(shot.diesOnHit, c.diesOnHit);
            EXPECT_EQ(shot.hurtsPlayer, 0);
            EXPECT_EQ(shot.damage, 40);
            EXPECT_EQ(shot.radius, 16);
            EXPECT_EQ(shot.life, 20);
            EXPECT_EQ(shot.burstCount, c.burstCount);
            EXPECT_EQ(shot.weapon[7], c.burstDamage);
            EXPECT_EQ(shot.phase, c.phases.empty() ? -1 : c.phases[k]);
        }
    }
}

TEST_F(PellowTest, CardThreesBoltIsPushedToAlternateSidesEveryTenFrames) {
    BattleObject& bolt = PlaceShot(5, 4030, 0, 0, 1, 1);
    bolt.vx = 5;
    bolt.vy = 0;
    bolt.life = 100;
    struct Row {
        int age;
        int side; // +1: pushed to the left of the heading (heading + 1.57), -1: to the right
    };
    const std::vector<Row> rows = {{1, 1},   {5, 1},   {6, -1},  {15, -1},
                                   {16, 1},  {25, 1},  {26, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.age);
        bolt.age = row.age - 1;
        const float vx = bolt.vx;
        const float vy = bolt.vy;
        const float x = bolt.x;
        MoveShots();
        // It moved by its old velocity, faced it, then took a push of 2 across it.
        EXPECT_EQ(bolt.x, x + vx);
        EXPECT_FLOAT_EQ(bolt.heading, std::atan2(vy, vx));
        const double dvx = bolt.vx - vx;
        const double dvy = bolt.vy - vy;
        EXPECT_NEAR(std::hypot(dvx, dvy), 2, 1e-4);
        const double across = (std::cos(bolt.heading) * dvy - std::sin(bolt.heading) * dvx) / 2;
        EXPECT_NEAR(across, row.side, 1e-3);
    }
    // Then the life test: alive at age 400, gone at 401.
    bolt.age = 399;
    MoveShots();
    EXPECT_EQ(bolt.alive, 1);
    MoveShots();
    EXPECT_EQ(bolt.alive, 0);
}

TEST_F(PellowTest, CardFivesBoltStepsTwiceAFrame) {
    BattleObject& single = PlaceShot(5, 4040, 0, 0, 1, 1);
    BattleObject& twice = PlaceShot(6, 4050, 0, 100, 1, 1);
    for (BattleObject* bolt : {&single, &twice}) {
        bolt->vx = 3;
        bolt->vy = 4;
        bolt->life = 2;
        bolt->age = 0;
    }
    for (int frame = 0; frame < 8; ++frame) MoveShots();
    EXPECT_EQ(single.x, 24);
    EXPECT_EQ(twice.x, 48);
    EXPECT_EQ(twice.y, 100 + 64);
    // Each step takes the life test: both end after age 8.
    MoveShots();
    EXPECT_EQ(single.alive, 0);
    EXPECT_EQ(twice.alive, 0);
}

// Which shots end and which burst when they strike, by the cards' own spawns and the hit
// tests' follower lists: an enemy and a tower each struck by every card's first shot.
TEST_F(PellowTest, TheShellsThatBurstOnAHitAreTheOnesTheHitTestsFollow) {
    struct Case {
        int card;
        bool bursts;
        bool ends;
    };
    const std::vector<Case> cases = {
        {0, true, true},    {1, true, true},   {2, true, true},    {3, true, true},
        {4, true, true},    {5, true, true},   {6, false, true},   {7, false, true},
        {8, false, true},   {9, false, true},  {10, true, true},   {11, true, true},
        {12, true, true},   {13, false, false}, {14, true, true},  {15, false, false},
    };
    for (const bool tower : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "card " << c.card << (tower ? " on a tower" : ""));
            for (int i = 0; i < 400; ++i) game.objects[i].alive = 0;
            Player().card1 = c.card;
            game.framesSinceShot = 1000;
            battle_test::Controls({kInputZ});
            FirePlayerCards();
            // The first shot alone: a fan's others would strike as well.
            const std::vector<BattleObject*> shots = Living(4000 + 10 * c.card);
            for (std::size_t k = 1; k < shots.size(); ++k) shots[k]->alive = 0;
            BattleObject* shot = shots.at(0);
            shot->heading = 0.25f;
            const BattleObject fired = *shot;
            if (tower) {
                BattleObject& target = Place(300, kObjectTower, 1101, shot->x, shot->y);
                target.hp = 10000;
                TowerShotPass();
            } else {
                PlaceEnemy(300, 1000, shot->x, shot->y, 10000);
                HitEnemiesWithShots();
            }
            // (A burst may take the record its shell left.)
            EXPECT_EQ(Living(fired.id).empty(), c.ends);
            const std::vector<BattleObject*> bursts = Living(fired.id + 1);
            ASSERT_EQ(bursts.size(), c.bursts ? 1u : 0u);
            if (!c.bursts) continue;
            // The burst keeps the shell's heading and flies on at twice its speed.
            const BattleObject& burst = *bursts[0];
            EXPECT_EQ(burst.heading, 0.25f);
            EXPECT_EQ(burst.vx, 2 * fired.vx);
            EXPECT_EQ(burst.vy, 2 * fired.vy);
            EXPECT_EQ(burst.damage, 12);
            EXPECT_EQ(burst.radius, 24);
            EXPECT_EQ(burst.hurtsPlayer, 0);
        }
    }
}

TEST_F(PellowTest, EachBurstLeavesItsPiecesOrItsBlast) {
    struct Case {
        int id;
        int end;          // the records below this many are free for the pieces
        int pieces;       // made over the burst's life
        int effect;
        int lastVisitAge; // the burst's age when it ends
    };
    const int all = game.objectCount;
    const std::vector<Case> cases = {
        {4001, all - 100, 6, 29, 6}, {4031, all - 100, 6, 29, 6}, {4141, all - 100, 6, 29, 6},
        {4001, all, 0, 29, 6},       {4141, all, 6, 29, 6},       {4051, all, 1, 7, 1},
        {4051, all - 100, 1, 7, 1},  {4101, all - 100, 1, 29, 1}, {4111, all, 0, 29, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " with " << c.end << " free below");
        for (int i = 0; i < all; ++i) game.objects[i].alive = 0;
        Hero(4, 3);
        // Free records only at the end of the table, or only before its last 100.
        if (c.end == all) Fill(0, all - 100);
        fixture.sounds.Clear();
        const int index = c.end == all ? all - 101 : all - 50;
        BattleObject& burst = PlaceBurst(index, c.id, 500, 600, 1);
        burst.vx = 1;
        int ages = 0;
        while (burst.alive == 1 && ages < 20) {
            MoveShots();
            ++ages;
        }
        EXPECT_EQ(ages, c.lastVisitAge);
        EXPECT_EQ(static_cast<int>(Living(c.id + 1).size()), c.pieces);
        EXPECT_EQ(Effects(c.effect), c.pieces);
        for (BattleObject* piece : Living(c.id + 1)) {
            EXPECT_EQ(piece->damage, 12);
            EXPECT_EQ(piece->radius, 24);
            EXPECT_EQ(piece->vx, 0);
            EXPECT_EQ(piece->heading, 0);
        }
        if (c.id == 4051 || c.id == 4101) {
            // A single piece lies on the burst.
            EXPECT_EQ(Living(c.id + 1)[0]->x, 500);
            EXPECT_EQ(Living(c.id + 1)[0]->y, 600);
        }
    }
}

TEST_F(PellowTest, CardFoursBurstLaysItsPiecesAcrossTheShellsFlight) {
    BattleObject& burst = PlaceBurst(500, 4041, 1000, 1000, 3);
    burst.heading = 0.5f;
    burst.vx = 0;
    // For each piece its distance, then its side: 2 x 10 x (0, 1, 2) px, even left of the
    // heading (- 1.57), odd right.
    battle_test::ScriptedRand rand({0, 2, 1, 4, 2, 7, 1, 3, 2, 0, 0, 0});
    MoveShots();
    MoveShots();
    const std::vector<BattleObject*> pieces = Living(4042);
    ASSERT_EQ(pieces.size(), 6u);
    const std::vector<double> distance = {0, 20, 40, 20, 40, 0};
    const std::vector<int> side = {-1, -1, 1, 1, -1, -1};
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        SCOPED_TRACE(k);
        const double dx = pieces[k]->x - 1000;
        const double dy = pieces[k]->y - 1000;
        const double h = side[k] * 1.57 + 0.5;
        EXPECT_NEAR(dx, distance[k] * std::cos(h), 1e-3);
        EXPECT_NEAR(dy, distance[k] * std::sin(h), 1e-3);
        // On the line through the burst perpendicular to the heading.
        EXPECT_NEAR(dx * std::cos(0.5) + dy * std::sin(0.5), 0, 0.05);
    }
}

TEST_F(PellowTest, CardTwelvesBurstRetriesUntilAgeTenAndJittersItsBlast) {
    const int all = game.objectCount;
    Fill(0, all - 100);
    BattleObject& burst = PlaceBurst(all - 50, 4121, 500, 600, 0);
    burst.vx = 2;
    for (int age = 1; age <= 10; ++age) MoveShots();
    EXPECT_EQ(burst.alive, 1);
    EXPECT_EQ(burst.x, 520); // it moves on while it waits
    MoveShots();
    EXPECT_EQ(burst.alive, 0);
    EXPECT_TRUE(Living(4122).empty());
    EXPECT_EQ(Effects(7), 0);

    // With a record free again its blast lands within [-8, 7] px of it, and is heard once.
    for (const auto& [draw, offset] : {std::pair{0, -8}, std::pair{15, 7}, std::pair{40, 0}}) {
        SCOPED_TRACE(draw);
        fixture.sounds.Clear();
        BattleObject& again = PlaceBurst(all - 50, 4121, 500, 600, 0);
        game.objects[7].alive = 0;
        battle_test::ScriptedRand rand({draw, draw});
        MoveShots();
        EXPECT_EQ(again.alive, 0);
        ASSERT_EQ(Living(4122).size(), 1u);
        const BattleObject& blast = game.objects[7];
        EXPECT_EQ(blast.x, 500 + offset);
        EXPECT_EQ(blast.y, 600 + offset);
        EXPECT_EQ(Effects(7), 1);
    }
}

TEST_F(PellowTest, PiecesStrikeOnceAtAgeTenAndNeverHurtThePlayer) {
    // The pieces take records that last held enemy bullets aimed at the player.
    for (int i = 0; i < 2; ++i) {
        BattleObject& old = Place(i, kObjectShot, 12000, kPlayerX, kPlayerY);
        old.hurtsPlayer = 1;
        old.alive = 0;
    }
    BattleObject& scatter = PlaceBurst(500, 4001, kPlayerX, kPlayerY, 1);
    BattleObject& single = PlaceBurst(501, 4101, kPlayerX, kPlayerY, 1);
    scatter.age = 5; // its last visit
    battle_test::ScriptedRand rand(std::vector<int>(10, 0));
    MoveShots();
    EXPECT_EQ(scatter.alive, 0);
    EXPECT_EQ(single.alive, 0);
    BattleObject& piece = game.objects[0]; // 4002
    BattleObject& large = game.objects[1]; // 4102
    ASSERT_EQ(piece.id, 4002);
    ASSERT_EQ(large.id, 4102);
    for (int age = 1; age <= 25; ++age) {
        MoveShots();
        SCOPED_TRACE(age);
        const int strikes = age == 10 ? 1 : 0;
        if (age <= 20) {
            EXPECT_EQ(piece.alive, 1);
            EXPECT_EQ(piece.hurtsEnemies, strikes);
            EXPECT_EQ(piece.hurtsTowers, strikes);
        }
        EXPECT_EQ(piece.hurtsPlayer, 0);
        EXPECT_EQ(large.hurtsPlayer, 0);
        EXPECT_EQ(large.alive, age <= 24 ? 1 : 0);
    }
    EXPECT_EQ(piece.alive, 0);
    EXPECT_EQ(piece.age, 21);
}

TEST_F(PellowTest, EveryKindIsDrawnFromItsCell) {
    struct Case {
        int id;
        int age;
        int phase;
        const char* key;
        game_test::Box src;
        int halfWidth;
        int halfHeight;
        int degrees; // the rotation at heading 0
    };
    const std::vector<Case> cases = {
        {4000, 1, 0, "tama_05_2", {0, 0, 16, 16}, 16, 16, 135},
        {4010, 1, 0, "tama_05_2", {16, 0, 32, 16}, 16, 16, 135},
        {4020, 1, 0, "tama_05_2", {0, 0, 16, 16}, 16, 16, 135},
        {4030, 1, 0, "tama_05_2", {32, 0, 48, 16}, 16, 16, 135},
        {4040, 1, 0, "tama_05_1", {0, 0, 16, 16}, 16, 16, 135},
        {4050, 13, 0, "tama_05_3", {48, 0, 64, 16}, 16, 16, 135},
        {4060, 1, 0, "tama_05_1", {16, 0, 32, 16}, 16, 16, 135},
        {4070, 5, 0, "tama_05_3", {16, 16, 32, 32}, 16, 16, 135},
        {4070, 5, 1, "tama_05_3", {16, 32, 32, 48}, 16, 16, 135},
        {4070, 3, 1, "tama_05_3", {0, 32, 16, 48}, 16, 16, 135},
        {4080, 1, 0, "tama_05_1", {32, 0, 48, 16}, 16, 16, 135},
        {4090, 9, 0, "tama_05_3", {32, 16, 48, 32}, 16, 16, 135},
        {4090, 9, 1, "tama_05_3", {32, 48, 48, 64}, 16, 16, 135},
        {4100, 1, 0, "tama_05_1", {32, 0, 48, 16}, 16, 16, 135},
        {4110, 1, 0, "tama_05_1", {32, 0, 48, 16}, 16, 16, 135},
        {4120, 1, 0, "tama_05_4", {16, 176, 32, 192}, 16, 16, 135},
        {4130, 1, 0, "tama_05_1", {0, 32, 16, 64}, 16, 32, 135},
        {4140, 2, 0, "tama_05_2", {48, 0, 64, 16}, 16, 16, 135},
        {4140, 20, 0, "tama_05_2", {16, 32, 32, 48}, 16, 16, 135},
        {4140, 21, 0, "tama_05_2", {48, 0, 64, 16}, 16, 16, 135},
        {4150, 1, 0, "tama_05_1", {0, 16, 64, 32}, 16, 4, 225},
        {4150, 4, 0, "tama_05_1", {0, 16, 64, 32}, 64, 16, 225},
        {4150, 8, 0, "tama_05_1", {0, 16, 64, 32}, 128, 32, 225},
        {4150, 30, 0, "tama_05_1", {0, 16, 64, 32}, 128, 32, 225},
        {4002, 4, 0, "tama_05_4", {0, 16, 16, 32}, 16, 16, 135},
        {4042, 15, 0, "tama_05_4", {48, 16, 64, 32}, 16, 16, 135},
        {4052, 1, 0, "tama_05_4", {0, 112, 64, 176}, 64, 64, 0},
        {4122, 2, 0, "tama_05_4", {64, 112, 128, 176}, 64, 64, 0},
        {4102, 23, 0, "tama_05_4", {160, 80, 192, 112}, 32, 32, 0},
        {4112, 4, 0, "tama_05_4", {32, 48, 64, 80}, 32, 32, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " at age " << c.age);
        const std::vector<DrawCall> draws = DrawAt(c.id, c.age, c.phase);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_STREQ(draws[0].key, c.key);
        EXPECT_EQ(game_test::BoxOf(draws[0].src), c.src);
        EXPECT_EQ(draws[0].dst.right - draws[0].dst.left, 2 * c.halfWidth);
        EXPECT_EQ(draws[0].dst.bottom - draws[0].dst.top, 2 * c.halfHeight);
        EXPECT_EQ(draws[0].angle, DegreeToAngle(c.degrees));
        EXPECT_EQ(draws[0].colour, c.id == 4150 ? 0xC8FFFFFFu : 0xFFFFFFFFu);
        EXPECT_EQ(draws[0].blend, c.id == 4150 ? 2 : 1);
    }
    // 4142 takes a new cell from the game's generator every frame it is drawn.
    BattleObject& flicker = PlaceShot(5, 4142, kPlayerX, kPlayerY, 1, 1);
    flicker.age = 3;
    battle_test::ScriptedRand rand({12, 3});
    EXPECT_EQ(game_test::BoxOf(DrawsOf(5).at(0).src), (game_test::Box{80, 176, 96, 192}));
    EXPECT_EQ(game_test::BoxOf(DrawsOf(5).at(0).src), (game_test::Box{48, 176, 64, 192}));
    EXPECT_EQ(battle_test::ScriptedRand::Drawn(), 2);
    // Out of the drawing window nothing is drawn and no number is taken.
    flicker.x = kPlayerX + 600;
    EXPECT_TRUE(DrawsOf(5).empty());
    EXPECT_EQ(battle_test::ScriptedRand::Drawn(), 2);
    ExpectNotDrawn({4001, 4041, 4051, 4121, 4141});
}

} // namespace
