// Quenby's cards: what each card launches (the fans' gaps), the slashes beside a moving
// player, the shared toggle that picks their side, their end by age, and the drawing of every
// kind with its mirrored cells.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../draw_calls.h"
#include "game/battle/spawn.h"
#include "shot_fixture.h"

namespace {

using shot_test::ShotTest;
using shot_test::kPi;
using shot_test::Weapon;

// Bound by reference to the shared card weapon, so the literals expected below (damage 40, tower
// damage 10, radius 16, life 20, speed 5) must follow any change made there.
constexpr const Weapon& kWeapon = shot_test::kCardWeapon;

// Sets up character 7 facing straight up the y axis, at an angle of -1.57, and gives the tests a
// way to empty the records between cards. Shots are found by id, 7000 + 10 x card.
class QuenbyTest : public ShotTest {
protected:
    QuenbyTest() {
        Hero(7, 0); // facing 0: the launch angle is -1.57
        Arm(kWeapon);
    }
    // Frees the first 100 records and marks some of their fields with -1. New shots reuse these
    // records, so a -1 read back after firing means the card did not write that field, while a 0
    // means it did.
    void ClearShots() {
        for (int i = 0; i < 100; ++i) {
            BattleObject& record = game.objects[i];
            record.alive = 0;
            record.life = record.weapon[7] = record.phase = -1; // shows what a card leaves
            record.headingStep = -1;
        }
    }
};

TEST_F(QuenbyTest, EachCardLaunchesItsFan) {
    struct Case {
        int card;
        int effect;
        bool press;
        std::vector<int> ks; // offsets k x 3.14 / divisor, in order
        int divisor;
        float headingStep;
        int diesOnHit;
        bool life;
    };
    // Card 5's ring: 32 steps of 3.14 / 16 make a full turn, and dropping the multiples of 8
    // leaves gaps ahead, behind and at both sides. That makes 28 shots.
    std::vector<int> circle;
    for (int k = 0; k < 32; ++k) {
        if (k % 8 != 0) circle.push_back(k);
    }
    // A k of 0 missing from a row is a gap straight ahead: card 0's nearest shots lie 3.14 / 8,
    // about 0.39, to either side. Cards 6 and 7 are left out because their slashes also depend on
    // the player's velocity, and are tested separately below.
    const std::vector<Case> cases = {
        {0, 14, false, {-2, -1, 1, 2}, 8, 0, 1, true},
        {1, 14, false, {-4, -3, -2, -1, 1, 2, 3, 4}, 12, 0, 1, true},
        {2, 14, false, {-2, -1, 0, 1, 2}, 8, 0, 1, true},
        {3, 14, false, {-6, -5, -4, -3, -2, -1, 1, 2, 3, 4, 5, 6}, 24, 0, 1, true},
        {4, 14, false, {-7, -6, -5, -4, -3, -2, -1, 1, 2, 3, 4, 5, 6, 7}, 16, 0, 1, true},
        {5, 14, false, circle, 16, 0, 1, true},
        {8, 9, false, {-4, -3, -2, -1, 0, 1, 2, 3, 4}, 32, 0.628f, 1, false},
        {9, 9, false, {-4, -3, -2, -1, 0, 1, 2, 3, 4}, 6, 0.628f, 1, false},
        {10, 12, false, {0}, 1, 0.628f, 1, false},
        {11, 9, true, {0}, 1, 0.628f, 0, false},
    };
    const double a = -1.57;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        ClearShots();
        fixture.sounds.Clear();
        Player().card1 = c.card;
        game.framesSinceShot = 1000;
        battle_test::Controls({}, {kInputZ}); // held since before: interval cards only
        FirePlayerCards();
        EXPECT_EQ(Living(7000 + 10 * c.card).empty(), c.press);
        // The interval cards have just fired under the held key; their shots must go, and the
        // frame count must be raised again, before the counted volley.
        ClearShots();
        game.framesSinceShot = 1000;
        battle_test::Controls({kInputZ});
        FirePlayerCards();
        const std::vector<BattleObject*> shots = Living(7000 + 10 * c.card);
        ASSERT_EQ(shots.size(), c.ks.size());
        // The last effect is taken because an interval card has sounded twice by now, once in each
        // pass.
        EXPECT_EQ(fixture.sounds.Numbers(SoundRequest::kEffect).back(), c.effect);
        // Card 11 flies at its own speed of 2, not the weapon's 5.
        const double speed = c.card == 11 ? 2 : 5;
        for (std::size_t k = 0; k < shots.size(); ++k) {
            SCOPED_TRACE(k);
            const BattleObject& shot = *shots[k];
            const double angle = a + c.ks[k] * kPi / c.divisor;
            ExpectLaunchedAt(shot, angle, speed);
            // For cards 0 to 5 the expected 0 differs from the -1 mark, so they have to write the
            // step themselves.
            EXPECT_EQ(shot.headingStep, c.headingStep);
            EXPECT_EQ(shot.diesOnHit, c.diesOnHit);
            EXPECT_EQ(shot.hurtsPlayer, 0);
            EXPECT_EQ(shot.damage, 40);
            EXPECT_EQ(shot.towerDamage, 10);
            EXPECT_EQ(shot.radius, 16);
            // Cards 8 to 11 leave the mark in place: they do not take the weapon's life, and end
            // at a fixed age instead.
            EXPECT_EQ(shot.life, c.life ? 20 : -1);
            EXPECT_EQ(shot.weapon[7], -1);
        }
    }
    // Cards 12-15 fire nothing and cost nothing.
    for (int card = 12; card <= 15; ++card) {
        fixture.sounds.Clear();
        // Set anew for each card so that any cost would show as a value below 50.
        Player().mp = 50;
        Player().card1 = card;
        battle_test::Controls({kInputZ});
        FirePlayerCards();
        EXPECT_TRUE(fixture.sounds.Numbers(SoundRequest::kEffect).empty()) << card;
        EXPECT_EQ(Player().mp, 50) << card;
    }
}

TEST_F(QuenbyTest, SlashesStartBesideAMovingPlayerAndDriftBackFromIt) {
    Player().vx = 3;
    Player().vy = -1;
    struct Case {
        int card;
        int toggle;
        double at;       // start angle about the facing
        double distance; // from the player
        double back;     // direction of the 2 px drift about the facing
        int phase;       // -1: not set
    };
    // The sign of the half turn matters although both point backwards: 3.14 falls short of a true
    // half turn, so -1.57 - 3.14 gives a drift of about -0.005 px along x and -1.57 + 3.14 about
    // +0.002. The exact float comparison below tells them apart.
    const std::vector<Case> cases = {
        {6, 0, 0.785, 32, -kPi, -1},
        {7, 1, kPi / 3, 24, -kPi, 1},
        {7, 0, -kPi / 3, 24, kPi, 0},
    };
    const double a = -1.57;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "card " << c.card << " toggle " << c.toggle);
        ClearShots();
        game.shotToggle = c.toggle;
        Player().card1 = c.card;
        battle_test::Controls({kInputZ});
        FirePlayerCards();
        const std::vector<BattleObject*> slashes = Living(7000 + 10 * c.card);
        ASSERT_EQ(slashes.size(), 1u);
        const BattleObject& slash = *slashes[0];
        EXPECT_NEAR(slash.x, kPlayerX + c.distance * std::cos(a + c.at), 1e-3);
        EXPECT_NEAR(slash.y, kPlayerY + c.distance * std::sin(a + c.at), 1e-3);
        // The player's velocity is added to the drift. With 3 and -1 the slash moves about 3 px
        // along x and 2 - 1 = 1 px along y each frame.
        EXPECT_FLOAT_EQ(slash.vx, static_cast<float>(2 * std::cos(a + c.back) + 3));
        EXPECT_FLOAT_EQ(slash.vy, static_cast<float>(2 * std::sin(a + c.back) - 1));
        // The slash keeps facing the way the player does, although its drift points backwards.
        EXPECT_FLOAT_EQ(slash.heading, static_cast<float>(a));
        EXPECT_EQ(slash.diesOnHit, 0);
        EXPECT_EQ(slash.phase, c.phase);
    }
    // Fired while running ahead, the slash keeps pace with the player less 2 px a frame
    // along the facing, for its 15 frames.
    ClearShots();
    // Only the shots are moved in this part, so the distance is the slash's own: -4 + 2 = -2 px a
    // frame, 30 px in 15 frames, where the player would cover 60.
    Player().vx = 0;
    Player().vy = -4; // running along the facing (-y)
    Player().card1 = 6;
    battle_test::Controls({kInputZ});
    FirePlayerCards();
    BattleObject& slash = *Living(7060).at(0);
    const float y0 = slash.y;
    for (int frame = 1; frame <= 15; ++frame) MoveShots();
    EXPECT_EQ(slash.alive, 1);
    EXPECT_NEAR(slash.y - y0, 15 * (-4 + 2), 1e-2);
    MoveShots();
    EXPECT_EQ(slash.alive, 0);
}

// A firing takes the toggle's present value as its phase and then flips it. Four firings from 0
// give 0, 1, 0, 1 and leave it at 0; if card 11 kept a toggle of its own, the phases would be 0,
// 0, 1, 0.
TEST_F(QuenbyTest, TheToggleIsSharedByCardsSevenAndElevenAndOtherCharacters) {
    game.shotToggle = 0;
    std::vector<int> phases;
    for (int card : {7, 11, 7, 7}) {
        Player().card1 = card;
        // The first free record is where the next shot will land, so the shot can be read by index
        // whichever card made it.
        const int made = FindFreeRecord(game.objectCount);
        battle_test::Controls({kInputZ});
        FirePlayerCards();
        ASSERT_EQ(game.objects[made].id, 7000 + 10 * card);
        phases.push_back(game.objects[made].phase);
        // Held on, a press card does not fire again.
        battle_test::Controls({}, {kInputZ});
        FirePlayerCards();
        // The new shot still holds its record, so the next free one is exactly one further; a
        // second shot would move it to made + 2.
        EXPECT_EQ(FindFreeRecord(game.objectCount), made + 1);
    }
    EXPECT_EQ(phases, (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(game.shotToggle, 0);
    // Zaruk's card 4 flips the same word: quenby's next slash takes the other side.
    Hero(0);
    // Armed again after each change of hero, so that both characters fire with the same numbers.
    Arm(kWeapon);
    Player().card1 = 4;
    battle_test::Controls({}, {kInputZ});
    FirePlayerCards();
    EXPECT_EQ(game.shotToggle, 1);
    Hero(7, 0);
    Arm(kWeapon);
    Player().card1 = 7;
    battle_test::Controls({kInputZ});
    FirePlayerCards();
    // Card 4 left the toggle at 1, so this slash gets phase 1, and its own flip brings the toggle
    // back to 0.
    EXPECT_EQ(Living(7070).back()->phase, 1);
    EXPECT_EQ(game.shotToggle, 0);
}

TEST_F(QuenbyTest, ShotsEndByTheirLifeOrByTheirAge) {
    struct Case {
        int id;
        int lastAge; // alive at this age, gone at the next
        bool facesFlight;
    };
    // Kinds 7000 and 7050 end by life: with a life of 2 they pass age 8 and go at 9. The others
    // have the same life of 2 yet reach 15 or 30, which shows that their end is a fixed age.
    const std::vector<Case> cases = {
        {7000, 8, true},   {7050, 8, true},    {7060, 15, false}, {7070, 15, false},
        {7080, 15, false}, {7090, 15, false},  {7110, 15, false}, {7100, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        BattleObject& shot = PlaceShot(5, c.id, 0, 0, 1, 1);
        shot.life = 2; // read only by cards 0-5: 2 x 4 < 9
        shot.age = 0;
        shot.vx = 1;
        shot.vy = 1;
        shot.heading = 3;
        for (int age = 1; age <= c.lastAge; ++age) MoveShots();
        EXPECT_EQ(shot.alive, 1);
        EXPECT_EQ(shot.x, c.lastAge);
        // A velocity of (1, 1) points at 0.785398, so a shot that faces its flight loses the 3 it
        // was given; the others must keep it.
        EXPECT_FLOAT_EQ(shot.heading, c.facesFlight ? 0.785398f : 3);
        MoveShots();
        EXPECT_EQ(shot.alive, 0);
    }
}

TEST_F(QuenbyTest, EveryKindIsDrawnFromItsCellAndPhaseOneMirrored) {
    struct Case {
        int id;
        int age;
        int phase;
        const char* key;
        game_test::Box src;
        int half;
    };
    // The ages sit at cell changes. Kind 7060 fits 5 frames a cell (4 is still the first, 5 the
    // second), 7090 fits 2 (7 gives cell 3), and 7100 fits 3 with four cells in a loop, so 11
    // shows the last and 12 the first again. A mirrored cell has its left and right edges swapped
    // in the source box, as in 64 to 32.
    const std::vector<Case> cases = {
        {7000, 1, 0, "tama_08_1", {0, 0, 16, 16}, 16},
        {7020, 1, 0, "tama_08_1", {0, 0, 16, 16}, 16},
        {7080, 1, 0, "tama_08_1", {16, 0, 32, 16}, 16},
        {7010, 1, 0, "tama_08_2", {0, 0, 16, 16}, 16},
        {7040, 1, 0, "tama_08_2", {0, 0, 16, 16}, 16},
        {7030, 1, 0, "tama_08_2", {16, 0, 32, 16}, 16},
        {7050, 1, 0, "tama_08_2", {16, 0, 32, 16}, 16},
        {7060, 4, 0, "tama_08_3", {0, 16, 16, 32}, 16},
        {7060, 5, 0, "tama_08_3", {16, 16, 32, 32}, 16},
        {7070, 3, 0, "tama_08_3", {0, 32, 32, 64}, 32},
        {7070, 4, 1, "tama_08_3", {64, 32, 32, 64}, 32},
        {7070, 15, 0, "tama_08_3", {96, 32, 128, 64}, 32},
        {7090, 7, 0, "tama_08_3", {48, 0, 64, 16}, 16},
        {7090, 16, 0, "tama_08_3", {128, 0, 144, 16}, 16},
        {7100, 11, 0, "tama_08_3", {96, 64, 128, 96}, 32},
        {7100, 12, 0, "tama_08_3", {0, 64, 32, 96}, 32},
        {7110, 8, 0, "tama_08_3", {64, 96, 96, 128}, 32},
        {7110, 12, 1, "tama_08_3", {128, 96, 96, 128}, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " at age " << c.age);
        const std::vector<DrawCall> draws = DrawAt(c.id, c.age, c.phase);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_STREQ(draws[0].key, c.key);
        EXPECT_EQ(game_test::BoxOf(draws[0].src), c.src);
        // The size on screen is twice the cell's, 32 px for a 16 px cell, and stays positive for a
        // mirrored one, since only the source box is reversed.
        EXPECT_EQ(draws[0].dst.right - draws[0].dst.left, 2 * c.half);
        EXPECT_EQ(draws[0].dst.bottom - draws[0].dst.top, 2 * c.half);
        EXPECT_EQ(draws[0].angle, DegreeToAngle(135));
        EXPECT_EQ(draws[0].colour, 0xFFFFFFFFu);
        EXPECT_EQ(draws[0].blend, 1);
    }
}

} // namespace
