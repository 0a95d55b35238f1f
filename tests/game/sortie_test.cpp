// The sortie screen: the difficulty, the stage grid, which stages start and with what, and
// what it draws.

#include <gtest/gtest.h>

#include <vector>

#include "game/scenes.h"
#include "game/state.h"
#include "game_fixture.h"
#include "scene_input.h"

namespace {

using game_test::Box;
using game_test::BoxOf;
using game_test::GameFixture;
using game_test::Press;

// The fixture member is built before the constructor body runs, so the scene set there stands
// whatever the fixture's own set-up does. Scene and cursors live in the global game state, so
// frames within one test build on each other.
class SortieTest : public ::testing::Test {
protected:
    SortieTest() { game.scene = kSceneSortie; }
    // Press replaces the whole input record, so a control named in two successive frames counts as
    // a new press each time, not as held.
    void Frame(std::initializer_list<int> controls) {
        Press(controls);
        UpdateSortie();
    }
    // The list grows over all frames of a test until the recorder is cleared, so its order is the
    // order of the key presses.
    std::vector<int> Effects() const { return fixture.sounds.Numbers(SoundRequest::kEffect); }
    GameFixture fixture;
};

TEST_F(SortieTest, TheDifficultyIsRowPlusTwiceTheColumn) {
    struct Case {
        std::initializer_list<int> keys;
        int row, column, difficulty;
    };
    // The cases run in sequence, each starting where the last one left the cursor. Left from row
    // 1, column 0 wraps to column 1 and gives 1 + 2 * 1 = 3. Up and Down together leave the row at
    // 1.
    const Case cases[] = {
        {{}, 0, 0, 0},
        {{kInputDown}, 1, 0, 1},
        {{kInputLeft}, 1, 1, 3},
        {{kInputUp}, 0, 1, 2},
        {{kInputRight}, 0, 0, 0},
        {{kInputUp, kInputLeft}, 1, 1, 3},
        {{kInputUp, kInputDown}, 1, 1, 3},
    };
    for (const Case& row : cases) {
        Frame(row.keys);
        EXPECT_EQ(game.difficultyRow, row.row);
        EXPECT_EQ(game.difficultyColumn, row.column);
        EXPECT_EQ(game.difficulty, row.difficulty);
        EXPECT_EQ(game.menuRow, 0);
    }
}

TEST_F(SortieTest, ZChoosesTheDifficultyOnlyAndXGoesBack) {
    // With the first stage open, a Z that also acted on the stage step would show as a change to
    // the battle scene.
    game.stageOpen[0] = 1;
    Frame({kInputZ});
    EXPECT_EQ(game.menuRow, 1);
    EXPECT_EQ(game.scene, kSceneSortie) << "the same Z starts no battle";
    Frame({kInputX});
    EXPECT_EQ(game.menuRow, 0);
    // Set to 1 so that leaving the screen has something to clear.
    game.equipMode = 1;
    Frame({kInputX});
    EXPECT_EQ(game.scene, kSceneMainMenu);
    EXPECT_EQ(game.menuRow + game.equipMode, 0);
    // Effect 0 answers the choice, and 43 each of the two steps back.
    EXPECT_EQ(Effects(), (std::vector<int>{0, 43, 43}));
}

TEST_F(SortieTest, TheStageCursorWrapsAroundTheGrid) {
    game.menuRow = 1;
    struct Case {
        int control;
        int x, y;
    };
    // The grid is ten columns by five rows: Up from row 0 lands on row 4, Left from column 0 on
    // column 9.
    for (const Case& row : {Case{kInputUp, 0, 4}, Case{kInputDown, 0, 0}, Case{kInputLeft, 9, 0},
                            Case{kInputRight, 0, 0}, Case{kInputDown, 0, 1}}) {
        Frame({row.control});
        EXPECT_EQ(game.cursorX, row.x);
        EXPECT_EQ(game.cursorY, row.y);
    }
    // Round brackets make five copies of 18, one per move; braces would make the two values 5 and
    // 18.
    EXPECT_EQ(Effects(), (std::vector<int>(5, 18)));
}

// Takes the stage number counted from 1, not the cell index that stageOpen uses.
int ExpectedObjects(int stage) {
    for (int s : {46, 49})
        if (stage == s) return 1100;
    for (int s : {19, 26, 30, 35, 36, 38, 39, 40, 47})
        if (stage == s) return 1000;
    for (int s : {10, 25, 27, 33})
        if (stage == s) return 900;
    return 800;
}

// Every open stage starts its battle: a fresh battle's counters, the stage, its object
// count and its music. Any non-zero value opens a stage.
TEST_F(SortieTest, AnOpenStageStartsItsBattleWithItsMusicAndRecords) {
    int counts[4] = {0, 0, 0, 0};
    for (int s = 0; s < kStages; ++s) {
        SCOPED_TRACE(s + 1);
        fixture.sounds.Clear();
        game.scene = kSceneSortie;
        game.menuRow = 1;
        game.cursorX = s % 10;
        game.cursorY = s / 10;
        game.stageOpen[s] = s == 7 ? 2 : 1;
        // Non-zero leftovers in the counters prove that starting a battle resets them.
        game.battleFrame = game.gameOver = game.gameOverTimer = game.stageCleared = 5;
        game.clearTimer = game.stageExp = game.wave = game.paused = 5;
        Frame({kInputZ});
        ASSERT_EQ(game.scene, kSceneBattle);
        EXPECT_EQ(game.loadRequest, 1);
        EXPECT_EQ(game.stage, s + 1);
        EXPECT_EQ(game.battleFrame + game.gameOver + game.gameOverTimer + game.stageCleared +
                      game.clearTimer + game.stageExp + game.wave + game.paused,
                  0);
        EXPECT_EQ(game.objectCount, ExpectedObjects(s + 1));
        // Five stages share a track: stages 1-5 play 3 and stages 41-45 play 3 + 44 / 5 = 11.
        // Stages 46-49 play 12 and stage 50 plays 13.
        const int track = s + 1 == 50 ? 13 : s + 1 >= 46 ? 12 : 3 + s / 5;
        EXPECT_EQ(fixture.sounds.Numbers(SoundRequest::kMusic), (std::vector<int>{track}));
        EXPECT_EQ(Effects(), (std::vector<int>{0}));
        // Object counts 800, 900, 1000 and 1100 fall into slots 0 to 3; the four totals below add
        // up to the 50 stages.
        counts[game.objectCount / 100 - 8] += 1;
    }
    EXPECT_EQ(counts[0], 35);
    EXPECT_EQ(counts[1], 4);
    EXPECT_EQ(counts[2], 9);
    EXPECT_EQ(counts[3], 2);
}

TEST_F(SortieTest, AClosedStageIsRefused) {
    game.menuRow = 1;
    game.cursorX = 3;
    game.cursorY = 2;
    // Cell 23 is row 2 * 10 + column 3. Opening its neighbour makes a lookup that is one cell off
    // start a battle and fail the test.
    game.stageOpen[22] = 1; // the cursor is on stage 24 (cell 23)
    game.stageOpen[23] = 0;
    Frame({kInputZ});
    EXPECT_EQ(game.scene, kSceneSortie);
    EXPECT_EQ(game.loadRequest, 0);
    EXPECT_EQ(Effects(), (std::vector<int>{16}));
    EXPECT_TRUE(fixture.sounds.Numbers(SoundRequest::kMusic).empty());
}

TEST_F(SortieTest, DrawsEachStageAsClearedOpenOrClosed) {
    game.menuRow = 1;
    game.cursorX = 2;
    game.cursorY = 4;
    game.difficulty = 2;
    game.difficultyRow = 0;
    game.difficultyColumn = 1;
    game.stageOpen[0] = 1;
    game.clearRecord[0][2] = 1;
    game.stageOpen[9] = 1;
    game.clearRecord[9][1] = 1; // cleared on another difficulty
    game.stageOpen[41] = 2;
    DrawSortie();
    const auto& draws = fixture.draws.draws;
    // The order is four pictures of the screen itself, the stage cursor, the 50 cells, then the
    // chosen difficulty, so cell s is draw 5 + s.
    ASSERT_EQ(draws.size(), 4u + 1u + 50u + 1u);
    EXPECT_EQ(BoxOf(draws[2].src), (Box{304, 192, 912, 256}));
    EXPECT_EQ(BoxOf(draws[3].dst), (Box{16, 160, 624, 464}));
    const DrawCall& cursor = draws[4];
    EXPECT_EQ(BoxOf(cursor.src), (Box{320, 768, 379, 828}));
    // Cells are 56 pixels apart from (52, 180), so column 2, row 4 is at (164, 404); the cursor
    // starts 15 pixels further left and up.
    EXPECT_EQ(BoxOf(cursor.dst), (Box{149, 389, 208, 449}));
    EXPECT_EQ(cursor.blend, 2);
    struct Cell {
        int s;
        const char* key;
        Box source;
        Box destination;
    };
    // Pictures are 32 pixels square, eight to a row: cell 41 is column 1, row 5, at (32, 160).
    // Closed stages share picture 50, at (64, 192). Only a clear on the current difficulty takes
    // the picture from st_all, so cell 9 stays in st_all_m.
    for (const Cell& cell : {Cell{0, "st_all", {0, 0, 32, 32}, {52, 180, 84, 212}},
                             Cell{9, "st_all_m", {32, 32, 64, 64}, {556, 180, 588, 212}},
                             Cell{41, "st_all_m", {32, 160, 64, 192}, {108, 404, 140, 436}},
                             Cell{49, "st_all_m", {64, 192, 96, 224}, {556, 404, 588, 436}},
                             Cell{1, "st_all_m", {64, 192, 96, 224}, {108, 180, 140, 212}}}) {
        SCOPED_TRACE(cell.s);
        const DrawCall& draw = draws[5 + cell.s];
        EXPECT_STREQ(draw.key, cell.key);
        EXPECT_EQ(BoxOf(draw.src), cell.source);
        EXPECT_EQ(BoxOf(draw.dst), cell.destination);
        EXPECT_EQ(draw.blend, 1);
    }
    const DrawCall& difficulty = draws.back();
    EXPECT_EQ(BoxOf(difficulty.src), (Box{320, 560, 500, 614}));
    // The 180 by 54 source is drawn at four fifths of its size, 144 by 43.
    EXPECT_EQ(BoxOf(difficulty.dst), (Box{125, 78, 269, 121}));

    std::vector<std::string> labels;
    for (const TextCall& text : fixture.draws.texts) {
        // Only the white texts are compared by place; the count of eight below covers those in
        // other colours too.
        if (text.colour == 0xFFFFFFFFu) {
            labels.push_back(text.text + "@" + std::to_string(text.x) + "," +
                             std::to_string(text.y));
        }
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Easy@52,88", "Normal@52,116", "Hard@172,88",
                                                "Frantic@172,116"}));
    EXPECT_EQ(fixture.draws.texts.size(), 8u);

    // No stage cursor on the difficulty step.
    fixture.draws.Clear();
    game.menuRow = 0;
    DrawSortie();
    // One draw fewer than before: the cells and the difficulty picture are still drawn on this
    // step.
    EXPECT_EQ(fixture.draws.draws.size(), 4u + 50u + 1u);
}

} // namespace
