// The equipment screen: rows and grids and their wrapping, what Z takes and refuses, leaving
// (which saves sys3), and what it draws.

#include <gtest/gtest.h>

#include <cstring>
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

// Runs the equipment scene without a window: a test writes the global `game` state, calls
// UpdateEquipment with chosen controls pressed or DrawEquipment, then reads back the state and
// what the fixture's recorders caught. Updating and drawing are separate calls, so a test of
// drawing needs no input and a test of input draws nothing. The fixture resets `game` around every
// test, but within one test the state, sounds and draws carry over from frame to frame. The order
// of frames therefore matters, and a recorder must be cleared before a new frame is judged alone.
class EquipmentTest : public ::testing::Test {
protected:
    EquipmentTest() {
        std::filesystem::create_directory(fixture.Folder().File("data"));
        // Must come after the fixture member is built, because its constructor calls game.Reset(),
        // which would undo the scene set here.
        game.scene = kSceneEquipment;
    }
    void Frame(std::initializer_list<int> controls) {
        Press(controls);
        UpdateEquipment();
    }
    // Holds the effects of all frames since the last sounds.Clear(), in order, so a test of
    // several frames compares the whole sequence.
    std::vector<int> Effects() const { return fixture.sounds.Numbers(SoundRequest::kEffect); }
    // Finds the first opaque white text at exactly this position, which skips the grey shadows;
    // null means none was drawn there. The pointer goes into the recorder's own list, so don't
    // keep it across draws.Clear() or another draw.
    const TextCall* TextAt(int x, int y) const {
        for (const TextCall& text : fixture.draws.texts) {
            if (text.x == x && text.y == y && text.colour == 0xFFFFFFFFu) return &text;
        }
        return nullptr;
    }
    GameFixture fixture;
};

TEST_F(EquipmentTest, RowsAndGridsWrapAround) {
    struct Case {
        int row;  // menuRow
        int mode; // equipMode
        int x, y; // cursor before
        int control;
        int rowAfter;
        int xAfter, yAfter;
    };
    // Each wrap stays in its line: Right from (3, 2) gives (0, 2), not (0, 3). The height depends
    // on the row: Up from y 0 goes to 3 among the cards but to 1 among the characters.
    const Case cases[] = {
        {0, 0, 2, 1, kInputUp, 2, 0, 0}, // rows: up from the first is the last; cursor reset
        {0, 0, 2, 1, kInputDown, 1, 0, 0},
        {2, 0, 0, 0, kInputDown, 0, 0, 0},
        {1, 0, 3, 3, kInputLeft, 1, 3, 3}, // left and right are the grid's
        {1, 1, 0, 0, kInputUp, 1, 0, 3},   // card grid: 4 x 4
        {1, 1, 0, 3, kInputDown, 1, 0, 0},
        {2, 1, 0, 2, kInputLeft, 2, 3, 2},
        {2, 1, 3, 2, kInputRight, 2, 0, 2},
        {0, 1, 1, 0, kInputUp, 0, 1, 1}, // character grid: 4 x 2
        {0, 1, 1, 1, kInputDown, 0, 1, 0},
        {0, 1, 1, 1, kInputUp, 0, 1, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message()
                     << "row " << row.row << " mode " << row.mode << " control " << row.control);
        // One fixture serves the whole table; without this the second case would see two effects.
        fixture.sounds.Clear();
        game.menuRow = row.row;
        game.equipMode = row.mode;
        game.cursorX = row.x;
        game.cursorY = row.y;
        Frame({row.control});
        EXPECT_EQ(game.menuRow, row.rowAfter);
        EXPECT_EQ(game.equipMode, row.mode);
        EXPECT_EQ(game.cursorX, row.xAfter);
        EXPECT_EQ(game.cursorY, row.yAfter);
        // In the grid each listed control moves the cursor; on the rows Left and Right change
        // nothing and must stay silent.
        const bool moved = row.mode == 1 || row.control == kInputUp || row.control == kInputDown;
        EXPECT_EQ(Effects(), moved ? std::vector<int>{18} : std::vector<int>{});
    }
}

TEST_F(EquipmentTest, ZOpensTheGridAtTheCurrentChoice) {
    game.character = 5;
    game.equippedCard1[5] = 10;
    game.equippedCard2[5] = 7;
    struct Case {
        int row;
        int x, y;
    };
    // The choice becomes a cell by x = choice % 4, y = choice / 4: character 5 gives (1, 1), card
    // 10 gives (2, 2), card 7 gives (3, 1). The cursor left by the previous pass is not reset, so
    // Z itself has to set both coordinates.
    for (const Case& row : {Case{0, 1, 1}, Case{1, 2, 2}, Case{2, 3, 1}}) {
        SCOPED_TRACE(row.row);
        game.menuRow = row.row;
        // The previous pass left the grid open, where Z would choose a cell instead of opening the
        // grid.
        game.equipMode = 0;
        Frame({kInputZ});
        EXPECT_EQ(game.equipMode, 1);
        EXPECT_EQ(game.cursorX, row.x);
        EXPECT_EQ(game.cursorY, row.y);
    }
    EXPECT_EQ(Effects(), (std::vector<int>{0, 0, 0}));
}

TEST_F(EquipmentTest, ZTakesOnlyUnlockedCellsAndTheSameCardMayGoOnBothRows) {
    game.characterUnlocked[0] = 1;
    game.characterUnlocked[6] = 1;
    game.character = 0;
    game.menuRow = 0;
    game.equipMode = 1;
    game.cursorX = 1;
    game.cursorY = 1; // character 5, locked
    // A refused cell changes neither the choice nor the mode, so the grid stays open and the next
    // step only has to move x: 1 * 4 + 2 = 6.
    Frame({kInputZ});
    EXPECT_EQ(game.character, 0);
    EXPECT_EQ(game.equipMode, 1);
    game.cursorX = 2; // character 6
    Frame({kInputZ});
    EXPECT_EQ(game.character, 6);
    EXPECT_EQ(game.equipMode, 0);

    // The index order is card first, then character: this unlocks card 4 for character 6, the one
    // chosen above.
    game.cardUnlocked[4][6] = 1;
    for (int row : {1, 2}) {
        game.menuRow = row;
        game.equipMode = 1;
        game.cursorX = 0;
        game.cursorY = 3; // card 12: beyond character 6's twelve cards, never unlocked
        Frame({kInputZ});
        EXPECT_EQ(game.equipMode, 1);
        game.cursorY = 1; // card 4
        Frame({kInputZ});
        EXPECT_EQ(game.equipMode, 0);
    }
    // Both rows accept card 4; choosing it on one row doesn't bar it from the other.
    EXPECT_EQ(game.equippedCard1[6], 4);
    EXPECT_EQ(game.equippedCard2[6], 4);
    EXPECT_EQ(game.equippedCard1[0], 0) << "the cards are the character's own";
    // Effect 16 goes with a refusal and 0 with an accepted choice: one such pair for the character
    // and one for each card row.
    EXPECT_EQ(Effects(), (std::vector<int>{16, 0, 16, 0, 16, 0}));
}

// X in the grid goes back to the rows; X on the rows leaves the screen and saves sys3.
TEST_F(EquipmentTest, XStepsBackAndLeavingSavesTheEquippedCards) {
    game.menuRow = 2;
    game.equipMode = 1;
    game.equippedCard1[3] = 9;
    game.equippedCard2[3] = 9;
    Frame({kInputX});
    EXPECT_EQ(game.scene, kSceneEquipment);
    EXPECT_EQ(game.equipMode, 0);
    // Closing the grid must not write the file; only the second X, which leaves the screen, does.
    EXPECT_FALSE(std::filesystem::exists(fixture.Folder().File("data/sys3.dat")));
    Frame({kInputX});
    EXPECT_EQ(game.scene, kSceneMainMenu);
    EXPECT_EQ(game.menuRow, 0);
    EXPECT_EQ(Effects(), (std::vector<int>{43, 43}));
    // One line per character, first card then second, so character 3's pair of nines is the fourth
    // of eight lines. The comparison is byte for byte, commas before the line ends included.
    EXPECT_EQ(test_support::ReadFileBytes(fixture.Folder().File("data/sys3.dat")),
              "0,0,\n0,0,\n0,0,\n9,9,\n0,0,\n0,0,\n0,0,\n0,0,\n");
}

TEST_F(EquipmentTest, TheGridShowsUnlockedLockedAndEmptyCells) {
    game.character = 5; // twelve cards
    game.menuRow = 1;
    game.cardUnlocked[0][5] = 1;
    game.cardUnlocked[7][5] = 1;
    game.cardUnlocked[13][5] = 1; // beyond the twelve: still empty
    DrawEquipment();
    const auto& draws = fixture.draws.draws;
    // Stops the test here if the count is off, since the indices below rely on it: five draws
    // first, the selected row's bar at 5, then the sixteen cells from 6 on.
    ASSERT_EQ(draws.size(), 5u + 1u + 16u) << "no cursor outside the grid";
    EXPECT_EQ(BoxOf(draws[5].src), (Box{640, 96, 880, 116}));
    EXPECT_EQ(BoxOf(draws[5].dst), (Box{32, 152, 272, 172}));
    EXPECT_EQ(draws[5].colour, 0x80FFFFFFu);
    struct Cell {
        int k;
        Box source;
        Box destination;
    };
    for (const Cell& cell : {Cell{0, {0, 0, 48, 64}, {320, 96, 368, 160}},
                             Cell{7, {96, 64, 144, 128}, {560, 192, 608, 256}},
                             Cell{1, {144, 192, 192, 256}, {400, 96, 448, 160}},
                             Cell{11, {144, 192, 192, 256}, {560, 288, 608, 352}},
                             Cell{12, {192, 192, 240, 256}, {320, 384, 368, 448}},
                             Cell{13, {192, 192, 240, 256}, {400, 384, 448, 448}}}) {
        SCOPED_TRACE(cell.k);
        const DrawCall& draw = draws[6 + cell.k];
        EXPECT_STREQ(draw.key, "spl_sanvee");
        EXPECT_EQ(BoxOf(draw.src), cell.source);
        EXPECT_EQ(BoxOf(draw.dst), cell.destination);
    }
}

TEST_F(EquipmentTest, TheCharacterGridShowsUnlockedCharactersAndTheCursor) {
    game.characterUnlocked[0] = 1;
    game.characterUnlocked[7] = 1;
    game.menuRow = 0;
    game.equipMode = 1;
    game.cursorX = 3;
    game.cursorY = 1;
    DrawEquipment();
    const auto& draws = fixture.draws.draws;
    // Unlike the cards, locked characters draw nothing: two unlocked ones add two draws, not
    // eight. The cursor comes last, over the cells.
    ASSERT_EQ(draws.size(), 5u + 1u + 2u + 1u);
    EXPECT_EQ(BoxOf(draws[5].dst), (Box{32, 108, 128, 128}));
    EXPECT_STREQ(draws[6].key, "char_zaruk");
    EXPECT_EQ(BoxOf(draws[6].src), (Box{0, 160, 24, 192}));
    // The 24 by 32 source is drawn at twice its size, to fill the same 48 by 64 cell as a card.
    EXPECT_EQ(BoxOf(draws[6].dst), (Box{320, 96, 368, 160}));
    EXPECT_STREQ(draws[7].key, "char_quenby");
    EXPECT_EQ(BoxOf(draws[7].dst), (Box{560, 192, 608, 256}));
    EXPECT_EQ(BoxOf(draws[8].src), (Box{320, 624, 441, 750}));
    // The cursor picture is larger than a cell and starts 33 pixels left of and 34 above it: cell
    // (3, 1) is at (560, 192), which gives (527, 158).
    EXPECT_EQ(BoxOf(draws[8].dst), (Box{527, 158, 648, 284}));
}

// The names are data-file text, drawn as text: a '%' in a name is printed, never read as a
// format. A locked character under the cursor shows "----".
TEST_F(EquipmentTest, NamesAndDescriptionsAreDrawnAsText) {
    std::strcpy(game.characterNames[2], "%s%n%x");
    std::strcpy(game.characterNames[3], "locked");
    game.character = 2;
    game.characterUnlocked[2] = 1;
    game.equippedCard1[2] = 4;
    game.equippedCard2[2] = 5;
    // Names and descriptions are indexed by character * 16 + card, so card 4 of character 2 is
    // entry 36, while cardUnlocked takes card and character as separate indices.
    std::strcpy(game.cardNames[2 * 16 + 4], "card%d");
    std::strcpy(game.cardNames[2 * 16 + 5], "five");
    std::strcpy(game.cardNames[2 * 16 + 6], "six");
    game.cardUnlocked[6][2] = 1;
    for (int line = 0; line < 4; ++line) {
        game.cardDescriptions[2 * 16 + 6][line][0] = static_cast<char>('A' + line);
    }

    DrawEquipment();
    ASSERT_NE(TextAt(32, 108), nullptr);
    EXPECT_EQ(TextAt(32, 108)->text, "%s%n%x");
    EXPECT_EQ(TextAt(32, 152)->text, "card%d");
    EXPECT_EQ(TextAt(32, 196)->text, "five");
    EXPECT_EQ(TextAt(32, 256), nullptr) << "descriptions only while choosing a card";

    // TextAt returns the first match, so texts left from the previous frame would hide what the
    // next one draws.
    fixture.draws.Clear();
    game.menuRow = 2;
    game.equipMode = 1;
    game.cursorX = 2;
    game.cursorY = 1; // card 6
    DrawEquipment();
    // The row being chosen shows the card under the cursor, 1 * 4 + 2 = 6, not the equipped card
    // 5; the other row keeps its equipped card.
    EXPECT_EQ(TextAt(32, 196)->text, "six");
    EXPECT_EQ(TextAt(32, 152)->text, "card%d");
    const int lines[4] = {256, 286, 316, 346};
    for (int line = 0; line < 4; ++line) {
        ASSERT_NE(TextAt(32, lines[line]), nullptr);
        EXPECT_EQ(TextAt(32, lines[line])->text, std::string(1, static_cast<char>('A' + line)));
    }
    EXPECT_EQ(TextAt(32, 400), nullptr) << "figures on the character row only";

    fixture.draws.Clear();
    game.cursorX = 3; // card 7, locked: no description
    DrawEquipment();
    EXPECT_EQ(TextAt(32, 256), nullptr);

    fixture.draws.Clear();
    game.menuRow = 0;
    // The cursor's x is still 3 and the grid is still open, so this is cell 0 * 4 + 3 = 3. Its
    // real name must not appear, nor its figures.
    game.cursorY = 0; // character 3, locked
    DrawEquipment();
    EXPECT_EQ(TextAt(32, 108)->text, "----");
    EXPECT_EQ(TextAt(32, 400), nullptr);
}

// The figures belong to the character whose name is shown: on the rows that is the selected
// one, wherever the cursor was left.
TEST_F(EquipmentTest, FiguresAreThoseOfTheShownCharacter) {
    game.character = 4;
    game.characterUnlocked[4] = 1;
    game.characterUnlocked[1] = 1;
    game.characterLevel[4] = 9;
    game.characterExp[4] = 1234;
    // The tables are indexed by level, then character. The stored level counts from 0 and is shown
    // one higher, so level 9 reads this entry and prints "LV : 10".
    game.hpTable[9][4] = 321;
    game.mpTable[9][4] = 55;
    game.characterLevel[1] = 0;
    game.hpTable[0][1] = 100;
    game.menuRow = 0;
    game.equipMode = 0;
    game.cursorX = 0;
    // Figures taken from the cursor's cell would be missing here, as character 0 is locked, so
    // finding them proves they come from game.character.
    game.cursorY = 0; // cell 0: character 0, locked
    DrawEquipment();
    ASSERT_NE(TextAt(32, 400), nullptr);
    EXPECT_EQ(TextAt(32, 400)->text, "LV : 10");
    EXPECT_EQ(TextAt(32, 416)->text, "EX : 1234");
    EXPECT_EQ(TextAt(32, 432)->text, "HP : 321");
    EXPECT_EQ(TextAt(160, 432)->text, "MP : 55");

    fixture.draws.Clear();
    game.equipMode = 1;
    // game.character stays 4; with the grid open the cell under the cursor decides, so level 0
    // shows as "LV : 1" with character 1's HP.
    game.cursorX = 1; // character 1 under the cursor
    DrawEquipment();
    EXPECT_EQ(TextAt(32, 400)->text, "LV : 1");
    EXPECT_EQ(TextAt(32, 432)->text, "HP : 100");
    // Every text is drawn twice: the shadow 2 pixels right and down first.
    const auto& texts = fixture.draws.texts;
    // An odd count would make the loop below read past the end at i + 1.
    ASSERT_EQ(texts.size() % 2, 0u);
    for (std::size_t i = 0; i < texts.size(); i += 2) {
        EXPECT_EQ(texts[i].colour, 0xFF404040u);
        EXPECT_EQ(texts[i].x, texts[i + 1].x + 2);
        EXPECT_EQ(texts[i].y, texts[i + 1].y + 2);
        EXPECT_EQ(texts[i].text, texts[i + 1].text);
    }
}

} // namespace
