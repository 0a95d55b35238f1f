#include "game/new_player.h"

#include <algorithm>

#include "game/state.h"

namespace {

// The cards of unlock level 0, two for each character: card 0, and card 6 (card 5 for melfi
// and pellow). gribb carries its fan, card 6, on Z and card 0 on X.
constexpr int kFirstCard1[kCharacters] = {0, 0, 0, 6, 0, 0, 0, 0};
constexpr int kFirstCard2[kCharacters] = {6, 5, 6, 0, 5, 6, 6, 6};
constexpr int kOpenCharacters = 2; // zaruk and melfi; clears open the others

} // namespace

void SetNewPlayerProgress() {
    for (int c = 0; c < kCharacters; ++c) {
        game.characterUnlocked[c] = c < kOpenCharacters ? 1 : 0;
        for (int k = 0; k < kCardsPerCharacter; ++k) {
            game.cardUnlocked[k][c] = k == kFirstCard1[c] || k == kFirstCard2[c] ? 1 : 0;
        }
        game.equippedCard1[c] = kFirstCard1[c];
        game.equippedCard2[c] = kFirstCard2[c];
        game.characterExp[c] = 0;
        game.characterLevel[c] = 0;
    }
    std::fill(std::begin(game.stageOpen), std::end(game.stageOpen), 0);
    game.stageOpen[0] = 1;
    for (auto& record : game.clearRecord)
        std::fill(std::begin(record), std::end(record), 0);
}
