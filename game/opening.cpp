// Scene 0, the opening: the two halves of the title sheet's upper part, each faded in, held
// for 120 frames, faded out, and followed by 120 black frames; then the title. Z skips to
// the title at once.

#include "game/fade.h"
#include "game/image_list.h"
#include "game/input_record.h"
#include "game/picture.h"
#include "game/scenes.h"
#include "game/sound_lists.h"
#include "game/state.h"

namespace {

constexpr int kHoldFrames = 120;
constexpr int kTitleTrack = 0;

// Each step's end is judged on the value before the step: a fade in ends once the alpha was
// 245 or more, a fade out once it was 10 or less, a hold after 120 frames.
bool FadeInStep() {
    const int before = game.openingAlpha;
    FadeIn(game.openingAlpha);
    if (before < kOpaque - kFadeStep) {
        return false;
    }
    game.openingAlpha = kOpaque;
    return true;
}

bool FadeOutStep() {
    const int before = game.openingAlpha;
    FadeOut(game.openingAlpha);
    if (before > kFadeStep) {
        return false;
    }
    game.openingAlpha = 0;
    return true;
}

// Every hold starts its count afresh, the one after the second picture (openingStep 5) included.
bool HoldStep() {
    const int before = game.openingTimer;
    game.openingTimer += 1;
    if (before < kHoldFrames - 1) {
        return false;
    }
    game.openingTimer = 0;
    return true;
}

void ToTitle() {
    game.scene = kSceneTitle;
    PlayMusic(kTitleTrack);
}

} // namespace

void UpdateOpening() {
    // When a step ends, the next one runs in the same frame.
    while (game.scene == kSceneOpening) {
        bool ended = false;
        switch (game.openingStep) {
        case 0:
        case 4:
            ended = FadeInStep();
            break;
        case 2:
        case 6:
            ended = FadeOutStep();
            break;
        case 1:
        case 3:
        case 5:
        case 7:
            ended = HoldStep();
            break;
        default:
            break;
        }
        if (!ended) {
            break;
        }
        if (game.openingStep == 7) {
            game.openingStep = 0;
            game.openingTimer = 0;
            ToTitle();
        } else {
            game.openingStep += 1;
        }
    }

    if (IsNewlyPressed(game.input, kInputZ)) {
        game.openingStep = 0;
        game.openingTimer = 0;
        game.openingAlpha = 0;
        game.difficultyRow = 0;
        game.difficultyColumn = 0;
        game.cursorY = 0;
        game.cursorX = 0;
        ToTitle();
    }
}

void DrawOpening() {
    constexpr RECT kDestination{160, 120, 480, 360};
    const D3DCOLOR colour = AlphaWhite(game.openingAlpha);
    if (game.openingStep >= 0 && game.openingStep <= 2) {
        DrawPicture(ImageOf("title"), RECT{320, 0, 640, 240}, kDestination, colour);
    } else if (game.openingStep >= 4 && game.openingStep <= 6) {
        DrawPicture(ImageOf("title"), RECT{0, 0, 320, 240}, kDestination, colour);
    }
}
