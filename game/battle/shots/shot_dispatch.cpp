// Fire, motion and drawing of the player's shots, by character and by shot id.

#include "game/battle/shots/shot_dispatch.h"

#include "game/battle/battle.h"
#include "game/battle/enemy_bullets.h"
#include "game/battle/shots/character_cards.h"
#include "game/battle/shots/shot_common.h"
#include "game/state.h"

namespace {

constexpr int kIdsPerCharacter = 1000;
constexpr int kFirstFiringFrame = 10;

struct CharacterCards {
    void (*fire)();
    void (*move)(int index);
    void (*draw)(int index);
};

// By character; a character without cards fires nothing, and its ids take the common motion
// and draw nothing.
constexpr CharacterCards kCharacterCards[kCharacters] = {
    {FireZarukCards, MoveZarukShot, DrawZarukShot},
    {FireMelfiCards, MoveMelfiShot, DrawMelfiShot},
    {FireTovanCards, MoveTovanShot, DrawTovanShot},
    {FireGribbCards, MoveGribbShot, DrawGribbShot},
    {FirePellowCards, MovePellowShot, DrawPellowShot},
    {FireSanveeCards, MoveSanveeShot, DrawSanveeShot},
    {FireHorvikCards, MoveHorvikShot, DrawHorvikShot},
    {FireQuenbyCards, MoveQuenbyShot, DrawQuenbyShot},
};

// The cards of the character whose ids hold `id`, or null.
const CharacterCards* CardsOfShot(int id) {
    if (id < 0 || IsEnemyBulletId(id)) return nullptr;
    const int character = id / kIdsPerCharacter;
    if (character >= kCharacters) return nullptr;
    return &kCharacterCards[character];
}

} // namespace

void FirePlayerCards() {
    if (game.battleFrame < kFirstFiringFrame || game.gameOver != 0) return;
    const int character = ShotPlayer().id;
    if (character < 0 || character >= kCharacters) return;
    if (kCharacterCards[character].fire != nullptr) kCharacterCards[character].fire();
}

void DispatchShot(int index) {
    const CharacterCards* cards = CardsOfShot(game.objects[index].id);
    if (cards != nullptr && cards->move != nullptr) {
        cards->move(index);
    } else {
        MoveCommonShot(game.objects[index]);
    }
}

void DrawPlayerShot(int index) {
    const CharacterCards* cards = CardsOfShot(game.objects[index].id);
    if (cards != nullptr && cards->draw != nullptr) cards->draw(index);
}
