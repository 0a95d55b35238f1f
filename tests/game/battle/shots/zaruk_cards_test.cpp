// Zaruk's cards: what each card launches, the bursts and their pieces over frames, the
// self-bursting drifts, and the drawing of every kind.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/battle/damage.h"
#include "game/battle/spawn.h"
#include "shot_fixture.h"

namespace {

using shot_test::ShotTest;
using shot_test::Weapon;

// The tests read these values back: 5 is the speed, 40 the damage, 3 the burst count and 20 the
// life. The entries at indexes 7, 8 and 9 pass to a drift's burst as damage, tower damage and
// radius, so changing a number here means changing the expectations below.
constexpr Weapon kWeapon = {6, 5, 40, 10, 3, 20, 16, 12, 10, 24, 2};

class ZarukTest : public ShotTest {
protected:
    // A test that puts the player into another record has to call Arm again, as the test with 150
    // records does.
    ZarukTest() {
        Hero(0);
        Arm(kWeapon);
    }
};

// The angle of a shot's start point around the player.
double StartAngle(const BattleObject& shot) {
    // The result is in radians from -pi to pi. The player faces along +x in these tests, so the
    // angle can be compared with an offset from the facing directly.
    return std::atan2(shot.y - ShotTest::kPlayerY, shot.x - ShotTest::kPlayerX);
}

TEST_F(ZarukTest, EachCardLaunchesItsShots) {
    struct Case {
        int card;
        int id;
        int effect;
        std::vector<double> offsets; // start angles about the facing, in order
        // A step of -1 means the card leaves the field alone, because the loop below sets it to -1
        // before firing.
        float headingStep;
        bool burstValues;
    };
    // The tolerance on the start angles is tight enough to need 3.14: with the exact pi, pi / 8
    // would differ by 0.0002, twice the 1e-4 allowed.
    const double p = 3.14;
    const std::vector<Case> cases = {
        {0, 0, 46, {0}, 0, false},
        {1, 10, 46, {0}, 0.3925f, false},
        {2, 20, 46, {-2 * p / 16, -p / 16, 0, p / 16, 2 * p / 16}, 0, false},
        {3, 30, 46, {0}, 0, false},
        {4, 40, 46, {0}, 0.628f, false},
        {5, 50, 46, {-p / 8, 0, p / 8}, 0.628f, false},
        {6, 60, 4, {p / 8, -p / 8}, -1, true},
        {7, 70, 4, {0}, -1, true},
        {8, 80, 4, {p / 8, -p / 8}, -1, true},
        {9, 90, 4, {p / 8, -p / 8}, -1, true},
        {10, 100, 4, {p / 8, -p / 8}, -1, true},
        {11, 110, 4, {0}, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        for (int i = 0; i < 100; ++i) {
            // Spawns take the lowest free record, so emptying these puts the next card's shots
            // into records that carry the -1 marks.
            game.objects[i].alive = 0;
            game.objects[i].headingStep = -1; // shows what a card leaves
            game.objects[i].burstCount = -1;
        }
        fixture.sounds.Clear();
        Player().card1 = c.card;
        // The count is far beyond any wait between shots, so each card fires although the one
        // before it has just fired.
        game.framesSinceShot = 1000;
        battle_test::Controls({}, {kInputZ});
        FirePlayerCards();
        const std::vector<BattleObject*> shots = Living(c.id);
        ASSERT_EQ(shots.size(), c.offsets.size());
        // The whole list is compared, so a fan of five shots must still make a single sound.
        EXPECT_EQ(fixture.sounds.Numbers(SoundRequest::kEffect), std::vector<int>{c.effect});
        for (std::size_t k = 0; k < shots.size(); ++k) {
            const BattleObject& shot = *shots[k];
            EXPECT_NEAR(StartAngle(shot), c.offsets[k], 1e-4);
            EXPECT_NEAR(Distance(shot, kPlayerX, kPlayerY), 16, 1e-3);
            // The side-by-side pairs fly parallel, along the facing.
            const double along = c.offsets.size() == 2 ? 0 : c.offsets[k];
            // A fan's shot flies outward along its start angle at speed 5. For card 5's first shot
            // the angle is -0.3925, which gives vx 4.62 and vy -1.91.
            EXPECT_NEAR(shot.vx, 5 * std::cos(along), 1e-5);
            EXPECT_NEAR(shot.vy, 5 * std::sin(along), 1e-5);
            EXPECT_EQ(shot.headingStep, c.headingStep);
            EXPECT_EQ(shot.damage, 40);
            EXPECT_EQ(shot.life, 20);
            // Cards 0 to 5 must not write the burst count, so the mark of -1 survives; the others
            // copy the 3 from the weapon.
            EXPECT_EQ(shot.burstCount, c.burstValues ? 3 : -1);
        }
        if (c.offsets.size() == 2) {
            // About 12 px apart: 2 x 16 sin(3.14 / 8).
            EXPECT_NEAR(shots[0]->y - shots[1]->y, 2 * 16 * std::sin(p / 8), 1e-3);
        }
    }
}

TEST_F(ZarukTest, CardsOneAndFourPickTheirVariants) {
    Player().card1 = 1;
    battle_test::Controls({}, {kInputZ});
    // Card 1 takes its variant from the frame counter: 60 gives phase 0 and 61 gives phase 1.
    game.frameCounter = 60;
    FirePlayerCards();
    game.frameCounter = 61;
    game.framesSinceShot = 1000;
    FirePlayerCards();
    const std::vector<BattleObject*> slow = Living(10);
    ASSERT_EQ(slow.size(), 2u);
    EXPECT_EQ(slow[0]->phase, 0);
    EXPECT_EQ(slow[1]->phase, 1);
    // The small variant is drawn with half-size 12, the large one with 16.
    for (BattleObject* shot : slow) {
        shot->heading = 0;
        shot->x = shot->y = kPlayerX; // on the screen's x = 0: whole edges
    }
    const int first = static_cast<int>(slow[0] - game.objects);
    const int second = static_cast<int>(slow[1] - game.objects);
    const RECT small = DrawsOf(first).at(0).dst;
    const RECT large = DrawsOf(second).at(0).dst;
    EXPECT_EQ(small.right - small.left, 24);
    EXPECT_EQ(large.right - large.left, 32);

    // Card 4 alternates with every shot, from wherever the shared toggle stands.
    Player().card1 = 4;
    game.shotToggle = 1;
    std::vector<int> phases;
    for (int k = 0; k < 3; ++k) {
        game.framesSinceShot = 1000;
        FirePlayerCards();
        // The earlier shots are still alive, so the newest one sits in the highest record of its
        // kind and comes last.
        phases.push_back(Living(40).back()->phase);
    }
    // Each shot takes the toggle as its phase and then flips it. From 1 that gives 1, 0, 1 and
    // leaves 0.
    EXPECT_EQ(phases, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(game.shotToggle, 0);
}

TEST_F(ZarukTest, ABurstThrowsItsPiecesForSixFrames) {
    // A hit-made burst at index 500: pieces go into the lowest free records below it, so
    // each waits a frame before it is aged.
    BattleObject& burst = PlaceShot(500, 61, 1000, 1000, 12, 24);
    burst.hurtsEnemies = burst.hurtsTowers = 1;
    burst.diesOnHit = 0;
    burst.burstCount = 3;
    burst.age = 0;
    // The burst moves 2 px a frame, so each group of three pieces gets its own centre and shows in
    // which frame it was thrown.
    burst.vx = 2;
    // Angle draws then distance draws: 0, 1, 2 steps of 10 px in turn.
    std::vector<int> draws;
    for (int k = 0; k < 18; ++k) draws.insert(draws.end(), {90 * k, k % 3});
    battle_test::ScriptedRand rand(draws);
    // Six frames throw three pieces each, and the seventh ends the burst while it ages the pieces
    // once more.
    for (int frame = 0; frame < 7; ++frame) MoveShots();
    EXPECT_EQ(burst.alive, 0);
    EXPECT_EQ(Effects(29), 18);
    const std::vector<BattleObject*> pieces = Living(62);
    ASSERT_EQ(pieces.size(), 18u);
    std::vector<int> ages;
    for (int k = 0; k < 18; ++k) {
        const BattleObject& piece = *pieces[k];
        ages.push_back(piece.age);
        // Pieces are placed before the burst takes that frame's step: the first three at 1000, the
        // last three at 1000 + 2 x 6 - 2 = 1010.
        const float bx = 1000 + 2 * (k / 3 + 1) - 2; // the burst's place when it threw
        // The angle is wrapped before it is converted, which matters because 3.14 is not exact.
        // Piece 5 draws 450, so 90 degrees, and with distance 20 it lands at about (1002, 1020).
        const double t = (90 * k % 360) * 3.14 / 180;
        const double d = 10 * (k % 3);
        EXPECT_NEAR(piece.x, bx + d * std::cos(t), 1e-3) << k;
        EXPECT_NEAR(piece.y, 1000 + d * std::sin(t), 1e-3) << k;
        EXPECT_EQ(piece.damage, 12);
        EXPECT_EQ(piece.radius, 24);
        EXPECT_EQ(piece.hurtsPlayer, 0);
    }
    // The first three pieces are thrown in frame 1 and aged in frames 2 to 7, so they reach 6; the
    // last three are aged once.
    EXPECT_EQ(ages, (std::vector<int>{6, 6, 6, 5, 5, 5, 4, 4, 4, 3, 3, 3, 2, 2, 2, 1, 1, 1}));

    // Nothing is thrown by a burst of count 0, and nothing divides by it.
    BattleObject& empty = PlaceShot(600, 61, 1000, 1000, 12, 24);
    empty.burstCount = 0;
    empty.age = 0;
    fixture.sounds.Clear();
    MoveShots();
    EXPECT_EQ(Effects(29), 0);
}

TEST_F(ZarukTest, PiecesKeepOutOfTheLastHundredRecords) {
    game.objectCount = 150;
    // The fixture's own player is retired so that the one placed in record 149, inside the
    // shortened table, is the only living one.
    Player().alive = 0;
    BattleObject& player = PlacePlayer(149, kPlayerX, kPlayerY, 1000, 100000);
    player.facing = 2;
    Arm(kWeapon);
    Fill(0, 50); // 50-148 free, but only 0-49 take pieces
    BattleObject& burst = PlaceShot(60, 61, 100, 100, 1, 1);
    burst.burstCount = 2;
    burst.age = 0;
    MoveShots();
    EXPECT_EQ(Living(62).size(), 0u);
    // The sound belongs to a piece that was really made, so a burst that finds no record stays
    // silent.
    EXPECT_EQ(Effects(29), 0);
    // A shot still finds a record there.
    player.card1 = 3;
    battle_test::Controls({}, {kInputZ});
    FirePlayerCards();
    ASSERT_EQ(Living(30).size(), 1u);
    EXPECT_EQ(Living(30)[0], &game.objects[50]);
}

TEST_F(ZarukTest, APieceStrikesOnlyAtAgeTenAndHurtsThePlayerThen) {
    BattleObject& piece = PlaceShot(3, 62, kPlayerX, kPlayerY, 100, 20);
    piece.hurtsEnemies = piece.hurtsTowers = piece.hurtsPlayer = piece.diesOnHit = 0;
    // The first MoveShots raises the age to 9, one frame before the strike.
    piece.age = 8;
    PlaceEnemy(900, 1000, 0, 0); // far away: no wave, no clear
    struct Row {
        int age;
        int hurts;
        float hp;
    };
    for (const Row& row : {Row{9, 0, 1000}, Row{10, 1, 900}, Row{11, 0, 900}}) {
        MoveShots();
        HitPlayer();
        EXPECT_EQ(piece.age, row.age);
        EXPECT_EQ(piece.hurtsEnemies, row.hurts);
        EXPECT_EQ(piece.hurtsTowers, row.hurts);
        EXPECT_EQ(piece.hurtsPlayer, row.hurts);
        EXPECT_EQ(Player().hp, row.hp) << row.age;
        // Protection left from the hit at age 10 would also keep the hp at 900 in the next row.
        // Clearing it proves that the piece itself no longer hurts.
        Player().invulnerable = 0;
    }
    for (int age = 12; age <= 20; ++age) MoveShots();
    EXPECT_EQ(piece.alive, 1);
    MoveShots();
    EXPECT_EQ(piece.age, 21);
    EXPECT_EQ(piece.alive, 0);
}

TEST_F(ZarukTest, ADriftBurstsByItselfAtTheLatestAtAge151) {
    // A card-12 shot with rand() never a multiple of 100.
    BattleObject& shot = PlaceShot(3, 120, 500, 500, 60, 16);
    shot.vx = 1.5f;
    shot.vy = -1;
    shot.headingStep = 0.628f;
    shot.burstCount = 2;
    // These three entries become the burst's damage, tower damage and radius, and they differ from
    // the shot's own 60 and 16 so that a mix-up shows.
    shot.weapon[7] = 20;
    shot.weapon[8] = 15;
    shot.weapon[9] = 32;
    shot.age = 0;
    shot.heading = 0;
    // There are more draws here than the 150 expected, so one draw too many shows up in the count.
    battle_test::ScriptedRand rand(std::vector<int>(200, 1));
    for (int age = 1; age <= 150; ++age) MoveShots();
    EXPECT_EQ(shot.alive, 1);
    EXPECT_EQ(battle_test::ScriptedRand::Drawn(), 150);
    // The heading is not wrapped to a full turn: after 150 steps it is about 94.2.
    EXPECT_NEAR(shot.heading, 150 * 0.628, 1e-2);
    MoveShots();
    EXPECT_EQ(battle_test::ScriptedRand::Drawn(), 150); // past 150 no chance is drawn
    EXPECT_EQ(shot.alive, 0);
    const std::vector<BattleObject*> bursts = Living(121);
    ASSERT_EQ(bursts.size(), 1u);
    const BattleObject& burst = *bursts[0];
    // The burst flies at double the shot's velocity here: 1.5 becomes 3 and -1 becomes -2.
    EXPECT_EQ(burst.vx, 3);
    EXPECT_EQ(burst.vy, -2);
    EXPECT_EQ(burst.damage, 20);
    EXPECT_EQ(burst.towerDamage, 15);
    EXPECT_EQ(burst.radius, 32);
    EXPECT_EQ(burst.burstCount, 2);
    EXPECT_EQ(burst.hurtsEnemies, 1);
    EXPECT_EQ(burst.hurtsPlayer, 0);
    // The dead shot's record still holds its last position, and the burst has not yet taken a step
    // of its own.
    EXPECT_EQ(burst.x, shot.x);

    // A chance of 0 bursts it at once; with a full table the shot is gone all the same.
    BattleObject& other = PlaceShot(4, 130, 500, 500, 60, 16);
    other.age = 3;
    Fill(0, game.objectCount);
    battle_test::ScriptedRand zero({0});
    MoveShots();
    EXPECT_EQ(other.alive, 0);
}

TEST_F(ZarukTest, CardsTwelveToFourteenDrawTheVariantBeforeTheAngle) {
    struct Case {
        int card;
        int id;
        std::size_t count;
        double angleOf90; // the start angle of r = 90
    };
    // Cards 12 and 14 spread over the full circle, so a draw of 90 gives 1.57. Card 13 halves the
    // draw and starts from -1.57, covering only the front half, so 90 gives about -0.785.
    for (const Case& c : {Case{12, 120, 10, 90 * 3.14 / 180}, Case{13, 130, 10, -1.57 + 90 * 3.14 / 360},
                          Case{14, 140, 20, 90 * 3.14 / 180}}) {
        SCOPED_TRACE(c.card);
        for (int i = 0; i < 100; ++i) game.objects[i].alive = 0;
        fixture.sounds.Clear();
        std::vector<int> draws;
        // Variants start at 4 to show that the remainder by 4 is taken: 4 gives phase 0 and 7
        // gives phase 3. Swapping the two draws would turn every 90 into phase 2.
        for (std::size_t k = 0; k < c.count; ++k) draws.insert(draws.end(), {int(k) + 4, 90});
        draws.insert(draws.end(), c.count, 1); // no burst by chance in the first frame
        battle_test::ScriptedRand rand(draws);
        FireOnce(c.card);
        EXPECT_EQ(fixture.sounds.Numbers(SoundRequest::kEffect).front(), 31);
        const std::vector<BattleObject*> shots = Living(c.id);
        ASSERT_EQ(shots.size(), c.count);
        for (std::size_t k = 0; k < shots.size(); ++k) {
            const BattleObject& shot = *shots[k];
            EXPECT_EQ(shot.phase, int(k + 4) % 4);
            EXPECT_NEAR(shot.headingStep, 0.628, 1e-6);
            EXPECT_NEAR(StartAngle(shot), c.angleOf90, 1e-2); // a step of flight later
            EXPECT_EQ(shot.weapon[9], 24);
        }
    }
}

TEST_F(ZarukTest, EveryKindIsDrawnFromItsCell) {
    struct Case {
        int id;
        int age;
        int phase;
        const char* key;
        game_test::Box src;
        int half;
    };
    // For the pieces, kinds 72, 112 and 142, the cell moves 16 px right every five frames: ages 4,
    // 5, 14 and 15 give left edges 0, 16, 32 and 48.
    const std::vector<Case> cases = {
        {0, 1, 0, "tama_01_1", {0, 0, 16, 16}, 16},
        {40, 1, 0, "tama_01_2", {0, 0, 16, 16}, 16},
        {40, 1, 1, "tama_01_2", {16, 0, 32, 16}, 24},
        {50, 1, 0, "tama_01_2", {32, 0, 48, 16}, 16},
        {60, 1, 0, "tama_01_1", {16, 0, 32, 16}, 16},
        {70, 1, 0, "tama_01_1", {16, 16, 32, 32}, 16},
        {80, 1, 0, "tama_01_1", {48, 0, 64, 16}, 16},
        {90, 1, 0, "tama_01_1", {32, 0, 48, 16}, 16},
        {100, 1, 0, "tama_01_1", {0, 16, 16, 32}, 16},
        {110, 1, 0, "tama_01_1", {32, 16, 48, 32}, 16},
        {72, 4, 0, "tama_01_4", {0, 16, 16, 32}, 16},
        {72, 5, 0, "tama_01_4", {16, 16, 32, 32}, 16},
        {112, 14, 0, "tama_01_4", {32, 16, 48, 32}, 16},
        {142, 15, 0, "tama_01_4", {48, 16, 64, 32}, 16},
        {130, 11, 2, "tama_01_3", {48, 32, 64, 48}, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const std::vector<DrawCall> draws = DrawAt(c.id, c.age, c.phase);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_STREQ(draws[0].key, c.key);
        EXPECT_EQ(game_test::BoxOf(draws[0].src), c.src);
        EXPECT_EQ(draws[0].dst.right - draws[0].dst.left, 2 * c.half);
        EXPECT_EQ(draws[0].angle, DegreeToAngle(135)); // pieces too: heading 0
    }
    // Bursts only throw pieces and have no picture of their own.
    ExpectNotDrawn({61, 121, 141});
}

} // namespace
