// The depth sort. Its result is that of objectCount bubble passes that swap neighbours whose
// x + y is greater than the next one's. Without a NaN key that is the one stable order by
// x + y, which an insertion sort reaches in one pass plus one move per inversion; frames
// differ little, so this costs about one comparison per record. A NaN key (which compares
// with nothing) would make the bubble passes' result depend on their exact steps, so that
// rare case runs the passes themselves, stopping after a pass without a swap (the later
// passes would change nothing).

#include "game/battle/depth_sort.h"

#include <cmath>

#include "game/battle/spawn.h"
#include "game/state.h"

namespace {

float keys[kObjectTable];

void BubblePasses(int count) {
    for (int pass = 0; pass < count; ++pass) {
        bool swapped = false;
        for (int i = 0; i + 1 < count; ++i) {
            if (keys[i] > keys[i + 1]) {
                game.objectSwap = game.objects[i];
                game.objects[i] = game.objects[i + 1];
                game.objects[i + 1] = game.objectSwap;
                const float key = keys[i];
                keys[i] = keys[i + 1];
                keys[i + 1] = key;
                swapped = true;
            }
        }
        if (!swapped) return;
    }
}

void InsertionSort(int count) {
    for (int i = 1; i < count; ++i) {
        const float key = keys[i];
        if (!(keys[i - 1] > key)) continue;
        game.objectSwap = game.objects[i];
        int j = i;
        while (j > 0 && keys[j - 1] > key) {
            game.objects[j] = game.objects[j - 1];
            keys[j] = keys[j - 1];
            --j;
        }
        game.objects[j] = game.objectSwap;
        keys[j] = key;
    }
}

} // namespace

void SortObjectsByDepth() {
    const int count = VisitedRecords();
    bool anyNaN = false;
    for (int i = 0; i < count; ++i) {
        keys[i] = game.objects[i].x + game.objects[i].y;
        anyNaN = anyNaN || std::isnan(keys[i]);
    }
    if (anyNaN) {
        BubblePasses(count);
    } else {
        InsertionSort(count);
    }
    for (int i = count - 1; i >= 0; --i) {
        if (game.objects[i].alive == 1 && game.objects[i].type == kObjectPlayer) {
            game.playerIndex = i;
            break;
        }
    }
}
