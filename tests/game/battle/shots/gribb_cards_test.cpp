// Gribb's cards: the close-range shots that follow the player, the compass card, shells and
// their bursts (timed out and hit-made), the mine, the blast and their drawing.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/battle/damage.h"
#include "game/battle/spawn.h"
#include "shot_fixture.h"

namespace {

using shot_test::ShotTest;
using shot_test::Weapon;

// Fires a hero's close-range and shell cards into the shared table game.objects and checks the
// records they leave, through ageing, bursting and drawing. A test fires a card, advances the
// battle with Step or a single pass such as MoveShots, then finds the results by id with Living.
// Bursts take their parent's id plus one, and what they throw takes plus two. Slots are reused and
// keep old fields, so several tests plant stale values first to show what a launch writes. The
// table is visited in index order, so a record made above its maker moves in the same pass, one
// below it a frame later.
constexpr Weapon kWeapon = {4, 6, 150, 30, 3, 10, 16, 40, 20, 32, 5};

class GribbTest : public ShotTest {
protected:
    GribbTest() {
        Hero(3);
        Arm(kWeapon);
        // The player's point at the screen's origin.
        const ScreenPoint p = Project(kPlayerX, kPlayerY);
        // With the camera here, an object at the player's point is drawn around (0, 0), so the
        // drawing test can state its destination boxes as plain half sizes.
        game.cameraX = p.x;
        game.cameraY = p.y;
    }
};

TEST_F(GribbTest, TheCloseShotsPierceAndEndByTheirOwnAges) {
    struct Case {
        int card;
        int id;
        int lastAge;
    };
    for (const Case& c : {Case{0, 3000, 15}, Case{1, 3010, 15}, Case{2, 3020, 15},
                          Case{3, 3030, 24}, Case{4, 3040, 15}, Case{5, 3050, 24}}) {
        SCOPED_TRACE(c.id);
        // The shot takes over one of these records. Finding -5 still there after firing shows that
        // the card leaves life unwritten, and living on with it shows that the value does not end
        // the shot.
        for (int i = 0; i < 100; ++i) game.objects[i].life = -5; // a stale life
        FireOnce(c.card);
        ASSERT_EQ(Living(c.id).size(), 1u);
        BattleObject& shot = *Living(c.id)[0];
        EXPECT_EQ(shot.diesOnHit, 0);
        EXPECT_EQ(shot.life, -5); // not carried, and no life test
        while (shot.alive == 1) Step();
        // The record keeps its age once freed, so it can still be read here. A last age of 15
        // means that the shot is alive at 15 and ends in the step that makes it 16.
        EXPECT_EQ(shot.age, c.lastAge + 1);
    }
}

TEST_F(GribbTest, TheSlashesSweepAcrossTheFrontCarriedByThePlayer) {
    Player().vx = 1;
    Player().vy = 0.5f;
    Player().card1 = 0;
    battle_test::Controls({kInputZ});
    // Called directly, without a step, so the slash is still at its launch point.
    FirePlayerCards();
    const BattleObject& slash = *Living(3000)[0];
    const double a = 0;
    EXPECT_NEAR(slash.x, kPlayerX + 32 * std::cos(a + 0.785), 1e-3);
    EXPECT_NEAR(slash.y, kPlayerY + 32 * std::sin(a + 0.785), 1e-3);
    // The slash moves at 2 px a frame, a quarter turn back from the facing, plus the player's own
    // velocity. With facing angle 0 that is about (0 + 1, -2 + 0.5) = (1, -1.5).
    EXPECT_NEAR(slash.vx, 2 * std::cos(a - 1.57) + 1, 1e-5);
    EXPECT_NEAR(slash.vy, 2 * std::sin(a - 1.57) + 0.5, 1e-5);
    EXPECT_EQ(Effects(46), 1);
}

TEST_F(GribbTest, ThreeThousandThirtyAndFiftyFollowThePlayer) {
    FireOnce(3);
    FireOnce(5);
    BattleObject& front = *Living(3030)[0];
    BattleObject& spin = *Living(3050)[0];
    // Copied by value, because spin refers to the live record and Step changes its heading.
    const float heading = spin.heading;
    Player().x += 40;
    Player().y -= 25;
    Player().facing = 4; // now facing +y
    Step();
    EXPECT_NEAR(front.x, Player().x + 32 * std::cos(1.57), 1e-3);
    EXPECT_NEAR(front.y, Player().y + 32 * std::sin(1.57), 1e-3);
    EXPECT_FLOAT_EQ(front.heading, 1.57f);
    EXPECT_EQ(spin.x, Player().x);
    EXPECT_EQ(spin.y, Player().y);
    // One step turns it by 0.19625, which is 3.14 / 16, so 32 steps make a full turn.
    EXPECT_FLOAT_EQ(spin.heading, heading + 0.19625f);
}

TEST_F(GribbTest, CardSevenGoesRoundTheCompassByTheFrameCounter) {
    Player().card1 = 7; // interval 4
    // A facing other than 0, which must not show in the expected headings: this card aims by the
    // frame counter alone.
    Player().facing = 5;
    std::vector<double> headings;
    std::vector<int> phases;
    for (int frame = 0; frame < 64; ++frame) {
        game.frameCounter = frame;
        battle_test::Controls({}, {kInputZ});
        // Nothing moves or ends shots in this loop, so the count grows exactly when the card
        // fires.
        const std::size_t before = Living(3070).size();
        FirePlayerCards();
        game.framesSinceShot += 1;
        const std::vector<BattleObject*> shots = Living(3070);
        if (shots.size() > before) {
            // The newest took the highest record in use.
            headings.push_back(shots.back()->heading);
            phases.push_back(shots.back()->phase);
        }
    }
    // Every 3 frames, at frame / 4 sixteenths of a turn.
    ASSERT_EQ(headings.size(), 22u);
    for (std::size_t k = 0; k < headings.size(); ++k) {
        // 3 * k is the frame of shot k, and the division drops the remainder. Shot 10 is fired on
        // frame 30: n = 7, heading 7 x 0.3925 + 0.785 = 3.5325, phase 0.
        const int n = static_cast<int>(3 * k) / 4;
        EXPECT_NEAR(headings[k], (n % 16) * 3.14 / 8 + 0.785, 1e-5) << k;
        EXPECT_EQ(phases[k], n % 7) << k;
    }
}

TEST_F(GribbTest, TheFansCarryTheirPictureColumns) {
    struct Case {
        int card;
        // Multiples of step, in launch order. 0 is left out of each fan, so no shot goes straight
        // ahead.
        std::vector<int> k;
        double step;
        std::vector<int> phases;
        int life;
    };
    const double p = 3.14;
    for (const Case& c : {Case{6, {-2, -1, 1, 2}, p / 8, {0, 2, 4, 6}, 10},
                          Case{8, {-4, -3, -2, -1, 1, 2, 3, 4}, p / 10, {0, 1, 2, 3, 4, 5, 6, 0}, 10},
                          Case{9, {-5, -4, -2, -1, 1, 2, 4, 5}, p / 6, {0, 6, 0, 1, 2, 3, 4, 5}, 10},
                          Case{10, {-2, -1, 1, 2}, p / 8, {7, 7, 7, 7}, 99}}) {
        SCOPED_TRACE(c.card);
        for (int i = 0; i < 100; ++i) {
            game.objects[i].alive = 0;
            // Marks that show what a card writes. Card 10 is expected to leave both the 7 and the
            // 99 in place, while the other three set their own phase and a life of 10.
            game.objects[i].phase = 7;
            game.objects[i].life = 99;
        }
        Player().card1 = c.card;
        // Long enough since the last shot for the next card to fire at once.
        game.framesSinceShot = 1000;
        battle_test::Controls({}, {kInputZ});
        FirePlayerCards();
        const std::vector<BattleObject*> shots = Living(3000 + 10 * c.card);
        ASSERT_EQ(shots.size(), c.k.size());
        for (std::size_t i = 0; i < shots.size(); ++i) {
            EXPECT_NEAR(shots[i]->heading, c.k[i] * c.step, 1e-6);
            EXPECT_EQ(shots[i]->phase, c.phases[i]);
            EXPECT_EQ(shots[i]->life, c.life);
            EXPECT_EQ(shots[i]->diesOnHit, 1);
        }
    }
}

TEST_F(GribbTest, AShellThatTimesOutBurstsHarmlesslyIntoDebrisThatStrikesAtAgeTen) {
    // The records held ring bullets that hurt the player; a burst or debris there must not.
    for (int i = 1; i <= 50; ++i) game.objects[i].hurtsPlayer = 1;
    FireOnce(11);
    BattleObject& shell = *Living(3110)[0];
    // Starts at 2 because FireOnce has already given the shell its first move, at age 1.
    for (int age = 2; age <= 20; ++age) Step();
    EXPECT_EQ(shell.alive, 1);
    // Must be in place before this step, since the burst is made and throws its first piece within
    // it.
    battle_test::ScriptedRand rand(std::vector<int>(100, 1));
    Step(); // age 21
    EXPECT_TRUE(Living(3110).empty()); // its record has since been taken again
    ASSERT_EQ(Living(3111).size(), 1u);
    const BattleObject& burst = *Living(3111)[0];
    EXPECT_EQ(burst.hurtsEnemies, 0);
    EXPECT_EQ(burst.hurtsTowers, 0);
    EXPECT_EQ(burst.hurtsPlayer, 0);
    EXPECT_EQ(burst.vx, 0);
    EXPECT_EQ(burst.damage, 40);
    EXPECT_EQ(burst.radius, 32);
    EXPECT_EQ(burst.burstCount, 3);
    for (int frame = 0; frame < 7; ++frame) Step();
    EXPECT_EQ(Living(3111).size(), 0u);
    const std::vector<BattleObject*> debris = Living(3112);
    ASSERT_EQ(debris.size(), 18u);
    EXPECT_EQ(Effects(29), 18);
    for (const BattleObject* piece : debris) EXPECT_EQ(piece->hurtsPlayer, 0);
    // The burst took record 1; its first piece the shell's record 0, below it, so that piece
    // waited a frame: it is 7 now.
    const BattleObject& first = *debris[0];
    EXPECT_EQ(&first, &game.objects[0]);
    EXPECT_EQ(first.age, 7);
    std::vector<int> strikes;
    // Fourteen frames take the piece from age 7 to 21, its end. Collecting the ages shows that it
    // can strike in one frame only, not merely that it strikes at 10.
    for (int frame = 0; frame < 14; ++frame) {
        Step();
        if (first.hurtsEnemies == 1) strikes.push_back(first.age);
        EXPECT_EQ(first.hurtsTowers, first.hurtsEnemies);
        EXPECT_EQ(first.hurtsPlayer, 0);
    }
    EXPECT_EQ(strikes, std::vector<int>{10});
    EXPECT_EQ(first.alive, 0);
    EXPECT_EQ(first.age, 21);
}

TEST_F(GribbTest, AHitShellBurstsAtRestAndStrikesItself) {
    FireOnce(11);
    BattleObject& shell = *Living(3110)[0];
    PlaceEnemy(50, 1000, shell.x + 5, shell.y, 1000);
    // Only the hit pass runs, so the burst is seen as the hit made it. Unlike the burst of a shell
    // that timed out, it hurts enemies and towers itself.
    HitEnemiesWithShots();
    EXPECT_TRUE(Living(3110).empty());
    ASSERT_EQ(Living(3111).size(), 1u);
    const BattleObject& burst = *Living(3111)[0];
    EXPECT_EQ(burst.hurtsEnemies, 1);
    EXPECT_EQ(burst.hurtsTowers, 1);
    EXPECT_EQ(burst.vx, 0);
    EXPECT_EQ(burst.damage, 40);
}

TEST_F(GribbTest, TheMineLiesStillAndBurstsAfter200Frames) {
    FireOnce(14);
    BattleObject& mine = *Living(3140)[0];
    EXPECT_EQ(mine.hurtsEnemies, 0);
    EXPECT_EQ(mine.hurtsTowers, 0);
    const float start = mine.x - 6; // before its first move
    // The mine moves 6 px a frame through age 5, 30 px in all, and then stays where it is until it
    // bursts at age 201.
    for (int age = 2; age <= 5; ++age) Step();
    EXPECT_NEAR(mine.x, start + 5 * 6, 1e-3);
    for (int age = 6; age <= 200; ++age) Step();
    EXPECT_NEAR(mine.x, start + 5 * 6, 1e-3);
    EXPECT_EQ(mine.alive, 1);
    Step();
    EXPECT_TRUE(Living(3140).empty());
    EXPECT_EQ(Living(3141).size(), 1u);

    // Card 12's shell that strikes nothing is gone after 201 frames, without a burst.
    FireOnce(12, 199);
    ASSERT_EQ(Living(3120).size(), 1u);
    Step();
    EXPECT_TRUE(Living(3120).empty());
    EXPECT_TRUE(Living(3121).empty());
}

TEST_F(GribbTest, TheBlastShellRetriesItsBlastUntilAgeFive) {
    BattleObject& burst = PlaceShot(20, 3151, 500, 500, 40, 32);
    burst.age = 0;
    burst.vx = 0;
    // With no free record the blast cannot be made. The burst survives five failed tries and ends
    // on the sixth pass, without the blast's sound.
    Fill(0, game.objectCount);
    for (int age = 1; age <= 5; ++age) MoveShots();
    EXPECT_EQ(burst.alive, 1);
    MoveShots();
    EXPECT_EQ(burst.alive, 0);
    EXPECT_EQ(Effects(7), 0);

    // Takes record 20 again, so burst and second name the same record. The rest of the table is
    // still full until record 30 is freed below.
    BattleObject& second = PlaceShot(20, 3151, 500, 500, 40, 32);
    second.age = 2;
    RemoveObject(game.objects[30]);
    // Left over from an earlier owner; the blast has to clear it.
    game.objects[30].hurtsPlayer = 1;
    MoveShots();
    EXPECT_EQ(second.alive, 0);
    ASSERT_EQ(Living(3152).size(), 1u);
    const BattleObject& blast = *Living(3152)[0];
    EXPECT_EQ(&blast, &game.objects[30]);
    EXPECT_EQ(blast.age, 1); // made above the burst: moved in the same pass
    EXPECT_EQ(blast.damage, 40);
    EXPECT_EQ(blast.hurtsPlayer, 0);
    EXPECT_EQ(blast.x, 500);
    EXPECT_EQ(Effects(7), 1);
}

TEST_F(GribbTest, EachKindIsDrawnFromItsCell) {
    struct Case {
        int id;
        int age;
        int phase;
        const char* key;
        game_test::Box src;
        // Half sizes of the drawn box. They equal the full width and height of the source cell, so
        // pictures are drawn at twice their size: a 32 x 16 cell covers 64 x 32.
        int halfWidth;
        int halfHeight;
        int degrees;
        D3DCOLOR colour;
    };
    const std::vector<Case> cases = {
        {3000, 7, 0, "tama_04_3", {16, 176, 32, 192}, 16, 16, 180, kWhite},
        {3020, 1, 0, "tama_04_1", {0, 48, 16, 64}, 16, 16, 135, 0xC8FFFFFF},
        {3040, 1, 0, "tama_04_1", {16, 48, 48, 64}, 32, 16, 135, 0xC8FFFFFF},
        {3050, 1, 0, "tama_04_2", {0, 0, 48, 48}, 48, 48, 135, 0xC8FFFFFF},
        {3060, 1, 3, "tama_04_1", {48, 0, 64, 16}, 16, 16, 135, kWhite},
        {3080, 1, 6, "tama_04_1", {96, 32, 112, 48}, 16, 16, 135, kWhite},
        {3090, 1, 1, "tama_04_1", {16, 16, 32, 32}, 16, 16, 135, kWhite},
        {3100, 12, 0, "tama_04_3", {32, 160, 48, 176}, 16, 16, 135, kWhite},
        {3100, 31, 0, "tama_04_3", {96, 160, 112, 176}, 16, 16, 135, kWhite},
        {3110, 13, 0, "tama_04_3", {48, 16, 64, 32}, 16, 16, 135, kWhite},
        {3130, 5, 0, "tama_04_3", {16, 32, 32, 48}, 16, 16, 0, kWhite},
        {3150, 9, 0, "tama_04_3", {96, 64, 144, 112}, 48, 48, 0, kWhite},
        {3142, 12, 0, "tama_04_4", {32, 16, 48, 32}, 16, 16, 135, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const std::vector<DrawCall> draws = DrawAt(c.id, c.age, c.phase);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_STREQ(draws[0].key, c.key);
        EXPECT_EQ(game_test::BoxOf(draws[0].src), c.src);
        EXPECT_EQ(game_test::BoxOf(draws[0].dst),
                  (game_test::Box{-c.halfWidth, -c.halfHeight, c.halfWidth, c.halfHeight}));
        EXPECT_EQ(draws[0].angle, DegreeToAngle(c.degrees));
        EXPECT_EQ(draws[0].colour, c.colour);
    }

    // 3030 is drawn 32 px back along its sweep; 3152 as four quarters meeting at its point.
    BattleObject& front = PlaceShot(5, 3030, kPlayerX, kPlayerY, 1, 1);
    front.age = 9;
    front.heading = 0;
    std::vector<DrawCall> draws = DrawsOf(5);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(game_test::BoxOf(draws[0].src), (game_test::Box{48, 112, 96, 160}));
    // Centre moved by -32 (cos, sin)(0 + 0.785), then +-48, each edge truncated toward zero.
    EXPECT_EQ(game_test::BoxOf(draws[0].dst), (game_test::Box{-70, -70, 25, 25}));
    EXPECT_EQ(draws[0].colour, 0xC8FFFFFFu);

    BattleObject& blast = PlaceShot(5, 3152, kPlayerX, kPlayerY, 1, 1);
    blast.age = 3;
    draws = DrawsOf(5);
    ASSERT_EQ(draws.size(), 4u);
    // Clockwise from the top left, matching the turns of 0, 90, 180 and 270 degrees given to the
    // one source cell. Each box reaches a pixel past the centre, so neighbours overlap there.
    const game_test::Box quarters[4] = {
        {-64, -64, 1, 1}, {-1, -64, 64, 1}, {-1, -1, 64, 64}, {-64, -1, 1, 64}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(game_test::BoxOf(draws[k].src), (game_test::Box{64, 48, 128, 112}));
        EXPECT_EQ(game_test::BoxOf(draws[k].dst), quarters[k]);
        EXPECT_EQ(draws[k].angle, DegreeToAngle(90 * k));
    }
    // These two only make other objects, the debris and the blast, and have no picture of their
    // own.
    ExpectNotDrawn({3111, 3151});
}

} // namespace
