// The controls of one frame for the scene tests: the given controls newly pressed, nothing
// else held.
#pragma once

#include <initializer_list>

#include "game/input_record.h"
#include "game/draw.h"
#include "game/state.h"

namespace game_test {

inline void Press(std::initializer_list<int> controls = {}) {
    game.input = InputRecord{};
    for (int control : controls) {
        game.input.pairs[control].now = 1;
    }
}

// The rectangle as {left, top, right, bottom}, for comparisons.
struct Box {
    int left, top, right, bottom;
    bool operator==(const Box&) const = default;
};
inline Box BoxOf(const RECT& r) {
    return Box{static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
               static_cast<int>(r.bottom)};
}

} // namespace game_test
