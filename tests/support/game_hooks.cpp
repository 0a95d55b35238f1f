/*
 * Keeps one script and two call counts in a global that the hooks and the test functions share.
 * GameInit and GameMain raise their count before running the script, so a script that asks for the
 * count sees its own call included.
 */
#include "support/game_hooks.h"

#include <utility>

#include "frame/game_hooks.h"
#include "frame/message_loop.h"

namespace {

struct GameHooksState {
    test_support::GameScript script;
    int initCalls = 0;
    int mainCalls = 0;
};

GameHooksState g_hooks;

} // namespace

namespace test_support {

void SetGameScript(GameScript script) {
    g_hooks.script = std::move(script);
    g_hooks.initCalls = 0;
    g_hooks.mainCalls = 0;
}

int GameInitCalls() {
    return g_hooks.initCalls;
}

int GameMainCalls() {
    return g_hooks.mainCalls;
}

void RunGameLoop(const std::function<void(int frame)>& eachFrame, int maxFrames) {
    // The limit is tested first, so a maxFrames of 3 allows at most three MessageLoop calls.
    for (int frame = 0; frame < maxFrames && MessageLoop() != 0; ++frame) {
        if (eachFrame) {
            eachFrame(frame);
        }
    }
}

} // namespace test_support

int GameInit() {
    ++g_hooks.initCalls;
    if (g_hooks.script.init) {
        g_hooks.script.init();
    }
    return 1;
}

void GameMain(int argc, char** argv) {
    ++g_hooks.mainCalls;
    if (g_hooks.script.main) {
        g_hooks.script.main(argc, argv);
    }
}
