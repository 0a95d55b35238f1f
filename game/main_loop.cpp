// One frame of the game (MainLoopState::Run): input, the current scene's update, its drawing
// and the soft reset.

#include "game/battle/battle.h"
#include "game/battle/view.h"
#include "game/data_tables.h"
#include "game/random.h"
#include "game/scenes.h"
#include "game/sound_lists.h"
#include "game/state.h"
#include "game/states.h"
#include "graphics/device.h"

namespace {

constexpr D3DCOLOR kBlack = 0xFF000000;

void UpdateScene() {
    switch (game.scene) {
    case kSceneOpening:
        UpdateOpening();
        break;
    case kSceneTitle:
        UpdateTitle();
        break;
    case kSceneBattle:
        UpdateBattle();
        break;
    case kSceneMainMenu:
        UpdateMainMenu();
        break;
    case kSceneEquipment:
        UpdateEquipment();
        break;
    case kSceneSortie:
        UpdateSortie();
        break;
    case kSceneEnding:
        UpdateEnding();
        break;
    default:
        break; // nothing but the cleared screen
    }
}

void DrawScene() {
    switch (game.scene) {
    case kSceneOpening:
        DrawOpening();
        break;
    case kSceneTitle:
        DrawTitle();
        break;
    case kSceneBattle:
        DrawBattle();
        break;
    case kSceneMainMenu:
        DrawMainMenu();
        break;
    case kSceneEquipment:
        DrawEquipment();
        break;
    case kSceneSortie:
        DrawSortie();
        break;
    case kSceneEnding:
        DrawEnding();
        break;
    default:
        break;
    }
}

// Every frame's states: no culling, alpha blending, depth test and writes, alpha test
// (reference 1, greater or equal), and stage 0 modulating the texture with the colour.
void SetFrameStates() {
    SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    SetRenderState(D3DRS_ALPHAREF, 1);
    SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
}

} // namespace

int MainLoopState::Run() {
    UpdateInput();
    game.input = ReadInput(game.input);
    game.frameRandom = GameRand();
    if (game.expTableLoaded == 0) {
        ReadExpTable();
        game.objectCount = 1000;
        game.expTableLoaded = 1;
    }

    // A scene switched by its update is drawn as the new scene in this same frame.
    UpdateScene();

    game.frameCounter += 1;
    Present(); // the picture of the previous frame
    ClearTarget(kBlack);
    ClearZBuffer(1.0f);
    // A scene that cannot be begun loses this frame's picture: states, camera, drawing and
    // the shake's count all wait for the next frame.
    if (BeginScene() != 0) {
        SetFrameStates();
        SetBattleCamera();
        DrawScene();
        EndScene();
    }

    if (game.softResetRequest == 1) {
        game.softResetRequest = 0;
        game.scene = kSceneOpening;
        game.openingTimer = 0;
        game.openingAlpha = 0;
        game.openingStep = 0;
        StopMusic();
    }
    return GetId();
}
