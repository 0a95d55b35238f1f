// The spawn rule of the battle table.

#include "game/battle/spawn.h"

#include <algorithm>

#include "game/state.h"

// Hands out battle records, lowest index first, for both SpawnObject forms, which turn -1 into
// null; an end of zero or less finds nothing.
int FindFreeRecord(int end) {
    const int limit = std::min(end, VisitedRecords());
    for (int i = 0; i < limit; ++i) {
        if (game.objects[i].alive == 0) return i;
    }
    return -1;
}

BattleObject* SpawnObject(int type, int id, int end) {
    const int index = FindFreeRecord(end);
    if (index < 0) return nullptr;
    BattleObject& object = game.objects[index];
    object.alive = 1;
    object.type = type;
    object.id = id;
    return &object;
}

BattleObject* SpawnObject(int type, int id) {
    // The table size as end leaves the visited count as the only bound.
    return SpawnObject(type, id, kObjectTable);
}
