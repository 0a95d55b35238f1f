/*
 * Plays one battle on the global game state and reports how it ended. PlayBattle resets that
 * state, reads the tables, has PrepareProgress and StartSortie bring it to the start of the stage,
 * then loops over policy input, battle update, camera and drawing. The order matters throughout:
 * the card choice needs the tables, and the random draws must come in the same sequence for a seed
 * to replay the same battle. The trace functions only read the state and write to stderr.
 */
#include "play/battle_run.h"

#include <algorithm>
#include <cmath>

#include "game/battle/battle.h"
#include "game/battle/waves.h"
#include "game/data_path.h"
#include "game/data_tables.h"
#include "game/projection.h"
#include "game/random.h"
#include "game/scenes.h"
#include "game/state.h"
#include "play/policy.h"
#include "win32/win32_kernel.h"

namespace velkan::play {
namespace {

constexpr int kStageStep = 1; // the sortie's stage step
constexpr int kStageColumns = 10;
// A card whose shots fly this far (speed x life frames, map px) fights from a distance.
constexpr int kRangedReach = 96;

// The main loop's camera: the view on the player's record, with the shake's count down.
void PlaceCamera() {
    // Clamped so that a player index outside the table still reads a record.
    const int player = std::clamp(game.playerIndex, 0, kObjectTable - 1);
    const float x = game.objects[player].x;
    const float y = game.objects[player].y;
    // The counter indexes shakeTable, so it is brought into range before the lookup. It then falls
    // by one a call and rests at 0, where entry 0 is still added to the camera.
    game.shakeCounter = std::clamp(game.shakeCounter, 0, kShakeSteps - 1);
    game.cameraX = static_cast<float>((x - y) * kIsoScale - kViewHalfWidth);
    game.cameraY = static_cast<float>((x + y) * kIsoScale - kViewHalfHeight +
                                      game.shakeTable[game.shakeCounter]);
    game.shakeCounter = std::max(game.shakeCounter - 1, 0);
}

// Gives the game state the progress a player would bring to this stage. It runs after the data
// tables are read, since the unlock levels and BestCards depend on them.
void PrepareProgress(const BattleSetup& setup) {
    const int c = setup.character;
    for (int k = 0; k < kCharacters; ++k)
        game.characterUnlocked[k] = 1;
    game.characterLevel[c] = setup.level;
    game.characterExp[c] = setup.experience;
    // The main menu's unlock rule: a card opens once the level reaches its unlock level.
    for (int k = 0; k < kCardsPerCharacter; ++k) {
        // The table is indexed by card first, then character. Only the played character's cards
        // are set.
        game.cardUnlocked[k][c] = setup.level >= game.cardUnlockLevel[k][c] ? 1 : 0;
    }
    BestCards(c, setup.level, &game.equippedCard1[c], &game.equippedCard2[c]);
    game.character = c;
    game.stageOpen[setup.stage - 1] = 1;
}

// The sortie screen at its stage step with the cursor on the stage, and Z newly pressed.
bool StartSortie(const BattleSetup& setup) {
    game.scene = kSceneSortie;
    game.menuRow = kStageStep;
    // The difficulties lie in a grid of two rows, filled column by column: difficulty 2 is row 0,
    // column 1, and difficulty 3 is row 1, column 1.
    game.difficultyRow = setup.difficulty % 2;
    game.difficultyColumn = setup.difficulty / 2;
    game.difficulty = setup.difficulty;
    // Stages count from 1 and the cursor from 0, so stage 23 is column 2, row 2.
    game.cursorX = (setup.stage - 1) % kStageColumns;
    game.cursorY = (setup.stage - 1) / kStageColumns;
    // Clearing the whole record first leaves Z without an earlier press, which makes the press
    // below a new one.
    game.input = InputRecord{};
    game.input.pairs[kInputZ].now = 1;
    UpdateSortie();
    // Success means the sortie has switched to the battle scene and asked for a load. Whether the
    // stage really loads shows only after the first battle update.
    return game.scene == kSceneBattle && game.loadRequest == 1;
}

// Prints one frame's state: the player and the keys held, the number of live shots that can hurt
// enemies, and the policy's target if it has one. A negative target means none, which is why it is
// checked before it is used as an index.
void Trace(const Policy& policy) {
    const BattleObject& p = game.objects[std::clamp(game.playerIndex, 0, kObjectTable - 1)];
    std::fprintf(
        stderr,
        "frame %5d wave %2d enemies %3d player (%6.0f %6.0f) v (%5.2f %5.2f) facing %.0f "
        "hp %5.0f/%5.0f mp %4.0f/%4.0f cards %d %d keys %c%c%c%c%c%c%c target %d%s\n",
        game.battleFrame, game.wave, CountEnemies(), p.x, p.y, p.vx, p.vy, p.facing, p.hp, p.maxHp,
        p.mp, p.maxMp, p.card1, p.card2, IsHeld(game.input, kInputUp) ? 'U' : '.',
        IsHeld(game.input, kInputRight) ? 'R' : '.', IsHeld(game.input, kInputDown) ? 'D' : '.',
        IsHeld(game.input, kInputLeft) ? 'L' : '.', IsHeld(game.input, kInputZ) ? 'Z' : '.',
        IsHeld(game.input, kInputX) ? 'X' : '.', IsHeld(game.input, kInputShift) ? 'S' : '.',
        policy.target, policy.resting ? " resting" : "");
    int shots = 0;
    for (int i = 0; i < std::clamp(game.objectCount, 0, kObjectTable); ++i) {
        const BattleObject& o = game.objects[i];
        shots += o.alive == 1 && o.type == kObjectShot && o.hurtsEnemies == 1 ? 1 : 0;
    }
    std::fprintf(stderr, "            %d player shots\n", shots);
    if (policy.target >= 0) {
        const BattleObject& e = game.objects[policy.target];
        std::fprintf(stderr, "            target id %d (%6.0f %6.0f) hp %6.0f alpha %.2f\n", e.id,
                     e.x, e.y, e.hp, e.alpha);
    }
}

// A line for every loss of HP: how much, and what was within 120 px.
void TraceHit(float* lastHp) {
    // The last HP is renewed on each call, also after healing, so a course of 100, 80, 90, 85
    // reports losses of 20 and 5. The list shows the objects as they stand after the update; a
    // bullet already gone by then is missing from it.
    const BattleObject& p = game.objects[std::clamp(game.playerIndex, 0, kObjectTable - 1)];
    if (p.hp < *lastHp) {
        std::fprintf(stderr, "frame %5d hit %.0f (hp %.0f):", game.battleFrame, *lastHp - p.hp,
                     p.hp);
        const int visited = std::clamp(game.objectCount, 0, kObjectTable);
        for (int i = 0; i < visited; ++i) {
            const BattleObject& o = game.objects[i];
            if (o.alive != 1 || (o.type != kObjectEnemy && o.type != kObjectShot)) continue;
            if (o.type == kObjectShot && o.hurtsPlayer != 1) continue;
            const float d = std::hypot(o.x - p.x, o.y - p.y);
            if (d < 120)
                std::fprintf(stderr, " %s %d at %.0f", o.type == 1 ? "enemy" : "bullet", o.id, d);
        }
        std::fprintf(stderr, "\n");
    }
    *lastHp = p.hp;
}

} // namespace

// Picks the first card in up to two passes and the second in one more, skipping cards above the
// level. With nothing unlocked both results are card 0; with a single unlocked card both are that
// card.
void BestCards(int character, int level, int* card1, int* card2) {
    // Rank: the unlock level, then (of equal levels) a card that reaches its enemies from a
    // distance, then the lower card.
    const auto rank = [&](int k) {
        const WeaponRecord& w = game.weaponTable[character * kCardsPerCharacter + k];
        const bool ranged = w.speed * w.life * 4 >= kRangedReach;
        // Doubling the unlock level leaves room for reach to decide ties only: a ranged card of
        // level 10 ranks 21, still below a close one of level 11 at 22.
        return 2 * game.cardUnlockLevel[k][character] + (ranged ? 1 : 0);
    };
    const auto ranged = [&](int k) {
        const WeaponRecord& w = game.weaponTable[character * kCardsPerCharacter + k];
        // With a reach of 96 the product of speed and life must be at least 24, so speed 3 with
        // life 8 just counts as ranged.
        return w.speed * w.life * 4 >= kRangedReach;
    };
    int first = -1;
    int second = -1;
    // Z: the best ranged card when there is one (the policy fights from a distance), else the
    // best card; X: the best of the others.
    for (const bool needRanged : {true, false}) {
        // The second pass, over all unlocked cards, runs only if the first found no ranged one.
        // The strict comparison keeps the lower card on equal rank.
        for (int k = 0; k < kCardsPerCharacter; ++k) {
            if (game.cardUnlockLevel[k][character] > level || (needRanged && !ranged(k))) continue;
            if (first < 0 || rank(k) > rank(first)) first = k;
        }
        if (first >= 0) break;
    }
    for (int k = 0; k < kCardsPerCharacter; ++k) {
        if (k == first || game.cardUnlockLevel[k][character] > level) continue;
        if (second < 0 || rank(k) > rank(second)) second = k;
    }
    *card1 = std::max(first, 0);
    *card2 = second >= 0 ? second : *card1;
}

// A start that fails returns early with the setup and the cards filled in and the remaining
// numbers at 0.
BattleResult PlayBattle(const std::string& folder, const BattleSetup& setup) {
    BattleResult result{};
    result.stage = setup.stage;
    result.character = setup.character;
    result.difficulty = setup.difficulty;
    result.level = setup.level;
    result.outcome = Outcome::kNotStarted;

    game.Reset();
    // The data root must be set before the readers below, and after the reset of the state.
    SetDataRoot(folder.c_str());
    ReadExpTable();
    ReadMenuDataTables();
    ReadWeaponTable();
    game.objectCount = 1000;
    game.expTableLoaded = 1;
    PrepareProgress(setup);
    result.card1 = game.equippedCard1[setup.character];
    result.card2 = game.equippedCard2[setup.character];

    // Seeded before the sortie update, so that C runtime draws made while the stage starts also
    // follow from the seed.
    crt_srand(setup.seed);
    if (!StartSortie(setup)) return result;
    Policy policy;
    StartPolicy(policy, setup.seed);

    // Starting from 0 makes the first TraceHit call just note the HP without reporting a loss.
    float lastHp = 0;
    for (int frame = 0; frame < setup.frameLimit; ++frame) {
        // The policy sees the state left by the previous frame, and its input is in place before
        // the battle update reads it. The frame's random number is drawn between the two; moving
        // it would shift the sequence of draws.
        game.input = DecideInput(policy, game.input);
        game.frameRandom = GameRand();
        UpdateBattle();
        game.frameCounter += 1;
        if (game.scene != kSceneBattle) break; // the stage did not load
        // The camera follows the player's position after the update and must be set before the
        // drawing.
        PlaceCamera();
        if (setup.draw) DrawBattle();
        if (setup.traceEvery > 0) {
            if (game.battleFrame % setup.traceEvery == 0) Trace(policy);
            TraceHit(&lastHp);
        }
        if (game.stageCleared == 1 || game.gameOver == 1) break;
    }

    if (setup.traceEvery > 0) {
        for (int i = 0; i < std::clamp(game.objectCount, 0, kObjectTable); ++i) {
            const BattleObject& o = game.objects[i];
            if (o.alive == 1 && o.type == kObjectEnemy) {
                std::fprintf(stderr, "left: enemy %d at (%.0f %.0f) hp %.0f\n", o.id, o.x, o.y,
                             o.hp);
            }
        }
    }
    // Taken after the loop, so the result describes the state after the last update.
    const BattleObject& player = game.objects[std::clamp(game.playerIndex, 0, kObjectTable - 1)];
    result.frames = game.battleFrame;
    // The cast drops the fraction, so 0.6 HP left is reported as 0.
    result.hp = static_cast<std::int32_t>(player.hp);
    result.maxHp = static_cast<std::int32_t>(player.maxHp);
    result.enemiesLeft = CountEnemies();
    result.wave = game.wave;
    // The scene is tested first, then the clear before the fall, so a battle that sets both flags
    // in one frame counts as cleared. A frame limit of 0 ends as time up, since the loop does not
    // run.
    if (game.scene != kSceneBattle) {
        result.outcome = Outcome::kNotStarted;
    } else if (game.stageCleared == 1) {
        result.outcome = Outcome::kCleared;
    } else if (game.gameOver == 1) {
        result.outcome = Outcome::kLost;
    } else {
        result.outcome = Outcome::kTimeUp;
    }
    return result;
}

} // namespace velkan::play
