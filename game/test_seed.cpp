/*
 * Reseeds the C run-time generator from decimal text in the environment; unset, empty or partly
 * numeric text such as "12x" leaves the generator alone and logs nothing.
 */
#include "game/test_seed.h"

#include <cstdlib>

#include "frame/app_settings.h"
#include "frame/log.h"
#include "game/state.h"

void SeedBattleForTest() {
    const char* text = std::getenv("VELKAN_TEST_SEED");
    if (text == nullptr || text[0] == '\0') return;
    char* end = nullptr;
    const unsigned long seed = std::strtoul(text, &end, 10);
    if (*end != '\0') return;
    crt_srand(static_cast<unsigned int>(seed));
    Log("test seed %lu: stage %d starts at frame %d\n", seed, game.stage, game.frameCounter);
}
