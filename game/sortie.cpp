// Scene 5, the sortie screen: first the difficulty, then one of the 50 stages; Z on an open
// stage starts its battle with the stage's music and object count.

#include <algorithm>

#include "formats/stage_files.h"
#include "game/image_list.h"
#include "game/input_record.h"
#include "game/picture.h"
#include "game/scenes.h"
#include "game/sound_lists.h"
#include "game/state.h"
#include "game/test_seed.h"

namespace {

// Indexes into kEffectEntries; they have to follow any renumbering of that table.
constexpr int kDecideEffect = 0;
constexpr int kRefusedEffect = 16;
constexpr int kCursorEffect = 18;
constexpr int kCancelEffect = 43;

// Values of game.menuRow while this scene runs. Other menu screens use the same field, so leaving
// for the main menu sets it back to 0.
constexpr int kStepDifficulty = 0;
constexpr int kStepStage = 1;
constexpr int kStageColumns = 10;
constexpr int kStageRows = 5;

// Stages 1-45 in groups of five from track 3, 46-49 track 12, 50 track 13.
int TrackOfStage(int stage) {
    if (stage >= 50) {
        return 13;
    }
    if (stage >= 46) {
        return 12;
    }
    // Integer division makes the groups of five: stages 1-5 give 3, stage 6 gives 4 and stage 45
    // gives 3 + 44 / 5 = 11.
    return 3 + (stage - 1) / 5;
}

// Turns the grid cursor into a stage index from 0 to 49: column 3 in row 2 is 23, which is stage
// 24. The equipment screen moves the same cursor fields, so both are clamped before they can index
// stageOpen.
int CursorStage() {
    return std::clamp(game.cursorX, 0, kStageColumns - 1) +
           kStageColumns * std::clamp(game.cursorY, 0, kStageRows - 1);
}

void UpdateDifficultyStep() {
    if (IsNewlyPressed(game.input, kInputZ)) {
        game.menuRow = kStepStage;
        PlayEffect(kDecideEffect);
    }
    // Tested after Z, so when both are pressed in one frame the return to the main menu wins and
    // menuRow ends at 0.
    if (IsNewlyPressed(game.input, kInputX)) {
        game.scene = kSceneMainMenu;
        game.menuRow = 0;
        game.equipMode = 0;
        PlayEffect(kCancelEffect);
    }
    if (IsNewlyPressed(game.input, kInputUp)) {
        // With two rows, +1 and +3 both flip between 0 and 1, so up and down do the same and the
        // cursor wraps; the columns work alike.
        game.difficultyRow = (game.difficultyRow + 1) % 2;
        PlayEffect(kCursorEffect);
    }
    if (IsNewlyPressed(game.input, kInputDown)) {
        game.difficultyRow = (game.difficultyRow + 3) % 2;
        PlayEffect(kCursorEffect);
    }
    if (IsNewlyPressed(game.input, kInputLeft)) {
        game.difficultyColumn = (game.difficultyColumn + 1) % 2;
        PlayEffect(kCursorEffect);
    }
    if (IsNewlyPressed(game.input, kInputRight)) {
        game.difficultyColumn = (game.difficultyColumn + 3) % 2;
        PlayEffect(kCursorEffect);
    }
    // Computed after the arrow keys, so a move made in the same frame as Z still counts. Row 1 in
    // column 0 gives 1 (Normal), row 0 in column 1 gives 2 (Hard).
    game.difficulty = game.difficultyRow + 2 * game.difficultyColumn;
}

// Clears what the last battle left behind and switches the scene; loadRequest makes the battle
// scene load the stage. `s` is the index from 0, while game.stage counts from 1 and must be set
// before the object count and the track are looked up from it.
void StartBattle(int s) {
    game.loadRequest = 1;
    game.scene = kSceneBattle;
    game.battleFrame = 0;
    game.gameOver = 0;
    game.gameOverTimer = 0;
    game.stageCleared = 0;
    game.clearTimer = 0;
    game.stageExp = 0;
    game.wave = 0;
    game.paused = 0;
    PlayEffect(kDecideEffect);
    game.stage = s + 1;
    game.objectCount = formats::stage_files::ObjectCountOfStage(game.stage);
    PlayMusic(TrackOfStage(game.stage));
    SeedBattleForTest();
}

void UpdateStageStep() {
    if (IsNewlyPressed(game.input, kInputZ)) {
        const int s = CursorStage();
        if (game.stageOpen[s] != 0) {
            StartBattle(s);
        } else {
            PlayEffect(kRefusedEffect);
        }
    }
    if (IsNewlyPressed(game.input, kInputX)) {
        game.menuRow = kStepDifficulty;
        PlayEffect(kCancelEffect);
    }
    if (IsNewlyPressed(game.input, kInputUp)) {
        // Adding one less than the size steps back without a negative remainder: row 0 goes to (0
        // + 4) % 5 = 4. The +6, +9 and +11 below wrap in the same way.
        game.cursorY = (game.cursorY + 4) % kStageRows;
        PlayEffect(kCursorEffect);
    }
    if (IsNewlyPressed(game.input, kInputDown)) {
        game.cursorY = (game.cursorY + 6) % kStageRows;
        PlayEffect(kCursorEffect);
    }
    if (IsNewlyPressed(game.input, kInputLeft)) {
        game.cursorX = (game.cursorX + 9) % kStageColumns;
        PlayEffect(kCursorEffect);
    }
    if (IsNewlyPressed(game.input, kInputRight)) {
        game.cursorX = (game.cursorX + 11) % kStageColumns;
        PlayEffect(kCursorEffect);
    }
}

} // namespace

void UpdateSortie() {
    // One step a frame: the Z that chooses the difficulty does not also choose a stage.
    if (game.menuRow == kStepDifficulty) {
        UpdateDifficultyStep();
    } else {
        UpdateStageStep();
    }
}

void DrawSortie() {
    DrawPicture(ImageOf("menu2"), RECT{0, 0, 640, 480}, RECT{0, 0, 640, 480});
    DrawPicture(ImageOf("menu"), RECT{0, 0, 576, 48}, RECT{32, 16, 608, 64});
    DrawPicture(ImageOf("menu"), RECT{304, 192, 912, 256}, RECT{16, 80, 624, 144});
    DrawPicture(ImageOf("menu"), RECT{304, 256, 912, 560}, RECT{16, 160, 624, 464});
    // Drawn before the stage pictures, so the cursor's glow lies beneath them; both grids step by
    // 56 pixels.
    if (game.menuRow == kStepStage) {
        DrawPicture(ImageOf("menu"), RECT{320, 768, 379, 828},
                    CellAt(37 + 56 * game.cursorX, 165 + 56 * game.cursorY, 59, 60), kWhite,
                    kBlendAdd);
    }
    const int difficulty = std::clamp(game.difficulty, 0, kDifficulties - 1);
    for (int s = 0; s < kStages; ++s) {
        const RECT destination =
            CellAt(52 + 56 * (s % kStageColumns), 180 + 56 * (s / kStageColumns), 32, 32);
        // Any non-zero value opens a stage (the choice takes it), so it is drawn open too.
        if (game.stageOpen[s] != 0) {
            // The sheets hold eight pictures a row while the screen shows ten, so index 10 is cut
            // from column 2 of row 1, at (64, 32), but drawn first in the second screen row.
            const RECT cell = CellAt((s % 8) * 32, (s / 8) * 32, 32, 32);
            DrawPicture(game.clearRecord[s][difficulty] == 1 ? ImageOf("st_all")
                                                             : ImageOf("st_all_m"),
                        cell, destination);
        } else {
            // The locked picture is the sheet's cell 50, right after the last stage: column 2, row
            // 6.
            DrawPicture(ImageOf("st_all_m"), RECT{64, 192, 96, 224}, destination);
        }
    }
    BeginText();
    PrintShadowedText(52, 88, kWhite, "Easy");
    PrintShadowedText(52, 116, kWhite, "Normal");
    PrintShadowedText(172, 88, kWhite, "Hard");
    PrintShadowedText(172, 116, kWhite, "Frantic");
    EndText();
    DrawPicture(ImageOf("menu"), RECT{320, 560, 500, 614},
                RECT{5 + 120 * game.difficultyColumn, 78 + 28 * game.difficultyRow,
                     149 + 120 * game.difficultyColumn, 121 + 28 * game.difficultyRow});
}
