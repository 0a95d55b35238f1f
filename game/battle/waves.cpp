// Waves and the stage clear.

#include "game/battle/waves.h"

#include <algorithm>

#include "game/battle/enemy_table.h"
#include "game/battle/spawn.h"
#include "game/battle/stage_load.h"
#include "game/save_tables.h"
#include "game/sound_lists.h"
#include "game/state.h"

namespace {

constexpr int kClearFrames = 600;
constexpr int kFinalStage = 50;

// Experience for a clear: base + (stage - 1) x per stage, by difficulty.
struct ClearReward {
    int base;
    int perStage;
};
constexpr ClearReward kClearRewards[kDifficulties] = {{500, 20}, {600, 30}, {700, 50}, {800, 80}};

void SpawnWaveEnemy(int column, int line, int value, void*) {
    if (value == 1 || value % 10 != game.wave) return;
    const int id = value - game.wave;
    if (FindEnemyKind(id) == nullptr) return;
    BattleObject* enemy = SpawnObject(kObjectEnemy, id);
    if (enemy != nullptr) PlaceStageEnemy(*enemy, id, column, line, 0.0f);
}

void UnlockCharacters() {
    const int stage = game.stage;
    const int difficulty = game.difficulty;
    if (stage >= 3) game.characterUnlocked[2] = 1;
    if (stage >= 6) game.characterUnlocked[3] = 1;
    if (stage >= 10) game.characterUnlocked[4] = 1;
    if (stage >= 15 && difficulty >= 1) game.characterUnlocked[5] = 1;
    if (stage >= 15 && difficulty >= 2) game.characterUnlocked[6] = 1;
    if (difficulty == 3) game.characterUnlocked[7] = 1;
}

// The 601st frame of the clear: sys4, sys5, sys1 and sys6 in this order, then the scene.
void FinishClear() {
    const bool stageInRange = game.stage >= 1 && game.stage <= kStages;
    const bool difficultyInRange = game.difficulty >= 0 && game.difficulty < kDifficulties;
    WriteCharacterProgress();
    if (stageInRange && game.stage < kFinalStage) game.stageOpen[game.stage] = 1;
    WriteOpenStages();
    UnlockCharacters();
    WriteUnlockedCharacters();
    if (stageInRange && difficultyInRange) game.clearRecord[game.stage - 1][game.difficulty] = 1;
    WriteClearRecords();
    if (game.stage != kFinalStage) {
        game.scene = kSceneMainMenu;
        game.menuRow = 0;
        game.loadRequest = 1;
        PlayMusic(1);
    } else {
        PlayMusic(2);
        game.scene = kSceneEnding;
        game.endingTimer = 0;
        game.endingStep = 0;
        std::fill(std::begin(game.endingAlpha), std::end(game.endingAlpha), 0);
    }
}

} // namespace

int CountEnemies() {
    int count = 0;
    const int visited = VisitedRecords();
    for (int i = 0; i < visited; ++i) {
        if (game.objects[i].alive == 1 && game.objects[i].type == kObjectEnemy) ++count;
    }
    return count;
}

void RunWaves() {
    if (CountEnemies() != 0 || game.wave >= kLastWave) return;
    game.wave += 1;
    ReadStageEnemies(SpawnWaveEnemy, nullptr);
}

int ClearExperience() {
    const ClearReward& reward = kClearRewards[std::clamp(game.difficulty, 0, 3)];
    return reward.base + (game.stage - 1) * reward.perStage;
}

void RunStageClear() {
    // Settled: the clear also waits for the last wave re-read, so a stage whose wave digits
    // leave a gap is not cleared before its later waves have come.
    if (CountEnemies() == 0 && game.wave >= kLastWave && game.stageCleared == 0 &&
        game.gameOver == 0) {
        game.stageCleared = 1;
        game.clearTimer = 0;
        game.characterExp[game.character] += ClearExperience();
    }
    if (game.stageCleared != 1) return;
    const int before = game.clearTimer;
    game.clearTimer += 1;
    if (before >= kClearFrames) FinishClear();
}
