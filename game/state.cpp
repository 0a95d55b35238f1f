#include "game/state.h"

#include <memory>

constinit GameState game{};

void GameState::Reset() {
    // Value-initialisation zeroes every member, then the shake table gets its values.
    std::destroy_at(this);
    std::construct_at(this);
}
