// Enemy bullets through the shot pass: how long each id lives and what it becomes, the phase
// records' fields, chaining inside one visit, the pulsing hurt, the slowing zones, the fuses,
// homing, the ring, the growing blast; and their drawing from "tama_ene".

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "enemy_fixture.h"
#include "game/battle/enemy_bullets.h"
#include "game/draw.h"
#include "game/sound_recorder.h"

namespace {

using battle_test::BattleTest;
using battle_test::CountLiving;
using battle_test::RandScript;

class EnemyBulletTest : public BattleTest {
protected:
    EnemyBulletTest() {
        game.objectCount = 100;
        PlacePlayer(0, 5000, 5000); // far: no fuse or zone unless a test moves it
    }
    // Sets the flags so that the bullet hurts the player alone, as a freshly fired 12000 does.
    BattleObject& PlaceBullet(int index, int id, float x = 1000, float y = 1000, int age = 0) {
        BattleObject& bullet = Place(index, kObjectShot, id, x, y);
        bullet.age = age;
        bullet.hurtsPlayer = 1;
        bullet.hurtsEnemies = 0;
        bullet.hurtsTowers = 0;
        return bullet;
    }
    std::vector<int> Effects() const { return fixture.sounds.Numbers(SoundRequest::kEffect); }
};

// The limit goes by id, and for 41000 by phase as well, not by the life field, which PlaceBullet
// leaves alike for all rows. A bullet is still alive at its limit and ends one visit later: 12001
// is seen at age 20 and is gone when it would reach 21. The player holds record 0, so the freed
// record 1 is the lowest free one and the follow-up id appears in the record being watched.
TEST_F(EnemyBulletTest, EachIdEndsInTheVisitWhereItsAgePassesItsLimit) {
    struct Case {
        int id;
        int phase;
        int lastAge;
        int becomes; // the id in the record afterwards; 0: the record is free
    };
    const Case cases[] = {
        {12000, 0, 30, 12001},  {12500, 0, 30, 12501},  {12001, 0, 20, 0},
        {12501, 0, 20, 0},      {13000, 0, 30, 13001},  {13500, 0, 30, 13501},
        {13001, 0, 200, 0},     {13501, 0, 200, 0},     {15000, 0, 150, 15001},
        {15500, 0, 150, 15501}, {15001, 0, 30, 0},      {15501, 0, 30, 0},
        {17000, 0, 200, 0},     {17500, 0, 200, 0},     {18000, 0, 400, 0},
        {18500, 0, 400, 0},     {19000, 0, 1000, 0},    {19500, 0, 1000, 0},
        {20000, 0, 200, 0},     {20500, 0, 200, 0},     {21000, 0, 200, 15001},
        {22000, 0, 200, 0},     {23000, 0, 150, 23001}, {23001, 0, 30, 0},
        {41000, 0, 100, 41001}, {41000, 1, 200, 41001}, {41000, 2, 80, 41001},
        {41001, 0, 30, 41002},  {41002, 0, 200, 0},     {60000, 0, 160, 60001},
        {60001, 0, 60, 0},
    };
    for (const Case& c : cases) {
        std::memset(game.objects + 1, 0, sizeof(BattleObject) * 99);
        BattleObject& bullet = PlaceBullet(1, c.id);
        bullet.vx = 0.5f;
        bullet.phase = c.phase;
        bullet.radius = 10;
        int lastAge = -1;
        // The cap lies above the longest life, 1000 for 19000, and only keeps a bullet that does
        // not end from hanging the test.
        for (int visit = 0; visit < 1100 && bullet.alive == 1 && bullet.id == c.id; ++visit) {
            MoveShots();
            if (bullet.alive == 1 && bullet.id == c.id) lastAge = bullet.age;
        }
        EXPECT_EQ(lastAge, c.lastAge) << c.id << " phase " << c.phase;
        EXPECT_EQ(bullet.alive == 1 ? bullet.id : 0, c.becomes) << c.id;
    }
}

// Each parent starts at its last age, so a single pass ends it. 15001 occurs twice with the same
// radius: from 15000 it deals 90 times the difficulty factor, from 21000 it deals 250 times, so
// the damage belongs to the parent's burst and not to the new id.
TEST_F(EnemyBulletTest, PhaseRecordsTakeTheirDamageRadiusFlagsAndTheParentsFacing) {
    struct Case {
        int parent;
        int phaseOfParent;
        int endAge;
        int phase;
        int damage; // times D
        int radius;
        int hurtsPlayer;
        int hurtsOthers;
        int effect;
    };
    const Case cases[] = {
        {12000, 0, 30, 12001, 60, 32, 1, 0, 28},   {12500, 0, 30, 12501, 120, 64, 1, 0, 28},
        {13000, 0, 30, 13001, 25, 48, 1, 0, 27},   {13500, 0, 30, 13501, 75, 64, 1, 0, 27},
        {15000, 0, 150, 15001, 90, 48, 1, 0, 29},  {15500, 0, 150, 15501, 120, 64, 1, 0, 29},
        {21000, 0, 200, 15001, 250, 48, 1, 0, 29}, {23000, 0, 150, 23001, 300, 96, 1, 1, 7},
        {41000, 0, 100, 41001, 300, 32, 0, 0, 29}, {60000, 0, 160, 60001, 10000, 10, 1, 1, 33},
    };
    for (float d : {1.0f, 4.0f}) {
        game.difficultyFactor = d;
        for (const Case& c : cases) {
            std::memset(game.objects, 0, sizeof(BattleObject) * 10);
            fixture.sounds.Clear();
            // The memset wiped the player too. It goes to record 5 here so that record 0 is free
            // for the phase.
            PlacePlayer(5, 5000, 5000);
            BattleObject& parent = PlaceBullet(3, c.parent, 700, 800, c.endAge);
            parent.facing = 5;
            parent.phase = c.phaseOfParent;
            parent.vx = 0;
            BattleObject& record = game.objects[0]; // the lowest free record
            // These are leftovers of a previous user that the burst must overwrite: a kept vx
            // would make the blast drift, and a kept towerDamage would give it damage it should
            // not have.
            record.vx = 9;
            record.towerDamage = 9;
            MoveShots();
            EXPECT_EQ(parent.alive, 0);
            ASSERT_EQ(record.alive, 1) << c.parent;
            EXPECT_EQ(record.id, c.phase);
            EXPECT_EQ(record.age, 0); // below its parent: first visited in the next frame
            EXPECT_EQ(record.damage, static_cast<int>(d * c.damage)) << c.parent;
            EXPECT_EQ(record.radius, c.radius) << c.parent;
            EXPECT_EQ(record.hurtsPlayer, c.hurtsPlayer) << c.parent;
            EXPECT_EQ(record.hurtsEnemies, c.hurtsOthers) << c.parent;
            EXPECT_EQ(record.hurtsTowers, c.hurtsOthers) << c.parent;
            EXPECT_EQ(record.diesOnHit, 0);
            EXPECT_EQ(record.vx, 0);
            EXPECT_EQ(record.x, 700);
            EXPECT_EQ(record.y, 800);
            EXPECT_EQ(record.life, 30);
            EXPECT_EQ(record.towerDamage, c.phase == 60001 ? 10000 : 0);
            // Facing 2 is heading 0, so facing 5 gives (5 - 2) x 3.14 / 4. The factor is 3.14
            // itself; a fuller pi would be off by about 0.0012 and fail this comparison.
            EXPECT_FLOAT_EQ(record.heading,
                            c.phase == 60001 ? 0.0f : static_cast<float>(3 * 3.14 / 4));
            EXPECT_EQ(Effects(), std::vector<int>{c.effect}) << c.parent;
        }
    }
}

// The parent gives up its record before the successor looks for one, so the successor can land in
// the same place. The visit then goes on with the new id's rule but does not age it: at age 0 the
// flash is off its beat, and the hurtsPlayer set by the burst drops to 0.
TEST_F(EnemyBulletTest, APhaseInItsParentsRecordRunsItsOwnRuleInTheSameVisit) {
    // 12000 in record 1 (nothing free below): its flash takes the record and pulses at once.
    BattleObject& flash = PlaceBullet(1, 12000, 1000, 1000, 30);
    MoveShots();
    EXPECT_EQ(flash.id, 12001);
    EXPECT_EQ(flash.age, 0);
    EXPECT_EQ(flash.hurtsPlayer, 0);
    // With a free record below, the flash lands there and can hit in its birth frame.
    std::memset(game.objects + 1, 0, sizeof(BattleObject) * 5);
    Place(2, kObjectRuin, 0, -9000, -9000);
    PlaceBullet(3, 12000, 1000, 1000, 30);
    MoveShots();
    EXPECT_EQ(game.objects[1].id, 12001);
    // The pass had already gone by record 1 when the burst filled it, so the pulse rule has not
    // yet touched the flag.
    EXPECT_EQ(game.objects[1].hurtsPlayer, 1);
    // 21000 bursts into 15001, whose row stands before its own: the new id's rule still runs.
    std::memset(game.objects + 1, 0, sizeof(BattleObject) * 5);
    BattleObject& fuse = PlaceBullet(1, 21000, 1000, 1000, 200);
    MoveShots();
    EXPECT_EQ(fuse.id, 15001);
    EXPECT_EQ(fuse.hurtsPlayer, 0);
    // The boss's drop becomes the growing blast and grows at once.
    BattleObject& drop = PlaceBullet(1, 60000, 1000, 1000, 160);
    MoveShots();
    EXPECT_EQ(drop.id, 60001);
    EXPECT_EQ(drop.radius, 11);
    EXPECT_EQ(drop.hurtsPlayer, 1);
}

// Beats fall at age 10 and every 20 frames after it, so their number follows from the lifetime:
// one for 12001, which lasts to 20, two for 15001 and 23001, which last to 30, and ten for 13001,
// which lasts to 200. The flags have to be written in each visit, since one left at 1 would hurt
// between beats.
TEST_F(EnemyBulletTest, PulsingRecordsHurtOnlyAtTheirBeats) {
    struct Case {
        int id;
        std::vector<int> ages;
        bool everything;
    };
    const Case cases[] = {
        {12001, {10}, false},
        {15001, {10, 30}, false},
        {13001, {10, 30, 50, 70, 90, 110, 130, 150, 170, 190}, false},
        {23001, {10, 30}, true},
    };
    for (const Case& c : cases) {
        BattleObject& bullet = PlaceBullet(1, c.id);
        // Both flags start at 1 so that a 0 afterwards shows the rule clearing them for the ids
        // that hurt the player alone.
        bullet.hurtsEnemies = bullet.hurtsTowers = 1;
        std::vector<int> ages;
        while (bullet.alive == 1) {
            MoveShots();
            // The last visit frees the record, and the flags of a free record say nothing about a
            // beat.
            if (bullet.alive != 1) break;
            if (bullet.hurtsPlayer == 1) ages.push_back(bullet.age);
            EXPECT_EQ(bullet.hurtsEnemies, c.everything ? bullet.hurtsPlayer : 0) << c.id;
            EXPECT_EQ(bullet.hurtsTowers, bullet.hurtsEnemies) << c.id;
        }
        EXPECT_EQ(ages, c.ages) << c.id;
    }
}

// Slowing does not wait for a beat: the zone starts at age 5, well before its first beat at 10.
// Both components are halved, 2 to 1 and -3 to -1.5, and the border itself, 48 or 96, is already
// outside.
TEST_F(EnemyBulletTest, ZonesHalveThePlayersVelocityStrictlyWithinTheirReach) {
    struct Case {
        int id;
        float dx;
        bool slowed;
    };
    const Case cases[] = {
        {13001, 47.9f, true}, {13001, 48, false}, {13501, 95.9f, true}, {13501, 96, false}};
    for (const Case& c : cases) {
        BattleObject& player = PlacePlayer(0, 1000 + c.dx, 1000);
        player.vx = 2;
        player.vy = -3;
        PlaceBullet(1, c.id, 1000, 1000, 5);
        MoveShots();
        EXPECT_EQ(player.vx, c.slowed ? 1 : 2) << c.id << " " << c.dx;
        EXPECT_EQ(player.vy, c.slowed ? -1.5f : -3) << c.id << " " << c.dx;
    }
}

// Inside the outer reach each visit draws one number, and a multiple of 50 (21000, within 64) or
// of 100 (23000, within 128) sets the fuse off. The inner reach does not save the draw: at 20 px
// the 49 fails, the fuse bursts anyway and one number is spent. At exactly 64 or 128 nothing is
// drawn.
TEST_F(EnemyBulletTest, FusesDrawTheirChanceInTheOuterReachAndAlwaysBurstInTheInner) {
    struct Case {
        int id;
        float distance;
        std::vector<int> script;
        bool bursts;
        int drawn;
    };
    const Case cases[] = {
        {21000, 30, {50}, true, 1}, {21000, 30, {49}, false, 1},  {21000, 20, {49}, true, 1},
        {21000, 64, {}, false, 0},  {23000, 100, {100}, true, 1}, {23000, 100, {99}, false, 1},
        {23000, 60, {99}, true, 1}, {23000, 128, {}, false, 0},
    };
    for (const Case& c : cases) {
        fixture.sounds.Clear();
        PlacePlayer(0, 1000, 1000 + c.distance);
        BattleObject& bullet = PlaceBullet(1, c.id, 1000, 1000, 5);
        RandScript rand(c.script);
        MoveShots();
        // The burst takes record 1 again, the lowest free one, so a changed id there is the sign
        // that the fuse went off.
        EXPECT_EQ(bullet.id != c.id, c.bursts) << c.id << " at " << c.distance;
        EXPECT_EQ(RandScript::Drawn(), c.drawn) << c.id << " at " << c.distance;
    }
}

// A homing visit adds 0.2 towards the player, damps by 0.97 and then moves by the result, 0.194 px
// at first. In a straight chase pull and damping balance at 0.194 / 0.03, about 6.5 px a visit,
// which bounds the speed. Phase 2 keeps its vy of 3 undamped.
TEST_F(EnemyBulletTest, PhaseOneOf41000HomesWithDampingTheOthersFlyStraight) {
    PlacePlayer(0, 2000, 1000);
    BattleObject& homing = PlaceBullet(1, 41000);
    homing.phase = 1;
    BattleObject& straight = PlaceBullet(2, 41000);
    straight.phase = 2;
    straight.vy = 3;
    MoveShots();
    EXPECT_NEAR(homing.vx, 0.2 * 0.97, 1e-6);
    EXPECT_NEAR(homing.x, 1000 + 0.2 * 0.97, 1e-4);
    EXPECT_EQ(straight.vy, 3);
    EXPECT_EQ(straight.y, 1003);
}

// Records 0, 3 and 5 are taken and 41001 gives up record 2 before the ring is made, so 1, 2 and 4
// are filled in that order with the first three headings, 3.14 / 4 apart. Effect 6 sounds once per
// bullet made; directions that find no record are dropped in silence.
TEST_F(EnemyBulletTest, ARingWithThreeFreeRecordsMakesThreeBulletsAndThreeSounds) {
    game.objectCount = 6;
    game.difficultyFactor = 3;
    Place(3, kObjectRuin, 0, -9000, -9000);
    Place(5, kObjectRuin, 0, -9000, -9000);
    PlaceBullet(2, 41001, 1000, 1000, 30);
    MoveShots();
    EXPECT_EQ(CountLiving(kObjectShot, 41002), 3);
    EXPECT_EQ(Effects(), (std::vector<int>{6, 6, 6}));
    struct Expected {
        int index;
        float heading;
        int age;
        bool moved;
    };
    // Record 1 lies below the ring (next frame), 2 is its own (moves now, age 0), 4 lies above
    // (visited later in the pass).
    const Expected expected[] = {{1, 0, 0, false},
                                 {2, static_cast<float>(3.14 / 4), 0, true},
                                 {4, static_cast<float>(2 * 3.14 / 4), 1, true}};
    for (const Expected& e : expected) {
        const BattleObject& bullet = game.objects[e.index];
        EXPECT_EQ(bullet.id, 41002) << e.index;
        EXPECT_FLOAT_EQ(bullet.heading, e.heading) << e.index;
        EXPECT_EQ(bullet.age, e.age) << e.index;
        EXPECT_NEAR(bullet.x, e.moved ? 1000 + 5 * std::cos(e.heading) : 1000, 1e-4) << e.index;
        // The ring's damage is 300 times the difficulty factor of 3.
        EXPECT_EQ(bullet.damage, 900);
        EXPECT_EQ(bullet.radius, 32);
        EXPECT_EQ(bullet.hurtsPlayer, 1);
        EXPECT_EQ(bullet.diesOnHit, 0);
    }
}

// Each visit adds a tenth of the radius in whole numbers: 1 a visit from 10 up to 20, then 2 from
// 20 to 30, and so on. The 46th visit reaches 500; the next step of 50 would give 550 and is cut
// to 512.
TEST_F(EnemyBulletTest, TheGrowingBlastReaches512AtItsFortySeventhVisit) {
    BattleObject& blast = PlaceBullet(1, 60001);
    blast.radius = 10;
    blast.hurtsEnemies = blast.hurtsTowers = 1; // as the drop's burst makes it
    std::vector<int> radii;
    // Sixty visits bring the blast to age 60, the last age at which it lives, so the radius and
    // flags are read from a living record.
    for (int visit = 0; visit < 60; ++visit) {
        MoveShots();
        radii.push_back(blast.radius);
    }
    EXPECT_EQ(std::vector<int>(radii.begin(), radii.begin() + 13),
              (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 24, 26}));
    EXPECT_EQ(radii[45], 500);
    EXPECT_EQ(radii[46], 512);
    EXPECT_EQ(radii[59], 512);
    EXPECT_EQ(blast.hurtsPlayer, 1);
    EXPECT_EQ(blast.hurtsEnemies, 1);
    EXPECT_EQ(blast.hurtsTowers, 1);
}

// A life of 2 keeps the shot alive through age 8. The ninth visit still moves it before ending it,
// so the freed record holds 1000 + 9 x 2 = 1018, not 1016.
TEST_F(EnemyBulletTest, ThePlayersShotsFlyStraightAndEndByTheirLife) {
    BattleObject& shot = PlaceShot(1, 30, 1000, 1000, 10, 8);
    shot.vx = 2;
    shot.life = 2;
    shot.age = 0;
    int lastAge = 0;
    while (shot.alive == 1) {
        MoveShots();
        if (shot.alive == 1) lastAge = shot.age;
    }
    EXPECT_EQ(lastAge, 8);
    EXPECT_EQ(shot.x, 1018);
}

class EnemyBulletDrawTest : public BattleTest {
protected:
    EnemyBulletDrawTest() {
        PlacePlayer(0, 300, 300);
        game.cameraX = 10;
        game.cameraY = 20;
    }
};

// Angles count 65536 to the turn. Heading 0 is drawn at 135 degrees, 24576; heading 1 adds 57.3,
// the sum is cut to 192 whole degrees, and 192 x 65536 / 360 gives 34952. 13000 gets a further
// half turn, 315 degrees or 57344. In the 41000, 41001 and 60000 rows a heading of 2 leaves the
// angle at 0.
TEST_F(EnemyBulletDrawTest, CellsSizesTurnsAndColoursById) {
    struct Case {
        int id;
        int age;
        float heading;
        int radius;
        RECT src;
        RECT dst;
        int angle;
        unsigned colour;
        int blend;
    };
    // A 16 px cell at twice its size, centred on (60, 192), which is where map position (200, 100)
    // lands with this player and camera.
    const RECT half16 = {44, 176, 76, 208};
    // 15000 changes its cell every 8 frames: age 7 shows column 0, 8 column 1 and 31 column 3.
    // 41001 is drawn with its centre 32 px higher than the small bullets. 60001 is sized by its
    // radius; its negative left and top edges truncate toward zero, so 512 gives a square of 1023
    // px, not 1024.
    const Case cases[] = {
        {12000, 0, 0, 0, {0, 0, 16, 16}, half16, 24576, 0xFFFFFFFF, 1},
        {12000, 0, 1, 0, {0, 0, 16, 16}, half16, 34952, 0xFFFFFFFF, 1},  // trunc(192.3) degrees
        {13000, 0, 0, 0, {0, 32, 16, 48}, half16, 57344, 0xFFFFFFFF, 1}, // turned back
        {12001, 5, 0, 0, {0, 16, 16, 32}, half16, 24576, 0xFFFFFFFF, 1},
        {12001, 6, 0, 0, {32, 16, 48, 32}, half16, 24576, 0xFFFFFFFF, 1},
        {15000, 7, 0, 0, {0, 96, 16, 112}, half16, 24576, 0xFFFFFFFF, 1},
        {15000, 8, 0, 0, {16, 96, 32, 112}, half16, 24576, 0xFFFFFFFF, 1},
        {15000, 31, 0, 0, {48, 96, 64, 112}, half16, 24576, 0xFFFFFFFF, 1},
        {17000, 0, 0, 0, {0, 144, 16, 160}, half16, 24576, 0xC8FFFFFF, 2},
        {19000, 13, 0, 0, {48, 176, 64, 192}, half16, 24576, 0xFFFFFFFF, 1},
        {41000, 1, 2, 0, {64, 144, 80, 160}, half16, 0, 0xFFFFFFFF, 1},
        {41001, 1, 2, 0, {64, 160, 80, 208}, {28, 96, 92, 224}, 0, 0xFFFFFFFF, 1},
        {41001, 2, 2, 0, {80, 160, 96, 208}, {28, 96, 92, 224}, 0, 0xFFFFFFFF, 1},
        {60000, 3, 2, 0, {176, 48, 224, 64}, {12, 176, 108, 208}, 0, 0xB4FFFFFF, 2},
        {60001, 0, 0, 512, {128, 0, 176, 48}, {-451, -319, 572, 704}, 0, 0x55FFFFFF, 2},
    };
    for (const Case& c : cases) {
        BattleObject& bullet = Place(1, kObjectShot, c.id, 200, 100);
        bullet.age = c.age;
        bullet.heading = c.heading;
        bullet.radius = c.radius;
        fixture.draws.Clear();
        DrawEnemyBullet(1);
        ASSERT_EQ(fixture.draws.draws.size(), 1u) << c.id;
        const DrawCall& call = fixture.draws.draws[0];
        EXPECT_STREQ(call.key, "tama_ene");
        EXPECT_EQ(call.src.left, c.src.left) << c.id << " age " << c.age;
        EXPECT_EQ(call.src.top, c.src.top) << c.id << " age " << c.age;
        EXPECT_EQ(call.src.right, c.src.right) << c.id << " age " << c.age;
        EXPECT_EQ(call.src.bottom, c.src.bottom) << c.id << " age " << c.age;
        EXPECT_EQ(call.dst.left, c.dst.left) << c.id;
        EXPECT_EQ(call.dst.top, c.dst.top) << c.id;
        EXPECT_EQ(call.dst.right, c.dst.right) << c.id;
        EXPECT_EQ(call.dst.bottom, c.dst.bottom) << c.id;
        EXPECT_EQ(call.angle, c.angle) << c.id;
        EXPECT_EQ(call.colour, c.colour) << c.id;
        EXPECT_EQ(call.blend, c.blend) << c.id;
        EXPECT_EQ(call.z, 0);
    }
}

// The half size grows by 2 px a frame for 13001, full at age 24, and by 4 for 13501, where age 30
// would give 120 but stays at 96. From age 190 the alpha is 255 x (200 - age) / 10 with halves
// rounded up: 191 gives 229.5, so 230, and the last living age, 200, gives 0.
TEST_F(EnemyBulletDrawTest, AZoneGrowsToItsSizeAndFadesInItsLastTenFrames) {
    struct Case {
        int id;
        int age;
        int half;
        int alpha;
    };
    const Case cases[] = {
        {13001, 0, 0, 255},    {13001, 10, 20, 255},  {13001, 24, 48, 255},  {13001, 190, 48, 255},
        {13001, 191, 48, 230}, {13001, 192, 48, 204}, {13001, 193, 48, 179}, {13001, 194, 48, 153},
        {13001, 195, 48, 128}, {13001, 196, 48, 102}, {13001, 197, 48, 77},  {13001, 198, 48, 51},
        {13001, 199, 48, 26},  {13001, 200, 48, 0},   {13501, 10, 40, 255},  {13501, 30, 96, 255},
        {13501, 195, 96, 128},
    };
    for (const Case& c : cases) {
        BattleObject& zone = Place(1, kObjectShot, c.id, 300, 300);
        zone.age = c.age;
        fixture.draws.Clear();
        DrawEnemyBullet(1);
        ASSERT_EQ(fixture.draws.draws.size(), 1u);
        const DrawCall& call = fixture.draws.draws[0];
        EXPECT_EQ(call.dst.right - call.dst.left, 2 * c.half) << c.id << " age " << c.age;
        EXPECT_EQ(call.colour >> 24, static_cast<unsigned>(c.alpha)) << c.id << " age " << c.age;
        EXPECT_EQ(call.blend, 1);
    }
}

// With the player at (300, 300), y -199 is 499 away and drawn, and -200 is exactly 500 away and is
// not. Shot 30 lies on the player, so distance cannot be what leaves it out.
TEST_F(EnemyBulletDrawTest, OnlyBulletsStrictlyWithin600By500OfThePlayerAreDrawn) {
    struct Case {
        int id;
        float x, y;
        bool drawn;
    };
    const Case cases[] = {
        {22000, 899, 300, true},   {22000, 900, 300, false}, {22000, 300, -199, true},
        {22000, 300, -200, false}, {30, 300, 300, false}, // a player's shot is drawn elsewhere
    };
    for (const Case& c : cases) {
        Place(1, kObjectShot, c.id, c.x, c.y);
        fixture.draws.Clear();
        DrawEnemyBullet(1);
        EXPECT_EQ(!fixture.draws.draws.empty(), c.drawn) << c.id << " " << c.x << " " << c.y;
    }
}

} // namespace
