// The battle view through the draw recorder: the background and the tiles with their strict
// culling, the ruins, the shot shadows, the object pass in depth order, items and the player,
// and the towers' and ruins' pictures.

#include "game/battle/view.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "battle_fixture.h"
#include "draw_calls.h"
#include "frame/math_table.h"
#include "game/battle/battle.h"
#include "game/battle/depth_sort.h"
#include "game/battle/towers.h"
#include "game/draw.h"

namespace {

using battle_test::BattleTest;

class ViewTest : public BattleTest {
protected:
    ViewTest() {
        InitializeMathTable();
        game.objectCount = 50;
        PlacePlayer(1, 400, 400);
        LookAtPlayer();
    }
    // The camera as the frame sets it, without the shake.
    static void LookAtPlayer() {
        game.shakeCounter = 0;
        SetBattleCamera();
    }
    const std::vector<DrawCall>& Draws() const { return fixture.draws.draws; }
    std::vector<std::string> Keys() const { return battle_test::KeysOf(Draws()); }
    // The keys drawn before the first overlay (the radar's "meter").
    std::vector<std::string> FieldKeys() const {
        std::vector<std::string> keys;
        for (const DrawCall& call : Draws()) {
            if (std::string(call.key) == "meter") break;
            keys.emplace_back(call.key);
        }
        return keys;
    }
    void Redraw(void (*draw)()) {
        fixture.draws.Clear();
        draw();
    }
};

TEST_F(ViewTest, OnlyTileSetsWithASheetDrawTheBackgroundAndTiles) {
    game.mapWidth = game.mapHeight = 4; // every corner at (0, 0), the view point
    PlacePlayer(1, 0, 0);
    struct Case {
        int tileSet;
        const char* sheet; // null: none
    };
    const Case cases[] = {{1, "map1"},  {24, "map24"}, {7, "map7"},   {0, nullptr}, {5, nullptr},
                          {8, nullptr}, {10, nullptr}, {15, nullptr}, {20, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tileSet);
        game.tileSet = c.tileSet;
        Redraw(DrawBattle);
        if (c.sheet == nullptr) {
            for (const DrawCall& call : Draws())
                EXPECT_NE(std::string(call.key).substr(0, 3), "map");
            continue;
        }
        ASSERT_GE(Draws().size(), 17u);
        const DrawCall& background = Draws()[0];
        EXPECT_EQ(std::string(background.key), c.sheet);
        EXPECT_EQ(background.src, (RECT{0, 0, 16, 16}));
        EXPECT_EQ(background.dst, (RECT{0, 0, 640, 480}));
        EXPECT_EQ(background.angle, 0);
        for (int i = 1; i <= 16; ++i)
            EXPECT_EQ(std::string(Draws()[i].key), c.sheet);
    }
}

TEST_F(ViewTest, TilesTakeTheirCellByCodeAndDrawRowsOuterAsDiamonds) {
    game.tileSet = 1;
    game.mapWidth = 3;
    game.mapHeight = 2;
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 2; ++y) {
            game.tileMap[x][y] = 100 * y + x + 300; // row 3 + y, column x
            game.tileScreenX[x][y] = static_cast<float>(32 * 0.7071068 * (x - y) - 16);
            game.tileScreenY[x][y] = static_cast<float>(32 * 0.7071068 * (x + y) - 16);
        }
    }
    game.tileMap[2][0] = 305;
    PlacePlayer(1, 32, 16); // every cell near the view point
    LookAtPlayer();
    Redraw(DrawBattle);
    ASSERT_GE(Draws().size(), 7u);
    const RECT expected[6] = {{0, 48, 16, 64}, {16, 48, 32, 64}, {80, 48, 96, 64},
                              {0, 64, 16, 80}, {16, 64, 32, 80}, {32, 64, 48, 80}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const DrawCall& tile = Draws()[1 + i];
        EXPECT_EQ(tile.src, expected[i]);
        EXPECT_EQ(tile.angle, 8192) << "45 degrees";
        EXPECT_EQ(tile.blend, kBlendNormal);
        EXPECT_EQ(tile.colour, kWhite);
    }
    // A 34 px square around the cell's diamond: (X - 1, Y - 1, X + 33, Y + 33) off the camera.
    const double x = game.tileScreenX[1][1], y = game.tileScreenY[1][1];
    EXPECT_EQ(Draws()[5].dst, (RECT{int(x - 1 - game.cameraX), int(y - 1 - game.cameraY),
                                    int(x + 33 - game.cameraX), int(y + 33 - game.cameraY)}));
}

TEST_F(ViewTest, TilesAreCulledStrictlyAroundThePlayersViewPoint) {
    game.tileSet = 2;
    game.mapWidth = 8;
    game.mapHeight = 1;
    PlacePlayer(1, 0, 0);
    // A camera off the view point (as a shake moves it): the culling follows the view point.
    game.cameraX = 55;
    game.cameraY = -70;
    const ScreenPoint v = ViewPoint();
    // Corners given straight in the tables: at the limits, just inside them, and beyond.
    const float corners[8][2] = {{v.x + 360, v.y},     {v.x + 359.75f, v.y}, {v.x - 360, v.y},
                                 {v.x - 359.75f, v.y}, {v.x, v.y + 280},     {v.x, v.y + 279.75f},
                                 {v.x, v.y - 280},     {v.x, v.y - 279.75f}};
    for (int x = 0; x < 8; ++x) {
        game.tileMap[x][0] = x;
        game.tileScreenX[x][0] = corners[x][0];
        game.tileScreenY[x][0] = corners[x][1];
    }
    Redraw(DrawBattle);
    std::vector<int> columns;
    for (const DrawCall& call : Draws()) {
        if (std::string(call.key) == "map2" && call.angle == 8192)
            columns.push_back(call.src.left / 16);
    }
    EXPECT_EQ(columns, (std::vector<int>{1, 3, 5, 7}));
}

TEST_F(ViewTest, TheObjectPassDrawsInTableOrderSoNearerRecordsCoverFartherOnes) {
    // Placed in no order, then sorted as the end of every battle update sorts them.
    game.tileSet = 3;
    Place(10, kObjectEnemy, 1000, 560, 560).alpha = 1;
    Place(11, kObjectTower, 3101, 420, 420).screenX = 0;
    game.objects[11].screenY = static_cast<float>(840 * 0.70710675);
    Place(12, kObjectItem, 2, 500, 500).age = 3;
    PlacePlayer(13, 450, 450);
    Place(14, kObjectExplosion, 0, 470, 470).age = 7;
    Place(15, kObjectShot, 12000, 520, 520).age = 3;  // an enemy bullet
    Place(16, kObjectShot, 2120, 530, 530).sizeB = 8; // a shot with a ground shadow
    Place(17, kObjectRuin, 30, 600, 600).screenY = static_cast<float>(1200 * 0.70710675);
    game.objects[17].screenX = 0;
    BattleObject& boss = PlaceEnemy(18, 50000, 440, 440);
    boss.phase = 1;
    game.objects[1].alive = 0; // the first player record is gone
    SortObjectsByDepth();
    LookAtPlayer();
    Redraw(DrawBattle);

    const std::vector<std::string> expected = {
        "map3",       // background
        "tate3",      // the ruin, on the ground under everything (though the nearest record)
        "tama_03_5",  // the shot's shadow
        "tate3",      // tower at 840
        "char_zaruk", // player at 900
        "bomb1",      // explosion at 940
        "item_set",   // item at 1000
        "tama_ene",   // bullet at 1040
        "ene_1000",   // enemy at 1120 (the boss at 880 is not drawn in the object pass)
        "ene_shade",  "ene_53000", // the boss's own pass, over everything else
    };
    std::vector<std::string> field;
    for (const std::string& key : FieldKeys()) {
        if (key != "map3" || field.empty()) field.push_back(key);
    }
    EXPECT_EQ(field, expected);
    // The overlays come last: the radar first.
    EXPECT_EQ(Keys()[FieldKeys().size()], "meter");
}

TEST_F(ViewTest, ShotShadowsTurnByTheHeadingTruncatedAfterTheQuarter) {
    struct Case {
        int id;
        float dx;
        float heading;
        int degrees; // -1: not drawn
    };
    const Case cases[] = {
        {2110, 0, 1.0f, 192}, // 57.32 + 135
        {2130, 0, -1.0f, 77}, // -57.32 + 135 = 77.68, truncated after adding
        {2120, 599, 0, 135},  {2120, 600, 0, -1}, {2120, -600, 0, -1}, {2140, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " at " << c.dx);
        BattleObject& shot = Place(5, kObjectShot, c.id, 400 + c.dx, 400);
        shot.heading = c.heading;
        shot.sizeB = 12.5f;
        Redraw(DrawBattle);
        std::vector<DrawCall> shadows;
        for (const DrawCall& call : Draws()) {
            if (std::string(call.key) == "tama_03_5") shadows.push_back(call);
        }
        if (c.degrees < 0) {
            EXPECT_TRUE(shadows.empty());
            continue;
        }
        ASSERT_EQ(shadows.size(), 1u);
        EXPECT_EQ(shadows[0].angle, DegreeToAngle(c.degrees));
        EXPECT_EQ(shadows[0].src, (RECT{0, 160, 64, 224}));
        const ScreenPoint p = Project(shot.x, shot.y);
        EXPECT_EQ(shadows[0].dst,
                  (RECT{int(p.x - 12.5 - game.cameraX), int(p.y - 12.5 - game.cameraY),
                        int(p.x + 12.5 - game.cameraX), int(p.y + 12.5 - game.cameraY)}));
    }
}

TEST_F(ViewTest, ItemsBlinkOverTheirLastHundredFramesAndAreRaisedByTheirHeight) {
    const RECT cells[4] = {{0, 0, 16, 16}, {16, 0, 32, 16}, {32, 0, 48, 16}, {0, 16, 16, 32}};
    struct Case {
        int age;
        bool drawn;
    };
    for (const Case& c : {Case{899, true}, Case{900, true}, Case{901, true}, Case{902, false},
                          Case{903, false}, Case{904, true}, Case{999, false}}) {
        SCOPED_TRACE(c.age);
        Place(5, kObjectItem, 0, 400, 400).age = c.age;
        Redraw([] { DrawItem(5); });
        EXPECT_EQ(Draws().size(), c.drawn ? 1u : 0u);
    }
    for (int id = 0; id < 4; ++id) {
        BattleObject& item = Place(5, kObjectItem, id, 400, 400);
        item.age = 10;
        item.z = -7.5f;
        Redraw([] { DrawItem(5); });
        ASSERT_EQ(Draws().size(), 1u);
        EXPECT_EQ(std::string(Draws()[0].key), "item_set");
        EXPECT_EQ(Draws()[0].src, cells[id]);
        // The player's own point is at (320, 240): the item there, 7.5 px up.
        EXPECT_EQ(Draws()[0].dst, (RECT{304, 216, 336, 248}));
    }
}

TEST_F(ViewTest, ThePlayerShowsItsCellByFacingAndWalkAtTheScreensCentre) {
    struct Case {
        int character;
        float facing, walkPhase;
        int invulnerable, count, gameOver;
        RECT src; // left -1: not drawn
        const char* key;
    };
    const Case cases[] = {
        {0, 0.0f, 0, 0, 0, 0, {0, 32, 24, 64}, "char_zaruk"},
        {1, 7.0f, 0, 0, 0, 0, {0, 0, 24, 32}, "char_melfi"},
        {2, 6.99f, 39.9f, 0, 0, 0, {72, 224, 96, 256}, "char_tovan"},
        {3, 2.5f, 40, 0, 0, 0, {0, 96, 24, 128}, "char_gribb"},
        {7, 3, 75, 0, 0, 1, {96, 0, 120, 32}, "char_quenby"}, // fallen
        {5, 3, 0, 1, 1, 0, {0, 128, 24, 160}, "char_sanvee"},
        {5, 3, 0, 1, 2, 0, {-1, 0, 0, 0}, ""}, // blinking while invulnerable
        {5, 3, 0, 1, 3, 0, {-1, 0, 0, 0}, ""},
        {5, 3, 0, 1, 4, 0, {0, 128, 24, 160}, "char_sanvee"},
        {5, 3, 0, 0, 2, 0, {0, 128, 24, 160}, "char_sanvee"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.key << " facing " << c.facing << " walk " << c.walkPhase);
        game.character = c.character;
        BattleObject& player = PlacePlayer(1, 480, 160);
        player.facing = c.facing;
        player.walkPhase = c.walkPhase;
        player.invulnerable = c.invulnerable;
        player.invulnerableCount = c.count;
        game.gameOver = c.gameOver;
        LookAtPlayer();
        Redraw([] { DrawPlayer(1); });
        if (c.src.left < 0) {
            EXPECT_TRUE(Draws().empty());
            continue;
        }
        ASSERT_EQ(Draws().size(), 1u);
        EXPECT_EQ(std::string(Draws()[0].key), c.key);
        EXPECT_EQ(Draws()[0].src, c.src);
        // A 48 x 64 picture whose centre is 16 px above the screen's centre.
        EXPECT_EQ(Draws()[0].dst, (RECT{296, 192, 344, 256}));
    }
}

TEST_F(ViewTest, TowersTakeTheCellAndSizeOfTheirKindFromTheirSheet) {
    PlacePlayer(1, 0, 0); // view point (0, 0)
    game.cameraX = -320;
    game.cameraY = -240;
    struct Case {
        int id;
        const char* key; // null: not drawn
        RECT src;
        RECT dst;
    };
    // Around (sx, sy) = (330, 260).
    const Case cases[] = {
        {1101, "tate1", {0, 0, 64, 96}, {239, 78, 420, 350}},
        {1108, "tate1", {448, 0, 512, 96}, {239, 78, 420, 350}},
        {105, "tate1", {256, 0, 320, 96}, {239, 78, 420, 350}},
        {2203, "tate2", {128, 96, 192, 160}, {239, 124, 420, 305}},
        {3305, "tate3", {192, 160, 240, 224}, {262, 124, 397, 305}},
        {4401, "tate4", {0, 224, 32, 288}, {284, 124, 375, 305}},
        {6502, "tate6", {32, 288, 64, 336}, {284, 169, 375, 305}},
        {7601, "tate7", {0, 336, 32, 368}, {284, 214, 375, 305}},
        {11710, "tate11", {144, 368, 160, 384}, {307, 237, 352, 282}},
        {24799, "tate24", {1568, 368, 1584, 384}, {307, 237, 352, 282}},
        {1800, nullptr, {}, {}},
        {1816, nullptr, {}, {}},
        {1200, nullptr, {}, {}},
        {1700, nullptr, {}, {}},
        {1050, nullptr, {}, {}},
        {5101, nullptr, {}, {}},
        {8101, nullptr, {}, {}},
        {25101, nullptr, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        BattleObject& tower = Place(5, kObjectTower, c.id, 0, 0);
        tower.screenX = 10;
        tower.screenY = 20;
        tower.flash = 0;
        Redraw([] { DrawTower(5); });
        if (c.key == nullptr) {
            EXPECT_TRUE(Draws().empty());
            continue;
        }
        ASSERT_EQ(Draws().size(), 1u);
        EXPECT_EQ(std::string(Draws()[0].key), c.key);
        EXPECT_EQ(Draws()[0].src, c.src);
        EXPECT_EQ(Draws()[0].dst, c.dst);
        EXPECT_EQ(Draws()[0].blend, kBlendNormal);
    }

    // A hit flash adds the same quad again.
    BattleObject& tower = Place(5, kObjectTower, 2203, 0, 0);
    tower.flash = 1;
    Redraw([] { DrawTower(5); });
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Draws()[1].blend, kBlendAdd);
    EXPECT_EQ(Draws()[1].dst, Draws()[0].dst);
    EXPECT_EQ(Draws()[1].src, Draws()[0].src);

    // Culled strictly 560 and 480 around the view point.
    tower.flash = 0;
    const std::tuple<float, float, bool> reaches[] = {
        {559.5f, 0.0f, true}, {560.0f, 0.0f, false}, {-560.0f, 0.0f, false},
        {0.0f, 479.5f, true}, {0.0f, 480.0f, false}, {0.0f, -480.0f, false}};
    for (const auto& [x, y, drawn] : reaches) {
        tower.screenX = x;
        tower.screenY = y;
        Redraw([] { DrawTower(5); });
        EXPECT_EQ(Draws().size(), drawn ? 1u : 0u) << x << ", " << y;
    }
}

TEST_F(ViewTest, RuinsLieFlatInOneOfThreeShapes) {
    PlacePlayer(1, 0, 0);
    game.cameraX = -320;
    game.cameraY = -240;
    struct Case {
        int id;
        const char* key;
        std::vector<std::pair<RECT, RECT>> quads; // src, dst
    };
    // Around (sx, sy) = (330, 260).
    const Case cases[] = {
        {10, "tate1", {{{0, 384, 32, 416}, {284, 214, 375, 305}}}},
        {220, "tate22", {{{0, 384, 32, 416}, {284, 214, 375, 305}}}},
        {71, "tate7", {{{0, 416, 16, 432}, {307, 237, 352, 282}}}},
        {122,
         "tate12",
         {{{32, 384, 96, 416}, {239, 124, 420, 214}}, {{96, 384, 160, 416}, {239, 214, 420, 305}}}},
        {15, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        BattleObject& ruin = Place(5, kObjectRuin, c.id, 0, 0);
        ruin.screenX = 10;
        ruin.screenY = 20;
        Redraw(DrawRuins);
        ASSERT_EQ(Draws().size(), c.quads.size());
        for (std::size_t i = 0; i < c.quads.size(); ++i) {
            EXPECT_EQ(std::string(Draws()[i].key), c.key);
            EXPECT_EQ(Draws()[i].src, c.quads[i].first);
            EXPECT_EQ(Draws()[i].dst, c.quads[i].second);
        }
    }
    // Culled strictly 440 and 360 around the view point.
    BattleObject& ruin = Place(5, kObjectRuin, 10, 0, 0);
    const std::tuple<float, float, bool> reaches[] = {
        {439.5f, 0.0f, true}, {440.0f, 0.0f, false}, {0.0f, -359.5f, true}, {0.0f, -360.0f, false}};
    for (const auto& [x, y, drawn] : reaches) {
        ruin.screenX = x;
        ruin.screenY = y;
        Redraw(DrawRuins);
        EXPECT_EQ(Draws().size(), drawn ? 1u : 0u) << x << ", " << y;
    }
}

} // namespace
