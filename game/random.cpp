/*
 * Draws each number from the installed source, or from crt_rand without one.
 */
#include "game/random.h"

#include "frame/app_settings.h"

namespace {

int (*randSource)() = nullptr;

} // namespace

int GameRand() {
    return randSource != nullptr ? randSource() : crt_rand();
}

void SetGameRandSource(int (*source)()) {
    randSource = source;
}
