// Scene 9, the ending: six pictures, one after another, each faded in and later out on a
// fixed timeline; after frame 7101 the opening starts again without music. No key ends it.

#include "game/fade.h"
#include "game/image_list.h"
#include "game/picture.h"
#include "game/scenes.h"
#include "game/sound_lists.h"
#include "game/state.h"

namespace {

constexpr int kPictures = 6;
constexpr int kLastFrame = 7101;

// The frames at which the steps 1-11 begin; step 2i fades picture i in, step 2i + 1 out.
constexpr int kStepStarts[2 * kPictures - 1] = {1000, 1030, 2000, 2030, 3000, 3030,
                                                4000, 4030, 5000, 5030, 7000};

} // namespace

void UpdateEnding() {
    game.endingTimer += 1;
    for (int step = 1; step < 2 * kPictures; ++step) {
        if (game.endingTimer == kStepStarts[step - 1]) {
            game.endingStep = step;
        }
    }
    if (game.endingStep >= 0 && game.endingStep < 2 * kPictures) {
        int& alpha = game.endingAlpha[game.endingStep / 2];
        if (game.endingStep % 2 == 0) {
            FadeIn(alpha);
        } else {
            FadeOut(alpha);
        }
    }
    if (game.endingTimer >= kLastFrame) {
        game.scene = kSceneOpening;
        game.openingTimer = 0;
        game.openingAlpha = 0;
        game.openingStep = 0;
        StopMusic();
    }
}

void DrawEnding() {
    constexpr RECT kScreen{0, 0, 640, 480};
    constexpr RECT kUpper{0, 0, 640, 480};
    constexpr RECT kLower{0, 480, 640, 960};
    const int sheets[3] = {ImageOf("ending1"), ImageOf("ending2"), ImageOf("ending3")};
    for (int i = 0; i < kPictures; ++i) {
        DrawPicture(sheets[i / 2], i % 2 == 0 ? kUpper : kLower, kScreen,
                    AlphaWhite(game.endingAlpha[i]));
    }
}
