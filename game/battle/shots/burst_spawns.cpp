// Pieces and blasts left by bursts.

#include "game/battle/shots/burst_spawns.h"

#include "game/battle/shots/shot_common.h"
#include "game/battle/spawn.h"
#include "game/random.h"
#include "game/sound_lists.h"
#include "game/state.h"

namespace {

constexpr int kPieceReserve = 100;
constexpr int kStrikeAge = 10;
constexpr int kStrikeCycle = 20;
constexpr int kJitterSpan = 16;
constexpr int kJitterHalf = 8;

} // namespace

int WholeTableEnd() {
    return VisitedRecords();
}

// The end is worked out from the records visited now, so it shifts as that count changes: 500
// visited gives 400, and 100 or fewer gives zero or less.
int AllButLastHundredEnd() {
    return VisitedRecords() - kPieceReserve;
}

BattleObject* MakePiece(const BattleObject& burst, int end, int effect) {
    // The next id is what selects the piece's own motion and picture: burst 6051 leaves 6052.
    BattleObject* piece = SpawnObject(kObjectShot, burst.id + 1, end);
    if (piece == nullptr) return nullptr;
    PlayEffect(effect);
    piece->hurtsEnemies = 0;
    piece->hurtsTowers = 0;
    piece->hurtsPlayer = 0;
    piece->diesOnHit = 0;
    piece->age = 0;
    piece->vx = 0;
    piece->vy = 0;
    piece->heading = 0;
    piece->headingStep = 0;
    piece->damage = burst.damage;
    piece->towerDamage = burst.towerDamage;
    piece->radius = burst.radius;
    piece->x = burst.x;
    piece->y = burst.y;
    return piece;
}

// Offsets start from the burst, not from where the piece stands, so a second call does not add up.
void JitterPiece(BattleObject& piece, const BattleObject& burst) {
    piece.x = burst.x + static_cast<float>(GameRand() % kJitterSpan) - kJitterHalf;
    piece.y = burst.y + static_cast<float>(GameRand() % kJitterSpan) - kJitterHalf;
}

BattleObject* LeaveOnePiece(BattleObject& burst, int end, int effect, bool jitter,
                            bool movesWhileWaiting, int lastAge) {
    BattleObject* piece = MakePiece(burst, end, effect);
    // The jitter still reads the burst, so the removal comes last.
    if (piece != nullptr) {
        if (jitter) JitterPiece(*piece, burst);
        RemoveObject(burst);
        return piece;
    }
    // Reached only after a failed try; with a lastAge of 10 the burst still tries at age 11, then
    // ends.
    if (movesWhileWaiting) MoveShot(burst);
    if (burst.age > lastAge) RemoveObject(burst);
    return nullptr;
}

void MovePieceUntil(BattleObject& piece, bool hurtsPlayerToo, int lastAge) {
    // Rewritten every frame, so the flags drop again at age 11; a lastAge of 30 or more would let
    // it strike again at age 30.
    const int strikes = piece.age % kStrikeCycle == kStrikeAge ? 1 : 0;
    piece.hurtsEnemies = strikes;
    piece.hurtsTowers = strikes;
    if (hurtsPlayerToo) piece.hurtsPlayer = strikes;
    if (piece.age > lastAge) RemoveObject(piece);
}
