// Scene 3, the main menu: two entries, sortie and equipment. Entered with a load request it
// reads the save tables and the data tables; in every frame it unlocks the cards that the
// characters' levels have reached, one per character a frame, each saved at once.

#include "game/data_tables.h"
#include "game/image_list.h"
#include "game/input_record.h"
#include "game/picture.h"
#include "game/save_tables.h"
#include "game/scenes.h"
#include "game/sound_lists.h"
#include "game/state.h"

namespace {

constexpr int kDecideEffect = 0;
constexpr int kCursorEffect = 18;
constexpr int kEntries = 2; // 0 sortie, 1 equipment

// For each character the first card its level has reached that is still locked.
void UnlockCards() {
    for (int c = 0; c < kCharacters; ++c) {
        for (int k = 0; k < kCardsPerCharacter; ++k) {
            if (game.characterLevel[c] >= game.cardUnlockLevel[k][c] &&
                game.cardUnlocked[k][c] == 0) {
                game.cardUnlocked[k][c] = 1;
                WriteUnlockedCards();
                break;
            }
        }
    }
}

void OpenScene(int scene) {
    game.scene = scene;
    game.menuRow = 0;
    game.equipMode = 0;
    game.cursorX = 0;
    game.cursorY = 0;
    PlayEffect(kDecideEffect);
}

} // namespace

void UpdateMainMenu() {
    if (game.loadRequest == 1) {
        game.loadRequest = 0;
        ReadSaveTables();
        ReadMenuDataTables();
    }
    UnlockCards();

    if (IsNewlyPressed(game.input, kInputZ)) {
        if (game.menuRow == 0) {
            game.difficultyColumn = 0;
            game.difficultyRow = 0;
            OpenScene(kSceneSortie);
        } else {
            OpenScene(kSceneEquipment);
        }
        // The cursor keys of this frame belong to the menu only: moved now, they would be
        // the new screen's step (the sortie's stage step before any difficulty is chosen).
        return;
    }
    // With two entries both keys toggle; both newly pressed toggle twice.
    if (IsNewlyPressed(game.input, kInputUp)) {
        game.menuRow = (game.menuRow + 1) % kEntries;
        PlayEffect(kCursorEffect);
    }
    if (IsNewlyPressed(game.input, kInputDown)) {
        game.menuRow = (game.menuRow + 3) % kEntries;
        PlayEffect(kCursorEffect);
    }
}

void DrawMainMenu() {
    DrawPicture(ImageOf("menu2"), RECT{0, 0, 640, 480}, RECT{0, 0, 640, 480});
    DrawPicture(ImageOf("menu"), RECT{0, 0, 576, 48}, RECT{32, 16, 608, 64});
    DrawPicture(ImageOf("menu"), RECT{0, 48, 128, 176}, RECT{32, 80, 160, 208});
    DrawPicture(ImageOf("menu"), RECT{128, 48, 544, 188}, RECT{192, 80, 608, 220});
    const bool sortie = game.menuRow == 0;
    DrawPicture(ImageOf("menu"), RECT{320, 560, 500, 614},
                sortie ? RECT{2, 89, 182, 139} : RECT{2, 127, 182, 177});

    BeginText();
    if (sortie) {
        PrintShadowedText(206, 96, kWhite, "出撃するステージを選択して");
        PrintShadowedText(206, 126, kWhite, "ゲームを開始します。");
    } else {
        PrintShadowedText(206, 96, kWhite, "出撃するキャラクターと");
        PrintShadowedText(206, 126, kWhite, "装備するスペルカードを２つ");
        PrintShadowedText(206, 156, kWhite, "選択します。");
    }
    EndText();
}
