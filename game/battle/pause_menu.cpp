// The pause menu: while `paused` is 1 it is the whole battle update (the battle is drawn
// unchanged under the menu). Continue, retry the stage from its files, or quit to the menu.

#include "game/battle/battle.h"
#include "game/input_record.h"
#include "game/sound_lists.h"
#include "game/state.h"

namespace {

enum PauseEntry : int { kContinue = 0, kRetry = 1, kQuit = 2, kPauseEntries = 3 };

constexpr int kEffectDecide = 0;
constexpr int kEffectCursor = 18;

} // namespace

void UpdatePauseMenu() {
    if (IsNewlyPressed(game.input, kInputP)) game.paused = 0;

    if (IsNewlyPressed(game.input, kInputZ)) {
        switch (game.pauseCursor) {
        case kContinue:
            game.paused = 0;
            break;
        case kRetry:
            // The music goes on; the experience already added to the character stays.
            game.paused = 0;
            game.menuRow = 0;
            game.loadRequest = 1;
            game.battleFrame = 0;
            game.gameOver = 0;
            game.gameOverTimer = 0;
            game.stageCleared = 0;
            game.clearTimer = 0;
            game.stageExp = 0;
            game.wave = 0;
            PlayEffect(kEffectDecide);
            break;
        case kQuit:
            game.paused = 0;
            game.scene = kSceneMainMenu;
            game.menuRow = 0;
            game.loadRequest = 1;
            PlayEffect(kEffectDecide);
            PlayMusic(1);
            break;
        default:
            break;
        }
    }

    if (IsNewlyPressed(game.input, kInputUp)) {
        game.pauseCursor -= 1;
        PlayEffect(kEffectCursor);
    }
    if (IsNewlyPressed(game.input, kInputDown)) {
        game.pauseCursor += 1;
        PlayEffect(kEffectCursor);
    }
    game.pauseCursor = (game.pauseCursor + kPauseEntries) % kPauseEntries;
}
