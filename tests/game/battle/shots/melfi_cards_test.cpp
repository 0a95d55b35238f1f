// Melfi's cards: the bursting shots, emitters streaming from their own point, the turning
// cross, the beams that hold the player, and their drawing.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shot_fixture.h"

namespace {

using shot_test::ShotTest;
using shot_test::Weapon;

// The tests repeat these numbers as plain literals: 60 (entry 2) comes back as a stream's damage,
// 14 (entry 5) as its life and 16 (entry 6) as its speed. Changing an entry means changing the
// expectations that repeat it.
constexpr Weapon kWeapon = {3, 7, 60, 15, 2, 14, 16, 8, 8, 26, 2};

// Sets up character 1 with the weapon before a test body runs, so a test picks a card, fires and
// finds the shots by id. Cards 3 and 4 use 1000 + 10 x card; cards 5, 7 and 10 lie one step
// further (1060, 1080, 1110), and the beams of cards 11 to 13 start at 1200, 1300 and 1400.
class MelfiTest : public ShotTest {
protected:
    MelfiTest() {
        Hero(1);
        Arm(kWeapon);
    }
};

TEST_F(MelfiTest, CardsZeroToFourCarryTheBurstValuesAndCardThreeDrawsItsVariantFirst) {
    // The order of the draws matters: taken the other way round, the angle would be 6 - 15 = -9
    // degrees and the heading check would fail.
    battle_test::ScriptedRand rand({6, 20}); // variant 2, then 20 - 15 = 5 degrees
    Hold(3);
    FirePlayerCards();
    ASSERT_EQ(Living(1030).size(), 1u);
    const BattleObject& shot = *Living(1030)[0];
    EXPECT_EQ(shot.phase, 2);
    EXPECT_NEAR(shot.heading, 5 * 3.14 / 180, 1e-6);
    EXPECT_EQ(shot.burstCount, 2);
    EXPECT_EQ(shot.weapon[9], 26);
    EXPECT_EQ(Effects(17), 1);

    // No number is scripted for card 4. Its variant is expected from the frame counter instead,
    // and 7 giving phase 3 fits a remainder by four.
    game.frameCounter = 7;
    game.framesSinceShot = 1000;
    Hold(4);
    FirePlayerCards();
    EXPECT_EQ(Living(1040)[0]->phase, 3);
}

TEST_F(MelfiTest, AnEmitterStreamsFiveShotsFromItsOwnPoint) {
    Hold(5);
    Step();
    // Released so that the steps below add no second emitter, whose streams would be counted with
    // the first one's.
    battle_test::Controls({});
    ASSERT_EQ(Living(1060).size(), 1u);
    BattleObject& emitter = *Living(1060)[0];
    EXPECT_EQ(emitter.hurtsEnemies, 0);
    EXPECT_EQ(emitter.hurtsTowers, 0);
    EXPECT_NEAR(emitter.x, kPlayerX + 32, 1e-3);
    // The emitter carries a velocity without moving by it: its x is unchanged at the end, while
    // its streams fly at this same 16.
    EXPECT_EQ(emitter.vx, 16);
    Player().x -= 200; // the player walks off; the streams keep the emitter's point
    std::vector<int> streamedAt;
    for (int frame = 0; frame < 12; ++frame) {
        const std::size_t before = Living(1061).size();
        // Noted before the step, because it is the age at which the emitter acts during that step.
        const int age = emitter.age + 1;
        Step();
        // A rise in the count marks a birth. This holds because no stream ends within the loop:
        // five are still living after it, so a death cannot hide a new shot.
        if (Living(1061).size() > before) streamedAt.push_back(age);
    }
    EXPECT_EQ(streamedAt, (std::vector<int>{2, 4, 6, 8, 10}));
    EXPECT_EQ(emitter.alive, 0);
    EXPECT_EQ(emitter.x, kPlayerX + 32);
    const std::vector<BattleObject*> streams = Living(1061);
    ASSERT_EQ(streams.size(), 5u);
    for (const BattleObject* shot : streams) {
        EXPECT_EQ(shot->diesOnHit, 0);
        EXPECT_EQ(shot->hurtsEnemies, 1);
        EXPECT_EQ(shot->damage, 60);
        EXPECT_EQ(shot->life, 14);
        EXPECT_EQ(shot->vx, 16);
        // On the line from the emitter's point along +x.
        EXPECT_NEAR(shot->y, kPlayerY, 1e-3);
    }
}

TEST_F(MelfiTest, CardsSevenAndTenSpreadTheirEmittersAndCardEightTurnsWithTheFrameCounter) {
    Hold(7);
    FirePlayerCards();
    const std::vector<BattleObject*> fanned = Living(1080);
    ASSERT_EQ(fanned.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        // The angle turns both the start point and the flight. For k = 0 it is -0.314, giving vy
        // of about -4.94 and a start about 9.88 px off the player's y.
        const double angle = (k - 1) * 3.14 / 10;
        EXPECT_NEAR(fanned[k]->vy, 16 * std::sin(angle), 1e-4);
        EXPECT_NEAR(fanned[k]->y, kPlayerY + 32 * std::sin(angle), 1e-3);
    }
    game.framesSinceShot = 1000;
    Hold(10);
    FirePlayerCards();
    const std::vector<BattleObject*> parallel = Living(1110);
    ASSERT_EQ(parallel.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        // Here the angle of 0.785 moves only the start point, about 22.6 px to either side; the
        // three then fly parallel.
        EXPECT_NEAR(parallel[k]->y, kPlayerY + 32 * std::sin((k - 1) * 3.14 / 4), 1e-3);
        EXPECT_EQ(parallel[k]->vy, 0);
        EXPECT_EQ(parallel[k]->heading, 0);
    }

    // The cross: the same frameCounter gives the same cross whatever the facing.
    for (const float facing : {2.0f, 5.0f}) {
        // Without this the second pass would find the first pass's cross as well, eight shots
        // instead of four.
        for (int i = 0; i < 100; ++i) game.objects[i].alive = 0;
        Player().facing = facing;
        game.frameCounter = 200;
        game.framesSinceShot = 1000;
        Hold(8);
        FirePlayerCards();
        const std::vector<BattleObject*> cross = Living(1091);
        ASSERT_EQ(cross.size(), 4u);
        // For 200 this is 3.489 x 0.785, about 2.739. The fourth arm's heading is then about
        // 7.449, more than a full turn, so the heading is expected unwrapped.
        const double t = (200 * 3.14 / 180) * 3.14 / 4;
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(cross[k]->heading, t + k * 1.57, 1e-5);
            EXPECT_NEAR(std::hypot(cross[k]->vx, cross[k]->vy), 16, 1e-4);
            EXPECT_EQ(cross[k]->diesOnHit, 0);
        }
    }
}

TEST_F(MelfiTest, ABeamHoldsThePlayerAndWidensAndNarrowsOverItsLife) {
    battle_test::Controls({kInputZ});
    Player().card1 = 11;
    Step();
    battle_test::Controls({});
    EXPECT_EQ(Player().stun, 1);
    EXPECT_EQ(Effects(3), 1);
    ASSERT_EQ(Living(1200).size(), 1u);
    const std::vector<BattleObject*> rest = Living(1201);
    ASSERT_EQ(rest.size(), 14u);
    // The 1200 record goes first so that k also counts the distance: 32 px for the first segment,
    // 480 px for the fifteenth.
    std::vector<BattleObject*> segments = {Living(1200)[0]};
    segments.insert(segments.end(), rest.begin(), rest.end());
    for (int k = 0; k < 15; ++k) {
        EXPECT_NEAR(segments[k]->x, kPlayerX + 32 * (k + 1), 1e-3);
        EXPECT_EQ(segments[k]->radius, 16);
        EXPECT_EQ(segments[k]->diesOnHit, 0);
        EXPECT_EQ(segments[k]->hurtsPlayer, 0);
    }
    BattleObject& segment = *segments[0];
    struct Row {
        int age;
        float width;
    };
    std::vector<Row> seen;
    // Starts at 2 because the step that fired the beam was its first frame.
    for (int frame = 2; frame <= 121; ++frame) {
        Step();
        // These frames sit on the corners of the width's course: full at 8, still full at 90,
        // first narrowing at 91 and nothing left at 98. That fits 2 px a frame both ways, 8 x 2 =
        // 16.
        if (frame == 8 || frame == 90 || frame == 91 || frame == 98) {
            seen.push_back({segment.age, segment.sizeA});
        }
        // A width of 0 does not end the beam: it lives 22 frames more and holds the player until
        // it goes.
        if (frame == 120) {
            EXPECT_EQ(segment.alive, 1);
            EXPECT_EQ(Player().stun, 1);
        }
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].width, 16);
    EXPECT_EQ(seen[1].width, 16);
    EXPECT_EQ(seen[2].width, 14);
    EXPECT_EQ(seen[3].width, 0);
    EXPECT_EQ(segment.alive, 0);
    EXPECT_EQ(Player().stun, 0);
    EXPECT_TRUE(Living(1201).empty());
}

TEST_F(MelfiTest, TheFirstBeamToEndReleasesThePlayerWhileASecondStands) {
    Player().card1 = 12;
    battle_test::Controls({kInputZ});
    Step();
    EXPECT_EQ(Living(1300).size(), 2u); // two beams at +-3.14 / 4
    for (int frame = 0; frame < 60; ++frame) {
        battle_test::Controls({});
        Step();
    }
    Player().card1 = 13;
    battle_test::Controls({kInputZ});
    Step();
    EXPECT_EQ(Effects(30), 1);
    // The first beams have now had 1 + 60 + 1 + 60 = 122 frames, past the 120 that card 11's beam
    // lives, and the later one 61. The hold is not counted per beam, so the first end clears it.
    for (int frame = 0; frame < 60; ++frame) {
        battle_test::Controls({});
        Step();
    }
    EXPECT_TRUE(Living(1300).empty());
    EXPECT_EQ(Living(1400).size(), 1u);
    EXPECT_EQ(Player().stun, 0);
}

TEST_F(MelfiTest, EachKindIsDrawnFromItsCell) {
    struct Case {
        int id;
        int age;
        int phase;
        const char* key;
        std::vector<game_test::Box> src;
        std::vector<int> angles; // degrees
        D3DCOLOR colour;
        int blend;
    };
    // The turning angles fit 10 degrees a frame on top of 135: age 3 gives 165, and age 40 adds
    // 400, a full turn and 40, giving 175. Kind 1040 is two pictures, a still one and a turning
    // one whose cell follows the phase (3 x 16 = 48).
    const std::vector<Case> cases = {
        {1000, 3, 0, "tama_02_1", {{0, 0, 16, 16}}, {135}, kWhite, kBlendNormal},
        {1010, 9, 0, "tama_02_3", {{48, 0, 64, 16}}, {135}, kWhite, kBlendNormal},
        {1020, 40, 0, "tama_02_1", {{0, 32, 16, 48}}, {175}, kWhite, kBlendNormal},
        {1030, 3, 1, "tama_02_1", {{16, 16, 32, 32}}, {165}, kWhite, kBlendNormal},
        {1040, 3, 3, "tama_02_1", {{0, 16, 16, 32}, {48, 16, 64, 32}}, {135, 165}, kWhite,
         kBlendNormal},
        {1022, 12, 0, "tama_02_4", {{32, 16, 48, 32}}, {135}, kWhite, kBlendNormal},
        {1071, 3, 0, "tama_02_1", {{16, 48, 32, 64}}, {135}, 0x80FFFFFF, kBlendAdd},
        {1091, 3, 0, "tama_02_1", {{32, 32, 48, 48}}, {135}, 0x80FFFFFF, kBlendAdd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const std::vector<DrawCall> draws = DrawAt(c.id, c.age, c.phase);
        ASSERT_EQ(draws.size(), c.src.size());
        for (std::size_t k = 0; k < draws.size(); ++k) {
            EXPECT_STREQ(draws[k].key, c.key);
            EXPECT_EQ(game_test::BoxOf(draws[k].src), c.src[k]);
            EXPECT_EQ(draws[k].angle, DegreeToAngle(c.angles[k]));
            EXPECT_EQ(draws[k].colour, c.colour);
            EXPECT_EQ(draws[k].blend, c.blend);
        }
    }
    ExpectNotDrawn({1060, 1001});
}

TEST_F(MelfiTest, ABeamSegmentFlickersInWidthByTheFramesRandomNumber) {
    struct Case {
        int id;
        float sizeA;
        int frameRandom;
        game_test::Box src;
        game_test::Box dst;
    };
    // At the screen's origin: (sx - w - j, sy - 16, sx + w + j, sy + 16).
    for (const Case& c : {Case{1201, 16, 7, {0, 0, 32, 16}, {-19, -16, 19, 16}},
                          Case{1300, 6, 4, {0, 16, 32, 32}, {-6, -16, 6, 16}},
                          Case{1400, 16, 13, {0, 48, 64, 80}, {-37, -16, 37, 16}},
                          Case{1401, 3.5f, 13, {0, 32, 64, 48}, {-12, -16, 12, 16}}}) {
        SCOPED_TRACE(c.id);
        BattleObject& segment = PlaceShot(5, c.id, kPlayerX, kPlayerY, 1, 1);
        segment.sizeA = c.sizeA;
        segment.heading = 0;
        const ScreenPoint p = Project(segment.x, segment.y);
        // Putting the camera on the segment's projected point makes sx and sy 0, so the expected
        // boxes are the bare offsets.
        game.cameraX = p.x;
        game.cameraY = p.y;
        game.frameRandom = c.frameRandom;
        const std::vector<DrawCall> draws = DrawsOf(5);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(game_test::BoxOf(draws[0].src), c.src);
        // The boxes fit j = random mod 4 for 1201 and 1300 (7 gives 16 + 3 = 19) and, for 1400 and
        // 1401, a doubled width with mod 8 (13 gives 32 + 5 = 37). The 3.5 is doubled before
        // rounding: 7 + 5 = 12.
        EXPECT_EQ(game_test::BoxOf(draws[0].dst), c.dst);
        EXPECT_EQ(draws[0].colour, 0x80FFFFFFu);
        EXPECT_EQ(draws[0].blend, kBlendAdd);
    }
}

} // namespace
