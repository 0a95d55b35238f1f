/*
 * Puts the game into a repeatable heavy battle and draws it without the main loop. Loading comes
 * first, since the start only fills in fields of the global `game` and leaves the stage load as a
 * request for a later update. Drawing reads that same state, so the caller runs the battle's
 * update between calls.
 */
#include "battle_support.h"

#include "game/battle/battle.h"
#include "game/battle/view.h"
#include "game/data_tables.h"
#include "game/state.h"
#include "game/states.h"
#include "graphics/device.h"
#include "win32/win32_kernel.h"

namespace bench_support {

int LoadBattleData() {
    game.Reset();
    PrepareResourceState prepare;
    // The && chain stops at the first failure, so neither table is read unless the state's run
    // ended in the main loop.
    const int ready = prepare.Run() == kStateMainLoop && ReadHpTable() == 1 && ReadMpTable() == 1;
    // Runs whatever `ready` holds, and its result does not enter the returned value.
    ReadExpTable();
    return ready;
}

void StartBusiestBattle(int character) {
    game.scene = kSceneBattle;
    game.stage = kBusiestStage;
    game.character = character;
    game.difficulty = kBusiestDifficulty;
    game.objectCount = kBusiestStageRecords;
    game.battleFrame = game.gameOver = game.gameOverTimer = 0;
    game.stageCleared = game.clearTimer = game.stageExp = game.wave = game.paused = 0;
    game.input = InputRecord{};
    game.loadRequest = 1;
    // The fixed seed makes each start draw the same random sequence, so repeated runs can be
    // compared.
    crt_srand(kBusiestSeed);
}

void DrawBattleFrame() {
    game.frameCounter += 1;
    // Shows what the previous call drew; this call's picture waits in the back buffer until the
    // next one.
    Present();
    ClearTarget(0xFF000000);
    ClearZBuffer(1.0f);
    // No scene is open here, so EndScene is skipped too; the frame counter has already advanced.
    if (BeginScene() == 0) return;
    // The main loop's states: no culling, alpha blending, depth test and writes, alpha test
    // (reference 1, greater or equal), and stage 0 modulating the texture with the colour.
    SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    // With reference 1 and greater-or-equal, only pixels of alpha 0 are dropped, and they write no
    // depth either.
    SetRenderState(D3DRS_ALPHAREF, 1);
    SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    // In stage 0 there is no earlier stage, so D3DTA_CURRENT means the diffuse colour.
    SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    SetBattleCamera();
    DrawBattle();
    EndScene();
}

} // namespace bench_support
