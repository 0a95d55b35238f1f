// The firing rules every card shares: which card a frame's keys trigger, the interval and
// MP tests, the gate, the full table, the spawn's fields on a reused record, the life test,
// homing, the drawing window, and the dispatch by shot id.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "frame/math_table.h"
#include "game/battle/shots/shot_common.h"
#include "game/battle/spawn.h"
#include "game/battle/view.h"
#include "shot_fixture.h"

namespace {

using shot_test::ShotTest;
using shot_test::Weapon;

// Zaruk's rows: card 3 a held homing shot, card 12 a press card (ten drifting shots).
constexpr Weapon kHeldCard = {5, 6, 120, 25, 0, 18, 18, 0, 0, 0, 2};
// Index 0 is the firing interval and index 10 the MP cost, so this row has interval 30 and costs
// 90 MP a shot. The held row has 5 and 2.
constexpr Weapon kPressCard = {30, 3, 60, 20, 2, 40, 16, 20, 15, 32, 90};

// A pressed control has now set and prev clear, while a held one has both set, and that difference
// is what separates a new press from a repeat. The record is reset first, so nothing carries over
// from the frame before. A control in both lists counts as held, because that loop runs last.
void SetControls(const std::vector<int>& pressed, const std::vector<int>& held) {
    game.input = InputRecord{};
    for (int control : pressed) game.input.pairs[control].now = 1;
    for (int control : held) game.input.pairs[control].now = game.input.pairs[control].prev = 1;
}

// A set, so the several shots of one firing collapse to one id: card 12's ten drifting shots read
// as {120}. The type test keeps the player and other objects out.
std::set<int> LivingIds() {
    std::set<int> ids;
    for (int i = 0; i < game.objectCount; ++i) {
        if (game.objects[i].alive == 1 && game.objects[i].type == kObjectShot) {
            ids.insert(game.objects[i].id);
        }
    }
    return ids;
}

TEST_F(ShotTest, TheKeysOfAFrameTriggerOneCardOrNone) {
    struct Case {
        const char* name;
        int card1;
        int card2;
        std::vector<int> pressed;
        std::vector<int> held;
        std::set<int> fired;
    };
    const std::vector<Case> cases = {
        {"Z held fires card 1", 3, 5, {}, {kInputZ}, {30}},
        {"X held fires card 2", 3, 5, {}, {kInputX}, {50}},
        {"both held fire card 1 only", 3, 5, {}, {kInputZ, kInputX}, {30}},
        {"X pressed while Z is held: card 1 only", 3, 12, {kInputX}, {kInputZ}, {30}},
        {"X pressed fires the press card 2", 3, 12, {kInputX}, {}, {120}},
        {"Z pressed fires the press card 1", 12, 3, {kInputZ}, {}, {120}},
        {"a press card's key held is not repeated", 12, 3, {}, {kInputZ}, {}},
        {"card 15 fires nothing", 15, 3, {kInputZ}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset wipes the counters too, so the lines after it must restore them: battleFrame 100
        // is past the ten-frame gate, and framesSinceShot 1000 is longer than the interval, so
        // only the keys decide what fires.
        game.Reset();
        game.objectCount = 1000;
        game.battleFrame = 100;
        game.framesSinceShot = 1000;
        fixture.sounds.Clear();
        BattleObject& player = Hero(0);
        player.card1 = c.card1;
        player.card2 = c.card2;
        // The row follows the card expected to fire. Where nothing is expected the held row is
        // armed, even for card 12, so that case rests on the card's trigger and not on its row.
        Arm(c.fired.count(120) ? kPressCard : kHeldCard);
        SetControls(c.pressed, c.held);
        FirePlayerCards();
        EXPECT_EQ(LivingIds(), c.fired);
        // One effect is played per firing, not per shot, so the press card's ten shots still count
        // as one.
        EXPECT_EQ(fixture.sounds.Numbers(SoundRequest::kEffect).size(), c.fired.size());
        EXPECT_EQ(player.mp, c.fired.empty() ? 100000 : 100000 - Player().weapon[10]);
    }
}

TEST_F(ShotTest, APressCardHeldForASecondFiresOnce) {
    Hero(0).card1 = 12;
    Arm(kPressCard);
    battle_test::Controls({kInputZ});
    Step();
    // With the press in frame 0 this makes 60 frames, twice the interval of 30. A card that
    // repeated while held would play effect 31 more than once and spend more than 90 MP.
    for (int frame = 1; frame < 60; ++frame) {
        battle_test::Controls({}, {kInputZ});
        Step();
    }
    EXPECT_EQ(Effects(31), 1);
    EXPECT_EQ(Player().mp, 100000 - 90);
}

TEST_F(ShotTest, AHeldCardFiresEveryIntervalLessOneFrames) {
    struct Case {
        const char* name;
        int card;
        int interval;
        std::vector<int> frames; // the frames of 30 that fire
    };
    // The expected frames for a plain step from frame 0, such as 0, 5, 10, 15, 20 and 25 for a
    // step of 5.
    auto every = [](int step) {
        std::vector<int> frames;
        for (int f = 0; f < 30; f += step) frames.push_back(f);
        return frames;
    };
    // The step is the interval less one but at least 1, which is why intervals 1 and 2 give the
    // same result.
    const std::vector<Case> cases = {
        {"interval 1: every frame", 3, 1, every(1)},
        {"interval 2: every frame", 3, 2, every(1)},
        {"interval 6: at once from rest, then every 5", 3, 6, every(5)},
        // frameCounter is 1 in frame 0: at once from rest, then where it is a multiple of 6.
        {"zaruk's card 0 keeps frameCounter's beat", 0, 6, {0, 5, 11, 17, 23, 29}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.Reset();
        game.objectCount = 1000;
        game.battleFrame = 100;
        game.framesSinceShot = 1000;
        game.frameCounter = 1;
        Hero(0).card1 = c.card;
        Weapon weapon = kHeldCard;
        weapon[0] = c.interval;
        Arm(weapon);
        std::vector<int> fired;
        for (int frame = 0; frame < 30; ++frame) {
            battle_test::Controls({}, {kInputZ});
            const float before = Player().mp;
            Step();
            // Each firing costs 2 MP, so a changed MP marks the frame. Counting living shots would
            // be less direct, since earlier ones are still in flight.
            if (Player().mp != before) fired.push_back(frame);
        }
        EXPECT_EQ(fired, c.frames);
    }
}

TEST_F(ShotTest, TheRhythmIsSharedByBothSlotsAndRunsOnThroughAPause) {
    BattleObject& player = Hero(0);
    player.card1 = 3;
    player.card2 = 5;
    Arm(kHeldCard); // interval 5 becomes 6 below
    player.weapon[0] = 6;
    struct Frame {
        std::vector<int> held;
        int fired; // the shot id made, 0 for none
    };
    const std::vector<Frame> frames = {
        {{kInputX}, 50}, {{kInputX}, 0}, {{kInputX}, 0},
        // Card 1 keeps card 2's rhythm: not at once, but 5 frames after the last shot.
        {{kInputZ}, 0}, {{kInputZ}, 0}, {{kInputZ}, 30},
        {{}, 0}, {{}, 0}, {{}, 0}, {{}, 0}, {{}, 0},
        // 6 frames since the shot is not more than the interval; 7 is.
        {{kInputZ}, 0}, {{kInputZ}, 30},
    };
    for (std::size_t f = 0; f < frames.size(); ++f) {
        SetControls({}, frames[f].held);
        // Shots from earlier frames are still in the table, so a firing shows as a rise in the
        // count, not as the mere presence of the id.
        const std::size_t shots30 = Living(30).size();
        const std::size_t shots50 = Living(50).size();
        Step();
        const int fired = Living(30).size() > shots30 ? 30 : Living(50).size() > shots50 ? 50 : 0;
        EXPECT_EQ(fired, frames[f].fired) << "frame " << f;
    }
}

TEST_F(ShotTest, TheMpMustBeAboveTheCost) {
    struct Case {
        float mp;
        bool fires;
        float left;
    };
    // The test is strict: 2 MP does not pay a cost of 2, while 2.5 does and leaves 0.5. MP
    // therefore stays above zero after a firing.
    for (const Case& c : {Case{2, false, 2}, Case{3, true, 1}, Case{2.5f, true, 0.5f}}) {
        SCOPED_TRACE(c.mp);
        game.framesSinceShot = 1000;
        for (int i = 0; i < game.objectCount; ++i) RemoveObject(game.objects[i]);
        BattleObject& player = Hero(0);
        player.card1 = 3;
        Arm(kHeldCard); // cost 2
        player.mp = c.mp;
        battle_test::Controls({}, {kInputZ});
        FirePlayerCards();
        EXPECT_EQ(Living(30).size(), c.fires ? 1u : 0u);
        EXPECT_EQ(player.mp, c.left);
        // Only a shot that was really fired restarts the rhythm; a refusal for lack of MP leaves
        // the count at 1000. FirePlayerCards is called without Step so that the count is read just
        // as the fire step left it.
        EXPECT_EQ(game.framesSinceShot, c.fires ? 0 : 1000);
    }
}

TEST_F(ShotTest, AWeaponRowOfIntervalZeroAndNegativeCostFiresEveryFrameForNothing) {
    Hero(0).card1 = 3;
    Weapon weapon = kHeldCard;
    weapon[0] = 0; // would divide by zero
    // Subtracted as it stands, this cost would raise the MP by 50 a shot, to 100250 after five.
    weapon[10] = -50;
    Arm(weapon);
    for (int frame = 0; frame < 5; ++frame) {
        battle_test::Controls({}, {kInputZ});
        Step();
    }
    EXPECT_EQ(Effects(46), 5);
    EXPECT_EQ(Player().mp, 100000); // no MP is made out of a negative cost
}

TEST_F(ShotTest, NothingFiresInTheFirstTenFramesOrAfterTheGameOverWhileShotsFlyOn) {
    Hero(0).card1 = 3;
    Arm(kHeldCard);
    battle_test::Controls({}, {kInputZ});
    game.battleFrame = 9;
    FirePlayerCards();
    EXPECT_TRUE(LivingIds().empty());
    game.battleFrame = 10;
    FirePlayerCards();
    ASSERT_EQ(Living(30).size(), 1u);

    game.gameOver = 1;
    // Makes the interval test pass again, so that only the game over can be what stops a second
    // shot.
    game.framesSinceShot = 1000;
    const float x = Living(30)[0]->x;
    Step();
    EXPECT_EQ(Living(30).size(), 1u);
    EXPECT_EQ(Living(30)[0]->x, x + 6);
    EXPECT_EQ(Effects(46), 1);
}

TEST_F(ShotTest, AFullTableCostsNothingAndOneFreeRecordTakesOneShotOfAFan) {
    BattleObject& player = Hero(0);
    player.card1 = 2; // a fan of five
    Arm(kHeldCard);
    Fill(0, game.objectCount);
    battle_test::Controls({}, {kInputZ});
    FirePlayerCards();
    EXPECT_EQ(player.mp, 100000);
    EXPECT_EQ(Effects(46), 0);
    // A firing that found no free record does not restart the rhythm, so the card can fire as soon
    // as a record is free.
    EXPECT_EQ(game.framesSinceShot, 1000);

    // With a single free record the first shot of the five takes it and the others are dropped,
    // yet the firing still costs the full price and plays its effect.
    RemoveObject(game.objects[400]);
    FirePlayerCards();
    EXPECT_EQ(Living(20).size(), 1u);
    EXPECT_EQ(game.objects[400].id, 20);
    EXPECT_EQ(player.mp, 100000 - 2); // charged once
    EXPECT_EQ(Effects(46), 1);
}

TEST_F(ShotTest, ASpawnWritesItsFieldsOverAFreedEnemyBulletAndLeavesTheRest) {
    BattleObject& stale = game.objects[0];
    stale.id = 41002;
    stale.type = kObjectShot;
    stale.hurtsPlayer = 1;
    stale.diesOnHit = 0;
    stale.life = 30;
    stale.age = 77;
    stale.burstCount = 9;
    stale.sizeB = 12;
    stale.weapon[7] = -1;
    Hero(0).card1 = 3;
    Arm(kHeldCard);
    battle_test::Controls({}, {kInputZ});
    FirePlayerCards();
    ASSERT_EQ(stale.alive, 1);
    EXPECT_EQ(stale.id, 30);
    // The hit flags must be written at every spawn: left over from the enemy bullet, hurtsPlayer
    // would let the player's own shot hurt him.
    EXPECT_EQ(stale.hurtsPlayer, 0);
    EXPECT_EQ(stale.hurtsEnemies, 1);
    EXPECT_EQ(stale.hurtsTowers, 1);
    EXPECT_EQ(stale.diesOnHit, 1);
    EXPECT_EQ(stale.age, 0);
    EXPECT_EQ(stale.life, 18);
    EXPECT_EQ(stale.damage, 120);
    EXPECT_EQ(stale.towerDamage, 25);
    EXPECT_EQ(stale.radius, 18);
    EXPECT_EQ(stale.x, kPlayerX + 16);
    EXPECT_EQ(stale.vx, 6);
    EXPECT_EQ(stale.headingStep, 0);
    // A card without a second phase leaves the burst values as they were.
    EXPECT_EQ(stale.burstCount, 9);
    // Values of an earlier owner survive here, so a card that uses such fields has to write them
    // itself when it spawns.
    EXPECT_EQ(stale.weapon[7], -1);
    EXPECT_EQ(stale.sizeB, 12);
}

TEST_F(ShotTest, TheLifeTestFreesAShotWhenFourTimesItsLifeIsBelowItsAge) {
    Hero(0);
    BattleObject& shot = PlaceShot(3, 60, 100, 100, 10, 10); // flies straight, then the test
    shot.life = 2;
    // The age is raised before the test. The first pass makes it 8, and 4 * 2 is not below 8, so
    // the shot lives; the second makes it 9 and frees it.
    shot.age = 7;
    MoveShots();
    EXPECT_EQ(shot.alive, 1);
    EXPECT_EQ(shot.age, 8);
    MoveShots();
    EXPECT_EQ(shot.alive, 0);
}

TEST_F(ShotTest, AHomingShotTurnsToTheNearestEnemyWithinAThousandPixels) {
    Hero(0);
    BattleObject& shot = PlaceShot(1, 0, 1000, 1000, 10, 10);
    // Long enough that the life test cannot free the shot during the two moves.
    shot.life = 100;
    shot.vx = 4;
    // Without an enemy in reach it flies straight on, whatever record 0 is.
    Place(0, kObjectTower, 1101, 1000, 0);
    PlaceEnemy(8, 1000, 2000, 1000); // exactly 1000 px: out of reach
    // -1 means no target and must not be used as an index. The tower in record 0 lies straight up
    // from the shot, so steering by a wrong record would show in vy.
    EXPECT_EQ(HomingTarget(shot), -1);
    DispatchShot(1);
    // The factor 0.97 belongs to the steering; without a target the speed stays at 4.
    EXPECT_EQ(shot.vx, 4);
    EXPECT_EQ(shot.vy, 0);
    EXPECT_EQ(shot.x, 1004);
    EXPECT_EQ(shot.heading, 0);

    // Two enemies 100 px away: the lower record wins the tie.
    PlaceEnemy(7, 1000, 1004, 900);
    PlaceEnemy(5, 1000, 1004, 1100);
    EXPECT_EQ(HomingTarget(shot), 5);
    DispatchShot(1);
    // The target is straight along +y, so the angle is 90 degrees. The shot gains 0.2 that way and
    // is then slowed by 0.97: vx goes from 4 to 3.88 and vy from 0 to 0.194.
    const double t = std::atan2(100.0, 0.0);
    EXPECT_FLOAT_EQ(shot.vx, static_cast<float>((4 + 0.2 * std::cos(t)) * 0.97));
    EXPECT_FLOAT_EQ(shot.vy, static_cast<float>(0.2 * 0.97));
    EXPECT_FLOAT_EQ(shot.heading, std::atan2(shot.vy, shot.vx));
}

TEST_F(ShotTest, AShotIsDrawnOnlyStrictlyInsideItsWindowWithEdgesTruncatedTowardZero) {
    Hero(0);
    game.cameraX = -12.5f;
    BattleObject& shot = PlaceShot(1, 0, kPlayerX, kPlayerY, 10, 10);
    shot.heading = 0;
    const ScreenPoint p = Project(shot.x, shot.y);
    ASSERT_EQ(p.x, 0);
    // Puts the shot's centre at 12.5 on both screen axes. Edges 16 px away fall at -3.5 and 28.5,
    // which truncate to -3 and 28.
    game.cameraY = p.y - 12.5f;
    const std::vector<DrawCall> draws = DrawsOf(1);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_STREQ(draws[0].key, "tama_01_1");
    // -3.5 becomes -3, not -4.
    EXPECT_EQ(game_test::BoxOf(draws[0].dst), (game_test::Box{-3, -3, 28, 28}));
    EXPECT_EQ(game_test::BoxOf(draws[0].src), (game_test::Box{0, 0, 16, 16}));
    EXPECT_EQ(draws[0].angle, DegreeToAngle(135));
    EXPECT_EQ(draws[0].z, 0);
    EXPECT_EQ(draws[0].colour, kWhite);
    EXPECT_EQ(draws[0].blend, kBlendNormal);

    struct Case {
        float dx;
        float dy;
        bool drawn;
    };
    // Offsets are world pixels from the player. The window reaches 600 px sideways and 500 px up
    // and down, with the limits themselves outside.
    for (const Case& c : {Case{600, 0, false}, Case{599.5f, 0, true}, Case{-600, 0, false},
                          Case{0, 500, false}, Case{0, -499.5f, true}}) {
        shot.x = kPlayerX + c.dx;
        shot.y = kPlayerY + c.dy;
        EXPECT_EQ(DrawsOf(1).size(), c.drawn ? 1u : 0u) << c.dx << ", " << c.dy;
    }
}

TEST_F(ShotTest, ShotsMoveByTheirIdWhicheverCharacterIsInPlay) {
    // Ids are built as character * 1000 + card * 10 + phase, so 71 is one of character 0's and
    // would be missed by a dispatch on the character in play.
    Hero(2); // tovan
    BattleObject& burst = PlaceShot(10, 71, 500, 500, 30, 16); // a tower's debris burst
    burst.burstCount = 2;
    burst.vx = 3;
    DispatchShot(10);
    // burstCount sets how many pieces are made, and effect 29 sounds once for each; the burst
    // itself still moves on in the same call.
    EXPECT_EQ(Living(72).size(), 2u);
    EXPECT_EQ(Effects(29), 2);
    EXPECT_EQ(burst.x, 503);

    // By the numbering this would be card 16 of character 3, but cards end at 15. Such a shot
    // still flies straight and is still freed by its age: 4 * 0 is below 1, so it goes after
    // moving to 502.
    BattleObject& stray = PlaceShot(11, 3161, 500, 500, 0, 0); // an id of no card
    stray.vx = 2;
    stray.life = 0;
    stray.age = 1;
    DispatchShot(11);
    EXPECT_EQ(stray.x, 502);
    EXPECT_EQ(stray.alive, 0); // the life test
}

} // namespace
