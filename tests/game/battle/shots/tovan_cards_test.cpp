// Tovan's cards: spreads, the aim in a cone, glancing off towers, the fields and their stun,
// and the objects field 2140 drops.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shot_fixture.h"

namespace {

using shot_test::ShotTest;
using shot_test::Weapon;

// Checks what the cards fired by character 2 put into the shared object table and what the shot
// pass then makes of it. A test fires through FirePlayerCards, finds the new records by id (2000 +
// 10 x card), and either reads the launch state at once or runs MoveShots frame by frame to follow
// turns, field sizes, stuns and drops. Records outlive a single case, so loops free them before
// firing again. Scripted random values have to be in place before the call that draws them.
constexpr Weapon kWeapon = {6, 7, 90, 20, 0, 13, 14, 0, 0, 0, 3};

class TovanTest : public ShotTest {
protected:
    // The default facing 2 points along +x, so the expected headings are plain offsets from 0.
    TovanTest() {
        Hero(2);
        Arm(kWeapon);
    }
    // Only the fire step runs, so shots are read back exactly where they were launched. The 1000
    // frames of rest keep the weapon's interval of 6 from blocking back-to-back calls, and Z is
    // released afterwards so that the next call is a new press.
    void Fire(int card) {
        Player().card1 = card;
        game.framesSinceShot = 1000;
        battle_test::Controls({kInputZ});
        FirePlayerCards();
        battle_test::Controls({});
    }
    // An enemy at `distance` px from the player in the direction of `degrees`.
    BattleObject& EnemyAt(int index, double distance, double degrees) {
        const double t = degrees * 3.14159265 / 180;
        return PlaceEnemy(index, 1000, static_cast<float>(kPlayerX + distance * std::cos(t)),
                          static_cast<float>(kPlayerY + distance * std::sin(t)));
    }
};

TEST_F(TovanTest, TheSpreadsFanOut) {
    struct Case {
        int card;
        // Radians from the facing, in record order: Living returns shots by index, so this also
        // fixes the order in which a card launches them.
        std::vector<double> offsets;
    };
    const double p = 3.14;
    const std::vector<Case> cases = {
        {0, {-p / 8, 0, p / 8}},
        {1, {-p / 12, 0, p / 12}},
        {2, {-2 * p / 12, -p / 12, 0, p / 12, 2 * p / 12}},
        {4, {-2 * p / 8, -p / 8, 0, p / 8, 2 * p / 8}},
        {5, {-3 * p / 10, -2 * p / 10, -p / 10, p / 10, 2 * p / 10, 3 * p / 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        for (int i = 0; i < 100; ++i) game.objects[i].alive = 0;
        Fire(c.card);
        const std::vector<BattleObject*> shots = Living(2000 + 10 * c.card);
        ASSERT_EQ(shots.size(), c.offsets.size());
        for (std::size_t k = 0; k < shots.size(); ++k) {
            EXPECT_NEAR(shots[k]->heading, c.offsets[k], 1e-6);
            EXPECT_EQ(shots[k]->headingStep, 0);
        }
    }
    // Card 3 fires one shot with a random deviation, so the draw is scripted before firing. The
    // expected heading is 14 x 3.14 / 180, about 0.244.
    battle_test::ScriptedRand rand({29}); // 29 - 15 = 14 degrees
    Fire(3);
    EXPECT_NEAR(Living(2030)[0]->heading, 14 * 3.14 / 180, 1e-6);
    // Sounds are not cleared between cards, so this counts one for each of the five spreads and
    // one for card 3: a volley is heard once, however many shots it has.
    EXPECT_EQ(Effects(24), 6);
}

// The cases bracket the limits: 250 px is reached and 310 is not, 20 degrees off the centre is
// inside and 40 is outside.
TEST_F(TovanTest, AnAimedShotTakesTheNearestEnemyInItsCone) {
    struct Case {
        const char* name;
        float facing;
        std::vector<std::pair<double, double>> enemies; // distance, degrees
        double expected;                                // radians
    };
    const std::vector<Case> cases = {
        {"no enemy: along the facing", 2, {}, 0},
        {"250 px in the cone", 2, {{250, 20}}, 20 * 3.14159265 / 180},
        {"310 px is out of reach", 2, {{310, 0}}, 0},
        {"40 degrees off is out of the cone", 2, {{250, 40}}, 0},
        {"the nearer of two", 2, {{200, -10}, {150, 10}}, 10 * 3.14159265 / 180},
        {"a tie goes to the lower record", 2, {{200, -10}, {200, 10}}, -10 * 3.14159265 / 180},
        // Facing 6: the centre 3.14, an enemy at -175 degrees lies 5 degrees across it.
        {"a centre near 180 degrees", 6, {{100, -175}}, -175 * 3.14159265 / 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 100; ++i) game.objects[i].alive = 0;
        Player().facing = c.facing;
        for (std::size_t k = 0; k < c.enemies.size(); ++k) {
            // Enemies take records 50, 51 and so on in listed order, which is what makes the first
            // one win the tie.
            EnemyAt(50 + int(k), c.enemies[k].first, c.enemies[k].second);
        }
        Fire(6);
        ASSERT_EQ(Living(2060).size(), 1u);
        const BattleObject& shot = *Living(2060)[0];
        // Without an enemy the heading follows from the facing in eighths of a turn with pi as
        // 3.14: facing 6 gives (6 - 2) x 3.14 / 4 = 3.14.
        const double expected = c.enemies.empty() ? (c.facing - 2) * 3.14 / 4 : c.expected;
        // Compared without wrapping, so the shot aimed across the half turn must hold about -3.05,
        // not the equivalent 3.23.
        EXPECT_NEAR(shot.heading, expected, 1e-4);
        EXPECT_NEAR(std::atan2(shot.vy, shot.vx), expected, 1e-4);
        EXPECT_NEAR(std::hypot(shot.vx, shot.vy), 7, 1e-4);
        EXPECT_NEAR(Distance(shot, kPlayerX, kPlayerY), 16, 1e-3);
    }
}

TEST_F(TovanTest, TheTwoAndFourWayCardsAimEachConeAtSpeedFive) {
    // At 170 degrees the enemy is far outside the cone around 0 but only about 10 degrees from the
    // rear centre, so just the second shot should turn to it.
    EnemyAt(60, 100, 170);
    Fire(9);
    const std::vector<BattleObject*> shots = Living(2090);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_NEAR(shots[0]->heading, 0, 1e-6);
    EXPECT_NEAR(shots[1]->heading, 170 * 3.14159265 / 180, 1e-4);
    // The weapon's speed is 7, so this shows that the card sets its own speed.
    EXPECT_NEAR(std::hypot(shots[1]->vx, shots[1]->vy), 5, 1e-4);
    EXPECT_EQ(shots[0]->hurtsTowers, 1);

    // With the enemy gone each of the four cones falls back to its centre, and the last heading
    // stays 4.71 instead of wrapping to a negative angle.
    game.objects[60].alive = 0;
    Fire(10);
    const std::vector<BattleObject*> four = Living(2100);
    ASSERT_EQ(four.size(), 4u);
    const double centres[4] = {0, 1.57, 3.14, 4.71};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(four[k]->heading, centres[k], 1e-6);

    Fire(8);
    EXPECT_EQ(Living(2080)[0]->hurtsTowers, 0);
}

TEST_F(TovanTest, AGlancingShotTurnsAtTowersOneAfterAnother) {
    struct Case {
        int rand1;
        // 2.0933 is two thirds of 3.14, a third of a turn. The draw picks the side: 4 turns it
        // negative, 7 positive.
        double turn; // radians added
    };
    for (const Case& c : {Case{4, -2.0933}, Case{7, 2.0933}}) {
        SCOPED_TRACE(c.rand1);
        for (int i = 0; i < 100; ++i) game.objects[i].alive = 0;
        BattleObject& shot = PlaceShot(10, 2080, 1000, 1000, 1, 1);
        // A speed other than 5 shows that the glance resets the speed as well as the direction.
        shot.vx = 4;
        shot.life = 50;
        shot.age = 0;
        Place(20, kObjectTower, 1101, 1024, 1000); // 20 px ahead after the move
        battle_test::ScriptedRand rand({c.rand1});
        MoveShots();
        EXPECT_NEAR(shot.heading, c.turn, 1e-5);
        EXPECT_NEAR(shot.vx, 5 * std::cos(c.turn), 1e-5);
        // Moved 4, then jumped 10 px along the new heading.
        EXPECT_NEAR(shot.x, 1004 + 10 * std::cos(c.turn), 1e-3);
        // For the draw 7 the shot ends near (999.0, 1008.7): 1004 - 4.99 across and 8.67 down.
        EXPECT_NEAR(shot.y, 1000 + 10 * std::sin(c.turn), 1e-3);
    }

    // Two towers in one frame; a tower at record 0 is never tested.
    for (int i = 0; i < 100; ++i) game.objects[i].alive = 0;
    BattleObject& shot = PlaceShot(10, 2090, 1000, 1000, 1, 1);
    shot.vx = 1;
    shot.life = 50;
    // This tower lies exactly where the shot arrives, so if record 0 were tested it would take a
    // third draw.
    Place(0, kObjectTower, 1101, 1001, 1000);
    Place(20, kObjectTower, 1101, 1011, 1000);
    // After glancing off record 20 the shot is near (996.0, 1008.7), still about 9.5 px from this
    // tower, so the second glance happens in the same pass.
    Place(30, kObjectTower, 1101, 1000, 1000);
    battle_test::ScriptedRand rand({1, 3});
    MoveShots();
    EXPECT_EQ(battle_test::ScriptedRand::Drawn(), 2);
    // Both odd draws turn the same way and the turns add up to 4.1866, with no wrapping.
    EXPECT_NEAR(shot.heading, 2 * 2.0933, 1e-5);
}

TEST_F(TovanTest, FieldsGrowHoldShrinkAndEndAtTheirAges) {
    struct Case {
        int card;
        int id;
        // Ages must ascend, because the loop below waits for one entry at a time. They sit at the
        // corners of each curve: 2120 gains 10 a frame up to 40 at age 4, holds to 299, then loses
        // 10 a frame to reach 0 at 303.
        std::vector<std::pair<int, float>> sizes; // age, sizeB
        int endAge;
        int effect;
    };
    const std::vector<Case> cases = {
        {11, 2110, {{199, 199}, {399, 199}, {500, 98}, {599, 0}}, 600, 42},
        {12, 2120, {{4, 40}, {299, 40}, {303, 0}}, 305, 42},
        {13, 2130, {{24, 96}, {25, 100}, {299, 100}, {324, 0}}, 400, 42},
        {14, 2140, {{1, 500}, {279, 500}, {280, 0}}, 300, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        for (int i = 0; i < 1000; ++i) {
            if (i != kPlayerIndex) game.objects[i].alive = 0;
        }
        // The field takes the lowest free record, which is this one. A launch that kept the old
        // size would grow from 77 and miss the first expected value.
        game.objects[0].sizeB = 77; // stale
        fixture.sounds.Clear();
        Fire(c.card);
        ASSERT_EQ(Living(c.id).size(), 1u);
        BattleObject& field = *Living(c.id)[0];
        EXPECT_EQ(Effects(c.effect), 1);
        EXPECT_EQ(field.hurtsEnemies, 0);
        EXPECT_EQ(field.hurtsTowers, 0);
        EXPECT_EQ(field.hurtsPlayer, 0);
        EXPECT_EQ(field.vx, 5);
        std::size_t next = 0;
        int lastAge = 0;
        // The id is checked too, so the loop also stops if the record is reused for something
        // else.
        while (field.alive == 1 && field.id == c.id) {
            MoveShots();
            if (next < c.sizes.size() && field.age == c.sizes[next].first) {
                EXPECT_EQ(field.sizeB, c.sizes[next].second) << field.age;
                ++next;
            }
            // Read after the pass, so it ends as the age at which the field died.
            lastAge = field.age;
            // The field stays put although its vx is 5.
            EXPECT_EQ(field.x, kPlayerX + 16);
        }
        // Proves that each listed age was really reached and compared.
        EXPECT_EQ(next, c.sizes.size());
        EXPECT_EQ(lastAge, c.endAge);
    }
}

TEST_F(TovanTest, AFieldStunsEnemiesWithinItsRadiusAndSixteen) {
    Fire(12); // 2120
    BattleObject& field = *Living(2120)[0];
    // The reach is 40 + 16 = 56 px, so 55 is inside and 57 outside.
    BattleObject& near = PlaceEnemy(100, 1000, field.x + 40 + 15, field.y);
    BattleObject& far = PlaceEnemy(101, 1000, field.x + 40 + 17, field.y);
    // Ten frames are enough for the field to reach its full size of 40, which it has at age 4.
    for (int frame = 0; frame < 10; ++frame) MoveShots();
    EXPECT_EQ(field.sizeB, 40);
    EXPECT_EQ(near.stun, 1);
    EXPECT_EQ(far.stun, 0);
}

TEST_F(TovanTest, TheLastFieldDropsFiveObjectsThatLandAtAge63) {
    Fire(14);
    BattleObject& field = *Living(2140)[0];
    EXPECT_EQ(field.damage, 90);
    EXPECT_EQ(field.radius, 14);
    // Each drop draws twice, and each draw less 100 is an offset: 150 gives +50 in x, 20 gives -80
    // in y.
    battle_test::ScriptedRand rand({150, 20, 150, 20, 150, 20, 150, 20, 150, 20});
    std::vector<int> dropAges;
    std::vector<int> landings;
    for (int frame = 0; frame < 300; ++frame) {
        const std::size_t before = Living(2141).size();
        MoveShots();
        // A rise in the count marks a drop, and the field's own age dates it. The alive check
        // ignores the record once the field is over.
        if (field.alive == 1 && Living(2141).size() > before) dropAges.push_back(field.age);
        for (const BattleObject* drop : Living(2141)) {
            // The flag is up in a single frame per drop: a second frame would add further entries
            // to landings.
            if (drop->hurtsEnemies == 1) {
                landings.push_back(drop->age);
                EXPECT_EQ(drop->hurtsTowers, 1);
                EXPECT_EQ(drop->z, 0);
                EXPECT_EQ(game.shakeCounter, 20);
            }
        }
        // Cleared each frame so that a 20 seen at a landing was set by that landing and not left
        // by an earlier one.
        game.shakeCounter = 0;
    }
    EXPECT_EQ(dropAges, (std::vector<int>{60, 90, 120, 150, 180}));
    EXPECT_EQ(landings, (std::vector<int>{63, 63, 63, 63, 63}));

    // A drop's angle is turned by the index of its record: x first, then y.
    for (int i = 0; i < 1000; ++i) {
        if (i != kPlayerIndex) game.objects[i].alive = 0;
    }
    Fire(14);
    // The field sits in record 0 and records 1 to 6 are blocked, so the drop must land in record 7
    // and its angle becomes 7 x 3.14 / 10 = 2.198.
    Fill(1, 7);
    BattleObject& again = *Living(2140)[0];
    // The next pass brings the field to age 60, its first drop, without running the frames before
    // it.
    again.age = 59;
    battle_test::ScriptedRand once({150, 20});
    MoveShots();
    const std::vector<BattleObject*> drops = Living(2141);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0], &game.objects[7]);
    const double g = 7 * 3.14 / 10;
    EXPECT_NEAR(drops[0]->heading, g, 1e-5);
    // The circle of 64 px is centred on the player's point, not on the field 16 px beside it: 3000
    // - 37.6 + 50 is about 3012.4.
    EXPECT_NEAR(drops[0]->x, kPlayerX + 64 * std::cos(g) + 50, 1e-3);
    EXPECT_NEAR(drops[0]->y, kPlayerY + 64 * std::sin(g) - 80, 1e-3);
    // A negative z is height above the ground; the drop falls from here to the 0 checked at
    // landing.
    EXPECT_EQ(drops[0]->z, -400);
    EXPECT_EQ(drops[0]->damage, 90);
    EXPECT_EQ(drops[0]->hurtsPlayer, 0);
}

TEST_F(TovanTest, ShotsAndTheFallingObjectAreDrawnFromTheirCells) {
    struct Case {
        int id;
        const char* key;
        game_test::Box src;
    };
    for (const Case& c : {Case{2020, "tama_03_1", {0, 0, 16, 16}},
                          Case{2030, "tama_03_2", {0, 0, 16, 16}},
                          Case{2050, "tama_03_1", {0, 16, 16, 32}},
                          Case{2100, "tama_03_1", {16, 0, 32, 16}},
                          Case{2090, "tama_03_1", {32, 0, 48, 16}}}) {
        PlaceShot(5, c.id, kPlayerX, kPlayerY, 1, 1).heading = 0;
        const std::vector<DrawCall> draws = DrawsOf(5);
        ASSERT_EQ(draws.size(), 1u) << c.id;
        EXPECT_STREQ(draws[0].key, c.key);
        EXPECT_EQ(game_test::BoxOf(draws[0].src), c.src);
        EXPECT_EQ(draws[0].angle, DegreeToAngle(135));
    }
    ExpectNotDrawn({2110, 2140});
    BattleObject& drop = PlaceShot(5, 2141, kPlayerX, kPlayerY, 1, 1);
    // The half pixel shows that z is added before rounding: with p.y at 300 the top is 135.5, cut
    // to 135, where cutting z to -100 first would give 136.
    drop.z = -100.5f;
    // A heading other than 0 shows that the falling object is drawn upright whatever its heading.
    drop.heading = 1;
    const std::vector<DrawCall> draws = DrawsOf(5);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_STREQ(draws[0].key, "tama_03_5");
    EXPECT_EQ(game_test::BoxOf(draws[0].src), (game_test::Box{0, 0, 176, 160}));
    EXPECT_EQ(draws[0].angle, DegreeToAngle(0));
    const ScreenPoint p = Project(drop.x, drop.y);
    EXPECT_EQ(draws[0].dst.left, static_cast<int>(p.x - 88.0));
    EXPECT_EQ(draws[0].dst.top, static_cast<int>(p.y - 64 - 100.5));
    // Top and bottom are 128 px apart while the source is 160 high, so the picture is drawn
    // squashed, at its full width of 176 if it is centred.
    EXPECT_EQ(draws[0].dst.bottom, static_cast<int>(p.y + 64 - 100.5));
}

} // namespace
