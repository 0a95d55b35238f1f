// The validator refuses each fault the game would pass over: one broken value at a time in
// otherwise sound tables and in a small hand-made stage.
#include "tables/data_check.h"

#include <functional>

#include <gtest/gtest.h>

#include "tables/stage_geometry.h"

namespace velkan::tables {
namespace {

// Looks for a fragment anywhere in any message, so the tests fix the telling words of a report but
// not its full text or position.
bool Mentions(const Problems& problems, const std::string& what) {
    for (const auto& p : problems) {
        if (p.find(what) != std::string::npos) return true;
    }
    return false;
}

TEST(DataCheckTest, ShippedTablesAreClean) {
    Problems problems;
    const GameTables tables = MakeGameTables();
    CheckGameTables(tables, problems);
    CheckSaveTables(MakeInitialSaveTables(), tables, problems);
    CheckKeyConfig(MakeDefaultKeyConfig(), problems);
    // The message after << is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(DataCheckTest, EachBrokenTableValueIsReported) {
    struct Case {
        const char* fault;
        std::function<void(GameTables&)> breakIt;
    } cases[] = {
        {"interval below 1", [](GameTables& t) { t.weaponTable[CardIndex(1, 3)].interval = 0; }},
        {"interval below 1", [](GameTables& t) { t.weaponTable[CardIndex(0, 15)].interval = -1; }},
        {"radius 0", [](GameTables& t) { t.weaponTable[CardIndex(5, 2)].radius = 0; }},
        {"MP cost", [](GameTables& t) { t.weaponTable[CardIndex(0, 12)].mpCost = 9999; }},
        {"MP cost", [](GameTables& t) { t.weaponTable[CardIndex(4, 0)].mpCost = 0; }},
        {"negative field", [](GameTables& t) { t.weaponTable[CardIndex(6, 1)].damage = -5; }},
        {"empty cell unlocks", [](GameTables& t) { t.cardUnlockLevel[15][0] = 98; }},
        {"unlock level", [](GameTables& t) { t.cardUnlockLevel[3][2] = 99; }},
        {"outside 1..9999", [](GameTables& t) { t.hpTable[98][3] = 10000; }},
        {"outside 1..9999", [](GameTables& t) { t.mpTable[0][4] = 0; }},
        {"falls at level", [](GameTables& t) { t.hpTable[40][1] = t.hpTable[39][1] - 1; }},
        {"not rising", [](GameTables& t) { t.expTable[60] = t.expTable[59]; }},
        {"passes at once", [](GameTables& t) { t.expTable[0] = 0; }},
        {"blank or '%'", [](GameTables& t) { t.cardNames[7] = "100%"; }},
        {"length", [](GameTables& t) { t.cardDescriptions[9][2] = std::string(28, 'a'); }},
        {"length", [](GameTables& t) { t.characterNames[2].clear(); }},
    };
    // Every case starts from fresh tables, so a fault cannot carry over into the next. Only the
    // expected message has to appear; further reports caused by the same change are accepted.
    for (const Case& c : cases) {
        GameTables tables = MakeGameTables();
        c.breakIt(tables);
        Problems problems;
        CheckGameTables(tables, problems);
        EXPECT_TRUE(Mentions(problems, c.fault)) << c.fault;
    }
    // Tovan's freeze fields never read their radius: 0 there is sound.
    GameTables tables = MakeGameTables();
    tables.weaponTable[CardIndex(2, 12)].radius = 0;
    Problems problems;
    // Here the whole list must be empty, which shows that the zero radius raises no other report
    // either.
    CheckGameTables(tables, problems);
    EXPECT_TRUE(problems.empty());
}

TEST(DataCheckTest, NewPlayerProgressIsEnforced) {
    // The tables stay intact and shared by all cases, since only the save data is broken and it is
    // judged against them.
    const GameTables tables = MakeGameTables();
    struct Case {
        const char* fault;
        std::function<void(SaveTables&)> breakIt;
    } cases[] = {
        {"zaruk and melfi", [](SaveTables& s) { s.characterUnlocked[1] = 0; }},
        {"locked or empty", [](SaveTables& s) { s.equippedCard2[5] = 13; }},
        {"locked or empty", [](SaveTables& s) { s.cardUnlocked[6][0] = 0; }},
        {"one card twice", [](SaveTables& s) { s.equippedCard2[0] = 0; }},
        {"open too early", [](SaveTables& s) { s.cardUnlocked[14][3] = 1; }},
        {"level 1", [](SaveTables& s) { s.characterExp[7] = 10; }},
        {"stage 1", [](SaveTables& s) { s.stageOpen[0] = 0; }},
        {"starts cleared", [](SaveTables& s) { s.clearRecord[49][3] = 1; }},
    };
    for (const Case& c : cases) {
        SaveTables save = MakeInitialSaveTables();
        c.breakIt(save);
        Problems problems;
        CheckSaveTables(save, tables, problems);
        EXPECT_TRUE(Mentions(problems, c.fault)) << c.fault;
    }
}

// 40 x 40: the clamp region is cells 13..26. Start in one corner, a fence, two waves far off.
Stage SmallStage() {
    Stage stage;
    stage.number = 1;
    stage.tileSet = 1;
    stage.Resize(40, 40);
    stage.Enemy(15, 15) = 1;
    // The fence covers x 18 to 22 only, so within the clamp region both ends stay open and nothing
    // is cut off.
    for (int x = 18; x <= 22; ++x)
        stage.Tower(x, 20) = 1701;
    // The last digits carry the wave: 1000 and 6000 belong to wave 0 and 2001 to wave 1, so the
    // case that turns 2001 into 2002 leaves wave 1 empty.
    stage.Enemy(25, 25) = 1000;
    stage.Enemy(24, 22) = 6000;
    // About 10.3 cells from the start and still accepted, while a case below has 14000 refused at
    // 11 cells: the distance asked for is not the same for every enemy.
    stage.Enemy(20, 24) = 2001;
    return stage;
}

TEST(DataCheckTest, EachBrokenStageIsReported) {
    {
        // The untouched stage has to pass first; otherwise a report in the cases below could come
        // from the stage itself and not from the one change.
        Problems problems;
        CheckStage(SmallStage(), 800, problems);
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
    struct Case {
        const char* fault;
        std::function<void(Stage&)> breakIt;
        // Used by every case that gives no third value.
        int objectCount = 800;
    } cases[] = {
        {"2 player starts", [](Stage& s) { s.Enemy(16, 15) = 1; }},
        {"0 player starts", [](Stage& s) { s.Enemy(15, 15) = 0; }},
        {"wave 1 is empty", [](Stage& s) { s.Enemy(20, 24) = 2002; }},
        {"outside the clamp region", [](Stage& s) { s.Enemy(27, 25) = 1001; }},
        {"is no enemy", [](Stage& s) { s.Enemy(22, 25) = 1500; }},
        {"starts too close", [](Stage& s) { s.Enemy(18, 16) = 4000; }},
        {"starts too close", [](Stage& s) { s.Enemy(15, 26) = 14000; }}, // 11 cells < 500 px
        {"cannot be reached",
         [](Stage& s) { // walls around the 1000 in the corner
             // The two walls meet at (23, 23) and the edge of the clamp region at 26 closes the
             // other sides, which leaves the 1000 in a sealed pocket of 3 x 3 cells.
             for (int i = 23; i <= 26; ++i)
                 s.Tower(i, 23) = 1701, s.Tower(23, i) = 1701;
         }},
        {"cannot be reached",
         [](Stage& s) { // even blockers: flyers cross, walkers do not
             // Only the four cells beside the enemy are blocked and the diagonal ones stay free,
             // so the case also holds that there is no slipping through between two corners.
             s.Tower(25, 24) = 2, s.Tower(24, 25) = 2, s.Tower(26, 25) = 2, s.Tower(25, 26) = 2;
         }},
        {"closed off",
         [](Stage& s) { // an empty corner walled in
             // The walls run down x = 23 and along y = 16, sealing off x 24 to 26, y 13 to 15. No
             // enemy stands there, so the report is about the ground itself.
             for (int i = 13; i <= 16; ++i)
                 s.Tower(23, i) = 1701, s.Tower(i + 10, 16) = 1701;
         }},
        {"spawned inside a tower", [](Stage& s) { s.Enemy(20, 20) = 1000; }},
        {"spawned inside a tower", [](Stage& s) { s.Tower(25, 25) = 1201; }},
        {"spawned in water", [](Stage& s) { s.Tile(25, 25) = 215; }},
        {"block nothing", [](Stage& s) { s.Tile(16, 24) = 300; }},
        {"invisible blocker", [](Stage& s) { s.Tower(14, 25) = 11; }}, // four cells along x
        {"no way on foot to wave 1",
         [](Stage& s) { // walls around the one enemy of wave 1
             // With the two side cells below, these rows fill all eight cells around (20, 24),
             // where the 2001 stands; the enemies of wave 0 stay reachable.
             for (int i = 19; i <= 21; ++i)
                 s.Tower(i, 23) = 1701, s.Tower(i, 25) = 1701;
             s.Tower(19, 24) = 1701, s.Tower(21, 24) = 1701;
         }},
        {"has no use", [](Stage& s) { s.Tower(14, 25) = 1700; }},
        {"has no use", [](Stage& s) { s.Tower(14, 25) = 5301; }}, // sheet 5 has no picture
        {"outside the sheet", [](Stage& s) { s.Tile(3, 3) = 116; }},
        {"has no sheet", [](Stage& s) { s.tileSet = 5; }},
        {"records",
         [](Stage& s) {
             // Adds forty towers along the top row, outside the clamp region, and checks them
             // against 440 objects in place of 800.
             for (int x = 0; x < 40; ++x)
                 s.Tower(x, 0) = 1001;
         },
         440},
        {"barrel", [](Stage& s) { s.Tower(17, 15) = 1201; }},
        {"boss count", [](Stage& s) { s.Enemy(25, 15) = 50002; }},
        {"not alone",
         [](Stage& s) {
             // Both changes are needed: the 50001 is placed and the stage becomes number 50, while
             // the enemies of the small stage are still there to break the rule.
             s.Enemy(25, 15) = 50001;
             s.number = 50;
         }},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so the walls and enemies of one do not reach the next.
        Stage stage = SmallStage();
        c.breakIt(stage);
        Problems problems;
        CheckStage(stage, c.objectCount, problems);
        EXPECT_TRUE(Mentions(problems, c.fault)) << c.fault;
    }
}

} // namespace
} // namespace velkan::tables
