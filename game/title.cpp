// Scene 1, the title: the title picture and a pulsing "press Z" prompt; Z opens the main
// menu, which then reads the tables.

#include <cmath>

#include "game/image_list.h"
#include "game/input_record.h"
#include "game/picture.h"
#include "game/scenes.h"
#include "game/sound_lists.h"
#include "game/state.h"

namespace {

constexpr int kDecideEffect = 0;
constexpr int kMenuTrack = 1;

// The prompt's alpha, 1-255: 128 + 127 x sin(frameCounter / 10) with the counter divided as
// an integer, so the pulse moves in steps of ten frames (a turn about every 63 frames).
int PromptAlpha(int frameCounter) {
    return static_cast<int>(128 + 127 * std::sin(static_cast<double>(frameCounter / 10)));
}

} // namespace

void UpdateTitle() {
    if (IsNewlyPressed(game.input, kInputZ)) {
        game.scene = kSceneMainMenu;
        game.menuRow = 0;
        game.loadRequest = 1;
        PlayEffect(kDecideEffect);
        PlayMusic(kMenuTrack);
    }
}

void DrawTitle() {
    DrawPicture(ImageOf("title"), RECT{0, 240, 640, 720}, RECT{0, 0, 640, 480});
    DrawPicture(ImageOf("title"), RECT{640, 512, 845, 560}, RECT{116, 292, 321, 340},
                AlphaWhite(PromptAlpha(game.frameCounter)));
}
