// How objects enter and leave the battle table. A spawn takes the lowest record whose `alive`
// is 0 among the visited records and writes `alive`, `type` and `id`; its caller then writes
// the fields its kind lists, and every other field keeps what the record held. Removing a
// record only clears `alive`.
#pragma once

#include <algorithm>

#include "game/battle/battle_object.h"
#include "game/state.h"

// The records every battle loop visits: 0 to objectCount - 1, held within the table. Inline:
// the passes ask for it in their inner loops.
inline int VisitedRecords() {
    return std::clamp(game.objectCount, 0, kObjectTable);
}

// The lowest free record below `end` (itself held to the visited records), or -1.
int FindFreeRecord(int end);

// A new object of `type` and `id` in the lowest free visited record (below `end` when given:
// the bursts that leave the last records alone), or null when every record is in use.
BattleObject* SpawnObject(int type, int id);
BattleObject* SpawnObject(int type, int id, int end);

inline void RemoveObject(BattleObject& object) {
    object.alive = 0;
}
