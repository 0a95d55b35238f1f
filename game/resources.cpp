/*
 * Creates the resources that drawing needs, then hands over to the main loop. The title picture is
 * loaded first because the loading screen is cut from it, and that screen stays up while the
 * remaining pictures load. Depth buffer and fonts follow, all stored in the shared game state.
 */
#include "game/resources.h"

#include "draw2d/font.h"
#include "draw2d/font_buffer.h"
#include "draw2d/font_sprite.h"
#include "game/draw.h"
#include "game/state.h"
#include "game/states.h"
#include "graphics/device.h"
#include "graphics/surface.h"
#include "graphics/texture.h"

// 22 single-byte characters and the two bytes of × make 24.
static_assert(kLoadingCharacterBytes == 24, "the × is two CP932 bytes");

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr D3DCOLOR kBlack = 0xFF000000;

} // namespace

void LoadImage(int image) {
    game.images[image] = CreateTextureFromArchive(
        kImageArchive, kImageKeys[static_cast<std::size_t>(image)], 1, nullptr);
}

void ShowLoadingPicture() {
    Present();
    ClearTarget(kBlack);
    if (BeginScene() != 0) {
        RECT dst;
        RECT src;
        // Source and destination are both 128 x 32, so the picture is not scaled.
        SetRect(&dst, 480, 430, 608, 462);
        SetRect(&src, 640, 480, 768, 512); // "NOW LOADING" of the title sheet
        DrawImage(ImageOf("title"), &dst, 0.0f, &src, 0, kWhite, kBlendNormal);
        EndScene();
    }
    // Shows what was just drawn; without it the loading picture would stay in the back buffer
    // during the long load.
    Present();
}

int PrepareResourceState::Run() {
    constexpr int kTitle = ImageOf("title");
    // The loop below starts after the title, so any key placed before it would never be loaded.
    static_assert(kTitle == 0, "the title picture comes first");
    LoadImage(kTitle);
    ShowLoadingPicture();
    for (int image = kTitle + 1; image < kImageCount; ++image) {
        LoadImage(image);
    }

    game.depthBuffer = CreateDepthBuffer(kScreenWidth, kScreenHeight, nullptr);
    game.depthBuffer->SetDepthStencil();

    game.fontBuffer = new CFontBuffer();
    // The characters go in before the font sheet is created from this buffer.
    game.fontBuffer->Append(kLoadingCharacters, kLoadingCharacterBytes);
    game.fontSprite = CreateFontSprite(game.fontBuffer, 256, 1, "ＭＳ ゴシック", 16, 0, nullptr);
    game.mainFont = CreateFontObject("ＭＳ Ｐゴシック", 18, 0, 1, nullptr);
    game.mainFont->SetTarget(kFontTargetBackBuffer, nullptr);
    game.largeFont = CreateFontObject("ＭＳ Ｐゴシック", 36, 0, 1, nullptr);
    game.largeFont->SetTarget(kFontTargetBackBuffer, nullptr);
    return ChangeTo(kStateMainLoop);
}
