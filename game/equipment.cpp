// Scene 4, the equipment screen: three rows (the character, the card on Z, the card on X);
// Z on a row opens its grid at the current choice, Z in the grid takes an unlocked cell, X
// goes back a level; leaving the screen saves the equipped cards.

#include <algorithm>

#include "game/image_list.h"
#include "game/input_record.h"
#include "game/picture.h"
#include "game/save_tables.h"
#include "game/scenes.h"
#include "game/sound_lists.h"
#include "game/state.h"

namespace {

constexpr int kDecideEffect = 0;
constexpr int kRefusedEffect = 16;
constexpr int kCursorEffect = 18;
constexpr int kCancelEffect = 43;

// The values of game.menuRow. The two card rows also serve as indices into `cards` in DrawTexts,
// so their numbers must stay 1 and 2.
constexpr int kRowCharacter = 0;
constexpr int kRowCard1 = 1;
constexpr int kRowCard2 = 2;
constexpr int kRows = 3;
constexpr int kGridColumns = 4;
constexpr int kCardGridRows = 4;
constexpr int kCharacterGridRows = 2;

// Cards each character has; the other cells of its 16 are empty.
constexpr int kCardCount[kCharacters] = {15, 14, 15, 16, 16, 12, 12, 12};

constexpr D3DCOLOR kRowHighlight = 0x80FFFFFF;

// The indices the screen reads, held to their tables whatever the state holds.
int SelectedCharacter() {
    // The clamp affects only what is read; game.character itself is not corrected.
    return std::clamp(game.character, 0, kCharacters - 1);
}
int CardIndex(int card) {
    return std::clamp(card, 0, kCardsPerCharacter - 1);
}
// Levels count from 0 here and in the HP and MP tables; DrawTexts adds 1 for display.
int Level(int c) {
    return std::clamp(game.characterLevel[c], 0, kHighestLevel);
}

// Points into the state, so the same call serves for reading the current card and storing a new
// one. Every row but kRowCard1 gives the X card, so callers rule out the character row first.
int* EquippedCardOfRow(int row) {
    const int c = SelectedCharacter();
    return row == kRowCard1 ? &game.equippedCard1[c] : &game.equippedCard2[c];
}

int GridRows() {
    return game.menuRow == kRowCharacter ? kCharacterGridRows : kCardGridRows;
}

// The cell under the grid cursor, within the grid of the current row.
int CursorCell() {
    return std::clamp(game.cursorX, 0, kGridColumns - 1) +
           kGridColumns * std::clamp(game.cursorY, 0, GridRows() - 1);
}

void PlaceCursorOn(int cell) {
    game.cursorX = cell % kGridColumns;
    game.cursorY = cell / kGridColumns;
}

// The tests are separate, not an else chain, so keys pressed in the same frame act one after
// another: Up with Z opens the grid of the row just moved to.
void UpdateRowChoice() {
    if (IsNewlyPressed(game.input, kInputUp)) {
        // Adding 2 modulo 3 steps back by one without a negative operand: row 0 goes to 2.
        game.menuRow = (game.menuRow + 2) % kRows;
        PlaceCursorOn(0);
        PlayEffect(kCursorEffect);
    }
    if (IsNewlyPressed(game.input, kInputDown)) {
        // Adding 4 modulo 3 steps forward by one: row 2 goes to 0.
        game.menuRow = (game.menuRow + 4) % kRows;
        PlaceCursorOn(0);
        PlayEffect(kCursorEffect);
    }
    if (IsNewlyPressed(game.input, kInputZ)) {
        game.equipMode = 1;
        PlaceCursorOn(game.menuRow == kRowCharacter ? SelectedCharacter()
                                                    : CardIndex(*EquippedCardOfRow(game.menuRow)));
        PlayEffect(kDecideEffect);
    }
    if (IsNewlyPressed(game.input, kInputX)) {
        game.scene = kSceneMainMenu;
        game.menuRow = 0;
        PlayEffect(kCancelEffect);
        // Choices made in the grids change only the state; this call writes them out, once, on
        // leaving the screen.
        WriteEquippedCards();
    }
}

void UpdateGridChoice() {
    // The cursor wraps at the height of the open grid, 2 lines for characters and 4 for cards.
    const int rows = GridRows();
    if (IsNewlyPressed(game.input, kInputUp)) {
        game.cursorY = (game.cursorY + rows - 1) % rows;
        PlayEffect(kCursorEffect);
    }
    if (IsNewlyPressed(game.input, kInputDown)) {
        game.cursorY = (game.cursorY + rows + 1) % rows;
        PlayEffect(kCursorEffect);
    }
    if (IsNewlyPressed(game.input, kInputLeft)) {
        game.cursorX = (game.cursorX + kGridColumns - 1) % kGridColumns;
        PlayEffect(kCursorEffect);
    }
    if (IsNewlyPressed(game.input, kInputRight)) {
        game.cursorX = (game.cursorX + kGridColumns + 1) % kGridColumns;
        PlayEffect(kCursorEffect);
    }
    if (IsNewlyPressed(game.input, kInputZ)) {
        const int k = CursorCell();
        if (game.menuRow == kRowCharacter) {
            if (game.characterUnlocked[k] == 1) {
                // Equipped cards are stored per character, so this also switches both card rows to
                // the new character's own pair.
                game.character = k;
                game.equipMode = 0;
                PlayEffect(kDecideEffect);
            } else {
                // A locked cell changes nothing and leaves the grid open for another try.
                PlayEffect(kRefusedEffect);
            }
        } else if (game.cardUnlocked[k][SelectedCharacter()] == 1) {
            *EquippedCardOfRow(game.menuRow) = k;
            game.equipMode = 0;
            PlayEffect(kDecideEffect);
        } else {
            PlayEffect(kRefusedEffect);
        }
    }
    if (IsNewlyPressed(game.input, kInputX)) {
        // Closes the grid without storing the cell under the cursor, so the earlier choice stands.
        game.equipMode = 0;
        PlayEffect(kCancelEffect);
    }
}

// Cells lie 80 pixels apart across and 96 down, starting at (320, 96): cell 6 is at (480, 192).
RECT GridCell(int cell, int width, int height) {
    return CellAt(320 + 80 * (cell % kGridColumns), 96 + 96 * (cell / kGridColumns), width, height);
}

void DrawGrid() {
    const int c = SelectedCharacter();
    if (game.menuRow == kRowCharacter) {
        for (int i = 0; i < kCharacters; ++i) {
            // A locked character leaves its cell blank, whereas DrawGrid shows a picture for
            // locked cards.
            if (game.characterUnlocked[i] == 1) {
                DrawPicture(kCharacterImage + i, RECT{0, 160, 24, 192}, GridCell(i, 48, 64));
            }
        }
        return;
    }
    for (int k = 0; k < kCardsPerCharacter; ++k) {
        RECT source = CellAt(192, 192, 48, 64); // an empty cell
        if (k < kCardCount[c]) {
            source = game.cardUnlocked[k][c] == 1 ? CellAt((k % 5) * 48, (k / 5) * 64, 48, 64)
                                                  : CellAt(144, 192, 48, 64);
        }
        DrawPicture(kSpellImage + c, source, GridCell(k, 48, 64));
    }
}

// The character whose name and figures the screen shows: the one under the cursor while
// choosing a character, else the selected one. The figures are shown when that character
// is unlocked.
int ShownCharacter(bool choosingCharacter) {
    return choosingCharacter ? CursorCell() : SelectedCharacter();
}

void DrawTexts() {
    const int c = SelectedCharacter();
    const bool grid = game.equipMode == 1;
    const bool choosingCharacter = grid && game.menuRow == kRowCharacter;
    const int shown = ShownCharacter(choosingCharacter);

    BeginText();
    // The name of a locked character stays hidden behind dashes, and the test further down leaves
    // out its figures as well.
    if (choosingCharacter && game.characterUnlocked[shown] != 1) {
        PrintShadowedText(32, 108, kWhite, "----");
    } else {
        PrintShadowedText(32, 108, kWhite, "%s", game.characterNames[shown]);
    }
    // The card of each card row: the one under the cursor while choosing on that row.
    int cards[kRows] = {0, CardIndex(game.equippedCard1[c]), CardIndex(game.equippedCard2[c])};
    // While a card is being chosen, the cell under the cursor replaces the equipped card for
    // display only; the state changes when Z is accepted.
    const bool choosingCard = grid && game.menuRow != kRowCharacter;
    if (choosingCard) {
        cards[game.menuRow] = CursorCell();
    }
    // The names form one flat list with 16 entries per character: card 3 of character 2 is entry
    // 35. The name appears even for a locked card, while the description needs an unlocked one.
    PrintShadowedText(32, 152, kWhite, "%s", game.cardNames[c * kCardsPerCharacter + cards[1]]);
    PrintShadowedText(32, 196, kWhite, "%s", game.cardNames[c * kCardsPerCharacter + cards[2]]);
    if (choosingCard && game.cardUnlocked[cards[game.menuRow]][c] == 1) {
        const auto& lines = game.cardDescriptions[c * kCardsPerCharacter + cards[game.menuRow]];
        for (int line = 0; line < kDescriptionLines; ++line) {
            PrintShadowedText(32, 256 + 30 * line, kWhite, "%s", lines[line]);
        }
    }
    // Applies with the grid open or closed, so the figures follow the cursor during the choice and
    // otherwise belong to the selected character.
    if (game.menuRow == kRowCharacter && game.characterUnlocked[shown] == 1) {
        const int level = Level(shown);
        PrintShadowedText(32, 400, kWhite, "LV : %d", level + 1);
        PrintShadowedText(32, 416, kWhite, "EX : %d", game.characterExp[shown]);
        PrintShadowedText(32, 432, kWhite, "HP : %d", game.hpTable[level][shown]);
        PrintShadowedText(160, 432, kWhite, "MP : %d", game.mpTable[level][shown]);
    }
    EndText();
}

} // namespace

void UpdateEquipment() {
    // Just one of the two runs in a frame, so the Z press that opens a grid is not also taken as a
    // choice in it.
    if (game.equipMode == 0) {
        UpdateRowChoice();
    } else {
        UpdateGridChoice();
    }
}

// Paints from back to front: background, panels, row highlight, grid, cursor frame, then the
// texts.
void DrawEquipment() {
    DrawPicture(ImageOf("menu2"), RECT{0, 0, 640, 480}, RECT{0, 0, 640, 480});
    DrawPicture(ImageOf("menu"), RECT{0, 0, 576, 48}, RECT{32, 16, 608, 64});
    DrawPicture(ImageOf("menu"), RECT{0, 192, 272, 336}, RECT{16, 80, 288, 224});
    DrawPicture(ImageOf("menu"), RECT{0, 336, 272, 560}, RECT{16, 240, 288, 464});
    DrawPicture(ImageOf("menu"), RECT{0, 560, 320, 944}, RECT{304, 80, 624, 464});

    if (game.menuRow == kRowCharacter) {
        DrawPicture(ImageOf("menu"), RECT{640, 64, 706, 84}, RECT{32, 108, 128, 128},
                    kRowHighlight);
    } else {
        // The highlight's top edges, 108, 152 and 196, match the text positions in DrawTexts; move
        // them together.
        DrawPicture(ImageOf("menu"), RECT{640, 96, 880, 116},
                    game.menuRow == kRowCard1 ? RECT{32, 152, 272, 172} : RECT{32, 196, 272, 216},
                    kRowHighlight);
    }
    DrawGrid();
    if (game.equipMode == 1) {
        // The frame is larger than a cell and starts 33 pixels left of it and 34 above. It repeats
        // GridCell's spacing of 80 and 96, so a change there is needed here too.
        DrawPicture(ImageOf("menu"), RECT{320, 624, 441, 750},
                    CellAt(287 + 80 * game.cursorX, 62 + 96 * game.cursorY, 121, 126));
    }
    DrawTexts();
}
