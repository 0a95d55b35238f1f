// The main menu: the tables it reads on a load request, the cards it unlocks (one per
// character a frame, each saved at once), its two entries and its drawing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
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

class MainMenuTest : public ::testing::Test {
protected:
    MainMenuTest() {
        // This folder holds the tables the tests write as well as sys2.dat, which the menu itself
        // writes when a card unlocks.
        std::filesystem::create_directory(fixture.Folder().File("data"));
        game.scene = kSceneMainMenu;
        // No card unlocks by itself: every unlock level is out of reach.
        for (auto& card : game.cardUnlockLevel) {
            // Thresholds are indexed by card, then character. One left at 0 would be reached by
            // any level, and cards would unlock in tests that are about something else.
            for (int& level : card)
                level = 1000;
        }
    }
    std::string Sys2() const {
        // The marker keeps a file that was never written apart from one that is there but empty.
        return test_support::ReadFileBytes(fixture.Folder().File("data/sys2.dat"))
            .value_or("<missing>");
    }
    // Members are built before the constructor's body runs, so the folder and the game state are
    // ready when the body uses them.
    GameFixture fixture;
};

TEST_F(MainMenuTest, ALoadRequestReadsTheSaveAndDataTablesOnce) {
    fixture.WriteFile("data/sys1.dat", "1,1,0,0,0,0,0,1,");
    fixture.WriteFile("data/sys5.dat", "1,1,1,");
    fixture.WriteFile("data/name_nakama.dat", "a\nb\nc\nd\ne\nf\ng\nh\n");
    std::string levels;
    for (int c = 0; c < kCharacters; ++c) {
        // The file has one line per character with a value per card, the transpose of
        // cardUnlockLevel. The values stay at 1000 because the load replaces the constructor's
        // thresholds.
        for (int k = 0; k < kCardsPerCharacter; ++k)
            levels += "1000,";
        levels += "\n";
    }
    fixture.WriteFile("data/weapon_lv.dat", levels);
    game.loadRequest = 1;
    Press();
    UpdateMainMenu();
    // The update clears the request itself, which is why the second update below reads nothing.
    EXPECT_EQ(game.loadRequest, 0);
    EXPECT_EQ(game.characterUnlocked[1], 1);
    EXPECT_EQ(game.characterUnlocked[7], 1);
    EXPECT_EQ(game.stageOpen[0], 0) << "a short sys5 is not used";
    // The last of the eight lines goes to index 7, so this also shows that the whole name list was
    // read.
    EXPECT_STREQ(game.characterNames[7], "h");

    // Entered without a request (back from the equipment or sortie screen), nothing is read.
    fixture.WriteFile("data/sys1.dat", "0,0,0,0,0,0,0,0,");
    // Both files now hold different values from the first load, so another read would change the
    // unlock flag and the name checked below.
    fixture.WriteFile("data/name_nakama.dat", "z\nz\nz\nz\nz\nz\nz\nz\n");
    UpdateMainMenu();
    EXPECT_EQ(game.characterUnlocked[1], 1);
    EXPECT_STREQ(game.characterNames[0], "a");
}

// A level past three unlock levels at once: one card a frame, sys2 saved with each.
TEST_F(MainMenuTest, CardsUnlockOneACharacterAFrameEachSavedAtOnce) {
    // Character 2 reaches thresholds 3, 10 and 5 for cards 1, 4 and 9, but not 11 for card 10.
    // Cards open in index order, not by threshold: card 4 comes before card 9 although it needs
    // the higher level.
    game.characterLevel[2] = 10;
    game.cardUnlockLevel[1][2] = 3;
    game.cardUnlockLevel[4][2] = 10;
    game.cardUnlockLevel[9][2] = 5;
    game.cardUnlockLevel[10][2] = 11;
    // Card 0 is already open and its threshold is met. The search has to pass over it, or it would
    // use up the frame's one unlock.
    game.cardUnlocked[0][2] = 1;
    game.cardUnlockLevel[0][2] = 0;
    game.characterLevel[6] = 1;
    // Card 15 is the last index and level 1 exactly equals its threshold, so this covers the end
    // of the search and the equal case.
    game.cardUnlockLevel[15][6] = 1;
    Press();

    UpdateMainMenu();
    EXPECT_EQ(game.cardUnlocked[1][2], 1);
    EXPECT_EQ(game.cardUnlocked[4][2], 0);
    EXPECT_EQ(game.cardUnlocked[15][6], 1) << "every character in the same frame";
    const std::string afterFirst = Sys2();
    // Line 2 is character 2's; its card 1 is set.
    EXPECT_EQ(afterFirst.substr(2 * 33, 33), "1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\n");

    UpdateMainMenu();
    EXPECT_EQ(game.cardUnlocked[4][2], 1);
    EXPECT_EQ(game.cardUnlocked[9][2], 0);
    EXPECT_NE(Sys2(), afterFirst);
    UpdateMainMenu();
    EXPECT_EQ(game.cardUnlocked[9][2], 1);
    EXPECT_EQ(Sys2().substr(2 * 33, 33), "1,1,0,0,1,0,0,0,0,1,0,0,0,0,0,0,\n");
    // With the file gone, a save in the next frame would be visible because the file would exist
    // again.
    std::filesystem::remove(fixture.Folder().File("data/sys2.dat"));
    UpdateMainMenu();
    EXPECT_EQ(game.cardUnlocked[10][2], 0) << "level 11 is not reached";
    EXPECT_FALSE(std::filesystem::exists(fixture.Folder().File("data/sys2.dat")))
        << "nothing unlocked, nothing written";
}

TEST_F(MainMenuTest, UpAndDownToggleTheEntryAndZOpensIt) {
    Press({kInputUp});
    UpdateMainMenu();
    EXPECT_EQ(game.menuRow, 1);
    Press({kInputDown});
    UpdateMainMenu();
    EXPECT_EQ(game.menuRow, 0);
    Press({kInputUp, kInputDown});
    UpdateMainMenu();
    // From 0, Up gives 1 and Down gives 0 again within one update, and each of them plays its own
    // sound.
    EXPECT_EQ(game.menuRow, 0) << "both toggle";
    Press({kInputX});
    UpdateMainMenu();
    EXPECT_EQ(game.scene, kSceneMainMenu);
    // One sound each for Up and Down alone, two for the frame with both, and none for X.
    EXPECT_EQ(fixture.sounds.Numbers(SoundRequest::kEffect), (std::vector<int>{18, 18, 18, 18}));

    struct Case {
        int entry;
        int scene;
    };
    for (const Case& row : {Case{0, kSceneSortie}, Case{1, kSceneEquipment}}) {
        SCOPED_TRACE(row.entry);
        game.scene = kSceneMainMenu;
        // These fields are set to nonzero leftovers so that the checks after Z can tell a reset
        // from a value that was 0 all along.
        game.menuRow = row.entry;
        game.equipMode = 1;
        game.cursorX = 3;
        game.cursorY = 2;
        game.difficultyRow = game.difficultyColumn = 1;
        fixture.sounds.Clear();
        Press({kInputZ});
        UpdateMainMenu();
        EXPECT_EQ(game.scene, row.scene);
        EXPECT_EQ(game.menuRow + game.equipMode + game.cursorX + game.cursorY, 0);
        // Only the sortie entry clears the difficulty cursor; going to the equipment screen leaves
        // both at 1, hence the sum of 2.
        EXPECT_EQ(game.difficultyRow + game.difficultyColumn, row.entry == 0 ? 0 : 2);
        EXPECT_EQ(fixture.sounds.Numbers(SoundRequest::kEffect), (std::vector<int>{0}));
    }
}

// Z with Up in the same frame opens the sortie at its difficulty step: the cursor key does
// not carry into the new screen.
TEST_F(MainMenuTest, ACursorKeyWithZDoesNotMoveTheNewScreen) {
    Press({kInputZ, kInputUp});
    UpdateMainMenu();
    // Z acts on the entry as it stood before the frame. Had Up toggled first, row 1 would have
    // opened the equipment screen, and sound 18 would have played as well.
    EXPECT_EQ(game.scene, kSceneSortie);
    EXPECT_EQ(game.menuRow, 0);
    EXPECT_EQ(fixture.sounds.Numbers(SoundRequest::kEffect), (std::vector<int>{0}));
}

TEST_F(MainMenuTest, DrawsThePanelsTheHighlightAndTheHelpOfTheEntry) {
    struct Case {
        int entry;
        Box highlight;
        std::vector<std::string> texts;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {0, {2, 89, 182, 139}, {"出撃するステージを選択して", "ゲームを開始します。"}, {96, 126}},
        {1,
         {2, 127, 182, 177},
         {"出撃するキャラクターと", "装備するスペルカードを２つ", "選択します。"},
         {96, 126, 156}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.entry);
        // The recorder keeps adding calls, so the first entry's drawing has to be dropped before
        // the second is counted.
        fixture.draws.Clear();
        game.menuRow = row.entry;
        DrawMainMenu();
        const auto& draws = fixture.draws.draws;
        // An assertion rather than an expectation, because the lines below index into the list.
        ASSERT_EQ(draws.size(), 5u);
        EXPECT_STREQ(draws[0].key, "menu2");
        EXPECT_EQ(BoxOf(draws[0].src), (Box{0, 0, 640, 480}));
        EXPECT_EQ(BoxOf(draws[1].src), (Box{0, 0, 576, 48}));
        EXPECT_EQ(BoxOf(draws[1].dst), (Box{32, 16, 608, 64}));
        EXPECT_EQ(BoxOf(draws[2].src), (Box{0, 48, 128, 176}));
        EXPECT_EQ(BoxOf(draws[2].dst), (Box{32, 80, 160, 208}));
        EXPECT_EQ(BoxOf(draws[3].src), (Box{128, 48, 544, 188}));
        EXPECT_EQ(BoxOf(draws[3].dst), (Box{192, 80, 608, 220}));
        EXPECT_STREQ(draws[4].key, "menu");
        EXPECT_EQ(BoxOf(draws[4].src), (Box{320, 560, 500, 614}));
        // The highlight is drawn last, over the panels. Entry 1 puts it 38 pixels lower than entry
        // 0: 127 against 89.
        EXPECT_EQ(BoxOf(draws[4].dst), row.highlight);
        for (const DrawCall& draw : draws)
            EXPECT_EQ(draw.colour, 0xFFFFFFFFu);

        const auto& texts = fixture.draws.texts;
        // Each line is drawn twice, so entry 0 makes 4 calls and entry 1 makes 6.
        ASSERT_EQ(texts.size(), 2 * row.texts.size());
        for (std::size_t i = 0; i < row.texts.size(); ++i) {
            // The shadow comes first, 2 pixels right and down, so that the white text lands on top
            // of it. The first line has its shadow at 208, 98 and its text at 206, 96.
            const TextCall& shadow = texts[2 * i];
            const TextCall& text = texts[2 * i + 1];
            EXPECT_EQ(text.text, row.texts[i]);
            EXPECT_EQ(shadow.text, row.texts[i]);
            EXPECT_EQ(text.x, 206);
            EXPECT_EQ(text.y, row.rows[i]);
            EXPECT_EQ(text.colour, 0xFFFFFFFFu);
            EXPECT_EQ(shadow.x, 208);
            EXPECT_EQ(shadow.y, row.rows[i] + 2);
            EXPECT_EQ(shadow.colour, 0xFF404040u);
        }
    }
}

} // namespace
