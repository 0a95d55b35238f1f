// The player's part of the battle frame: movement, dash and friction from the controls, the
// pause, the weapon record of the card in use, MP regeneration, the end of invulnerability,
// the game-over countdown, the towers' hit flash and the difficulty factors.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/battle/battle.h"
#include "game/battle/spawn.h"
#include "game/battle/stage_load.h"
#include "game/input_record.h"
#include "game/save_tables.h"
#include "game/sound_lists.h"
#include "game/state.h"

namespace {

constexpr int kShiftlessCharacter = 2; // LShift does nothing for tovan
constexpr int kDashCharacter = 3;      // gribb dashes further
constexpr int kFastCasterCharacter = 4; // pellow regains MP twice as fast while slow
constexpr int kSureFootedCharacter = 7; // quenby does not slide on ice

constexpr int kDashReadyGauge = 60; // a dash needs more than this
constexpr int kFreeGauge = 9;       // the dash slides until the gauge reaches this
constexpr int kHitSlideFrames = 4;  // and a hit for this many frames
constexpr int kInvulnerableFrames = 31;
constexpr int kGameOverFrames = 400;
constexpr int kTowerFlashFrames = 3;
constexpr int kEffectDash = 48;

constexpr double kPairStep = 1.0;
constexpr double kSingleStep = 0.8761017;
constexpr double kRightStep = 0.7071136; // Right alone moves a little slower

constexpr float kSlidingSpeed = 2.0f;

bool IsSlipperyGround() {
    return (game.tileSet == 3 || game.tileSet == 13 || game.tileSet == 23) &&
           game.character != kSureFootedCharacter;
}

float Speed(const BattleObject& player) {
    return std::sqrt(player.vx * player.vx + player.vy * player.vy);
}

void Scale(BattleObject& player, double factor) {
    player.vx = static_cast<float>(player.vx * factor);
    player.vy = static_cast<float>(player.vy * factor);
}

// One row of the direction table: `facing`, then the steps along x and y in units of m.
struct DirectionRow {
    float facing;
    double dx;
    double dy;
};

// The first row whose keys are held, or null.
const DirectionRow* HeldDirection() {
    static constexpr DirectionRow kUpRight = {0, 0, -kPairStep};
    static constexpr DirectionRow kRightDown = {2, kPairStep, 0};
    static constexpr DirectionRow kDownLeft = {4, 0, kPairStep};
    static constexpr DirectionRow kLeftUp = {6, -kPairStep, 0};
    static constexpr DirectionRow kUp = {7, -kSingleStep, -kSingleStep};
    static constexpr DirectionRow kRight = {1, kRightStep, -kRightStep};
    static constexpr DirectionRow kDown = {3, kSingleStep, kSingleStep};
    static constexpr DirectionRow kLeft = {5, -kSingleStep, kSingleStep};
    const bool up = IsHeld(game.input, kInputUp);
    const bool right = IsHeld(game.input, kInputRight);
    const bool down = IsHeld(game.input, kInputDown);
    const bool left = IsHeld(game.input, kInputLeft);
    if (up && right) return &kUpRight;
    if (right && down) return &kRightDown;
    if (down && left) return &kDownLeft;
    if (left && up) return &kLeftUp;
    if (up) return &kUp;
    if (right) return &kRight;
    if (down) return &kDown;
    if (left) return &kLeft;
    return nullptr;
}

void Move(BattleObject& player) {
    // LShift slows and keeps the facing (strafing), except for the character it does nothing
    // for.
    const bool shift = IsHeld(game.input, kInputShift) && game.character != kShiftlessCharacter;
    game.shiftFactor = shift ? 0.6f : 1.0f;

    const DirectionRow* direction = HeldDirection();
    if (direction != nullptr) {
        const float m = game.moveFactor * game.characterSpeed * game.shiftFactor;
        player.vx = static_cast<float>(player.vx + direction->dx * m);
        player.vy = static_cast<float>(player.vy + direction->dy * m);
        if (!shift) player.facing = direction->facing;
    }

    if (IsNewlyPressed(game.input, kInputC) && player.dashGauge > kDashReadyGauge) {
        PlayEffect(kEffectDash);
        player.dashGauge = 0;
        const float a = std::atan2(player.vy, player.vx); // along +x from rest
        const float k = game.character == kDashCharacter ? 5.0f : 3.0f;
        const float mf = game.moveFactor;
        player.vx = std::cos(a) * k * mf * mf * game.shiftFactor;
        player.vy = std::sin(a) * k * mf * mf * game.shiftFactor;
    }
    player.dashGauge += 1;

    const bool free = player.dashGauge >= kFreeGauge &&
                      !(player.invulnerable == 1 && player.invulnerableCount < kHitSlideFrames);
    const float speed = Speed(player);
    if (IsSlipperyGround() && speed <= kSlidingSpeed) {
        // A slow player glides on ice; the walk shows only while a direction is held
        // (settled: in both cases, free or sliding).
        Scale(player, free ? 0.99 : 0.96);
        if (direction != nullptr) player.walkPhase += 0.5f * Speed(player);
    } else if (free) {
        Scale(player, 0.7);
        player.walkPhase += 0.5f * Speed(player);
    } else {
        Scale(player, 0.96);
    }

    player.x += player.vx;
    player.y += player.vy;
}

void RegainMp(BattleObject& player) {
    if (game.gameOver != 0 || game.frameCounter % 3 != 0 || IsHeld(game.input, kInputZ) ||
        IsHeld(game.input, kInputX) || player.stun != 0) {
        return;
    }
    const bool fast = game.character == kFastCasterCharacter && Speed(player) < 1.0f;
    player.mp += player.maxMp / (fast ? 180 : 360);
    if (player.mp > player.maxMp) player.mp = player.maxMp;
}

void CountGameOver() {
    if (game.gameOver != 1) return;
    const int before = game.gameOverTimer;
    game.gameOverTimer += 1;
    if (before < kGameOverFrames) return;
    WriteCharacterProgress();
    game.scene = kSceneMainMenu;
    game.menuRow = 0;
    game.loadRequest = 1;
    PlayMusic(1);
}

void CountTowerFlashes() {
    const int visited = VisitedRecords();
    for (int i = 0; i < visited; ++i) {
        BattleObject& tower = game.objects[i];
        if (tower.alive != 1 || tower.type != kObjectTower || tower.flash != 1) continue;
        tower.flashCount += 1;
        if (tower.flashCount >= kTowerFlashFrames) {
            tower.flash = 0;
            tower.flashCount = 0;
        }
    }
}

} // namespace

void UpdatePlayer() {
    BattleObject& player = game.objects[game.playerIndex];
    const int character = game.character;

    // A player without MP (a maximum of 0) counts as out of MP, without a division.
    const bool enoughMp = player.maxMp > 0 && player.mp / player.maxMp >= 0.2f;
    game.moveFactor = enoughMp ? 1.0f : character == 0 ? 0.7f : 0.5f;

    if (player.stun == 0 && game.gameOver == 0) Move(player);

    if (IsNewlyPressed(game.input, kInputP) && game.gameOver == 0 && game.stageCleared == 0) {
        game.paused = 1;
        game.pauseCursor = 0;
    }

    const int row = std::clamp(character, 0, kCharacters - 1) * kCardsPerCharacter;
    if (IsHeld(game.input, kInputZ)) {
        const WeaponRecord& weapon = game.weaponTable[row + TableCard(player.card1)];
        std::memcpy(player.weapon, &weapon, sizeof player.weapon);
    } else if (IsHeld(game.input, kInputX)) {
        const WeaponRecord& weapon = game.weaponTable[row + TableCard(player.card2)];
        std::memcpy(player.weapon, &weapon, sizeof player.weapon);
    }

    RegainMp(player);

    if (player.invulnerable == 1) {
        player.invulnerableCount += 1;
        if (player.invulnerableCount >= kInvulnerableFrames) {
            player.invulnerable = 0;
            player.invulnerableCount = 0;
        }
    }

    CountGameOver();
    CountTowerFlashes();

    game.speedFactor = static_cast<float>(0.3 * game.difficulty + 1.4);
    game.difficultyFactor = static_cast<float>(game.difficulty + 1);
}
