// The battle view drawn by the real device from the shipped pictures, on a small stage of the
// test's own: a map of ground, path, water and decoration, towers, walls and trees around the
// player, a few enemies, a tower shot down into its ruin. The frame is written as
// <build>/tests/pictures/battle_view.png for a person to look at; the test checks, from
// frames that differ only in which towers stand, that a nearer tower covers a farther one.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "engine/graphics/texture_fixture.h"
#include "game/data_tables.h"
#include "game/state.h"
#include "game/states.h"
#include "support/golden_picture.h"
#include "picture_fixture.h"
#include "win32/win32_kernel.h"

namespace {

using battle_test::Blank;
using battle_test::Grid;
using battle_test::GridText;

constexpr int kSize = 30;
constexpr unsigned kSeed = 7;
constexpr int kPlayerCell = 14;
constexpr int kFramesAfterShot = 40; // the blast, its debris and the explosion are over

struct Cell {
    int x, y;
};

// Two towers up and to the left of the player, the second one cell nearer the viewer, so its
// picture covers the lower part of the first.
constexpr Cell kBackTower = {7, 16};
constexpr Cell kFrontTower = {8, 17};
constexpr int kBackTowerId = 1101;
constexpr int kFrontTowerId = 1202;
// The barrel that a shot destroys in the second frame.
constexpr Cell kBarrel = {17, 15};

void WriteStage(const test_support::ProgramFolder& folder) {
    std::filesystem::create_directory(folder.File("stage"));
    Grid map = Blank(kSize, kSize);
    Grid towers = Blank(kSize, kSize);
    Grid actors = Blank(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            int code = 1 + (x * 5 + y * 3) % 7; // ground variants
            if ((x * 7 + y * 11) % 13 == 0) code = 400 + (x + y) % 8;
            if (y == 13 || x == 15) code = 100 + (x + y) % 4; // two paths crossing
            map[y][x] = code;
        }
    }
    // A pool with its shores: open water inside, each rim cell marks its side to the ground.
    for (int y = 18; y <= 21; ++y) {
        for (int x = 18; x <= 22; ++x) {
            const int mask =
                (y == 18 ? 1 : 0) | (x == 22 ? 2 : 0) | (y == 21 ? 4 : 0) | (x == 18 ? 8 : 0);
            map[y][x] = 200 + mask;
            towers[y][x] = 2; // an even blocker: fliers cross, walkers do not
        }
    }
    towers[kBackTower.y][kBackTower.x] = kBackTowerId;
    towers[kFrontTower.y][kFrontTower.x] = kFrontTowerId;
    towers[kBarrel.y][kBarrel.x] = 1201;
    towers[10][17] = 1105;
    towers[11][12] = 1305;
    towers[16][12] = 1309; // a tree
    towers[15][11] = 1412;
    towers[12][18] = 1602;
    towers[12][19] = 1606;
    for (int x = 20; x <= 25; ++x)
        towers[9][x] = 1701 + x % 4; // a wall
    towers[17][14] = 1503;
    actors[kPlayerCell][kPlayerCell] = 1;
    actors[11][16] = 1000;
    actors[16][18] = 5000;
    actors[12][10] = 3000;
    const std::string base = "stage/stage1";
    ASSERT_TRUE(test_support::WriteFileBytes(folder.File(base + "_etc.dat"), "1"));
    ASSERT_TRUE(test_support::WriteFileBytes(folder.File(base + "_size.dat"), "30,30,"));
    ASSERT_TRUE(test_support::WriteFileBytes(folder.File(base + "_map.dat"), GridText(map)));
    ASSERT_TRUE(test_support::WriteFileBytes(folder.File(base + "_tate.dat"), GridText(towers)));
    ASSERT_TRUE(test_support::WriteFileBytes(folder.File(base + "_enemy.dat"), GridText(actors)));
}

BattleObject* FindTower(int id) {
    for (int i = 0; i < game.objectCount; ++i) {
        BattleObject& object = game.objects[i];
        if (object.type == kObjectTower && object.id == id) return &object;
    }
    return nullptr;
}

bool Differ(const test_support::RgbPicture& a, const test_support::RgbPicture& b, std::size_t p) {
    return a.rgb[p * 3] != b.rgb[p * 3] || a.rgb[p * 3 + 1] != b.rgb[p * 3 + 1] ||
           a.rgb[p * 3 + 2] != b.rgb[p * 3 + 2];
}

TEST(ViewPictureTest, ABattleFrameShowsTheFieldInDepthOrder) {
    graphics_test::InChild([] {
        texture_test::Started started(640, 480);
        ASSERT_NO_FATAL_FAILURE(battle_test::StartPictureGame(started, {"image", "data"}));
        WriteStage(started.fixture.Folder());
        ASSERT_NO_FATAL_FAILURE(battle_test::LoadPictureGame());

        game.scene = kSceneBattle;
        game.stage = 1;
        game.character = 2;
        game.difficulty = 1;
        game.loadRequest = 1;
        crt_srand(kSeed);
        MainLoopState frame;
        frame.Run(); // loads the stage and plays its first frame
        ASSERT_EQ(game.scene, kSceneBattle);
        ASSERT_NE(FindTower(kBackTowerId), nullptr);
        ASSERT_NE(FindTower(kFrontTowerId), nullptr);

        // A shot lands on the barrel: it bursts into its blast and debris and leaves a ruin.
        BattleObject* barrel = FindTower(1201);
        ASSERT_NE(barrel, nullptr);
        BattleObject& shot = game.objects[0];
        ASSERT_EQ(shot.alive, 0);
        shot = BattleObject{};
        shot.alive = 1;
        shot.type = kObjectShot;
        shot.id = 50;
        shot.x = barrel->x;
        shot.y = barrel->y;
        shot.hurtsTowers = 1;
        shot.diesOnHit = 1;
        shot.towerDamage = 1000;
        shot.radius = 8;
        shot.life = 100;
        // An item waits beside the player.
        int free = 1;
        while (game.objects[free].alive == 1)
            ++free;
        BattleObject& item = game.objects[free];
        item = BattleObject{};
        item.alive = 1;
        item.type = kObjectItem;
        item.id = 1;
        item.x = 32 * kPlayerCell + 40;
        item.y = 32 * kPlayerCell + 8;
        for (int i = 0; i < kFramesAfterShot; ++i)
            frame.Run();
        ASSERT_EQ(game.scene, kSceneBattle);
        bool ruin = false;
        for (int i = 0; i < game.objectCount; ++i) {
            const BattleObject& o = game.objects[i];
            ruin = ruin || (o.alive == 1 && o.type == kObjectRuin && o.id == 10);
        }
        EXPECT_TRUE(ruin) << "the barrel's ruin";
        battle_test::ExpectCleanLog(started);

        const test_support::RgbPicture picture = texture_test::BackBufferPicture();
        EXPECT_TRUE(test_support::WritePicture("battle_view", picture));

        // Paused, the field stands still under the menu: frames that differ only in the two
        // towers. Where both towers' pictures fall, the nearer one is what shows.
        game.paused = 1;
        BattleObject& back = *FindTower(kBackTowerId);
        BattleObject& front = *FindTower(kFrontTowerId);
        auto render = [&](int backAlive, int frontAlive) {
            back.alive = backAlive;
            front.alive = frontAlive;
            frame.Run();
            return texture_test::BackBufferPicture();
        };
        const test_support::RgbPicture both = render(1, 1);
        const test_support::RgbPicture backOnly = render(1, 0);
        const test_support::RgbPicture frontOnly = render(0, 1);
        const test_support::RgbPicture neither = render(0, 0);
        // A pixel that both towers change: in the right order the pair looks like the nearer
        // tower alone wherever that one is opaque, and never like the farther one alone (the
        // nearer tower's edges blend over it).
        int overlap = 0;
        int frontWins = 0;
        int backWins = 0;
        for (std::size_t p = 0; p < std::size_t(640) * 480; ++p) {
            if (!Differ(backOnly, neither, p) || !Differ(frontOnly, neither, p)) continue;
            ++overlap;
            if (!Differ(both, frontOnly, p)) ++frontWins;
            if (!Differ(both, backOnly, p)) ++backWins;
        }
        EXPECT_GT(overlap, 1000) << "the towers' pictures overlap";
        EXPECT_GT(frontWins, overlap / 2);
        EXPECT_LE(backWins, overlap / 100) << "the farther tower shows over the nearer one";

        battle_test::StopPictureGame();
    });
}

} // namespace
