// Scriptable stand-ins for the two program hooks (GameInit, GameMain) that the engine calls,
// for the engine's own tests. A test installs a script; without one both hooks do nothing.
#pragma once

#include <functional>
#include <utility>

namespace test_support {

struct GameScript {
    std::function<void()> init;            // runs inside GameInit
    std::function<void(int, char**)> main; // runs inside GameMain
};

// Installs `script` and zeroes the call counts.
void SetGameScript(GameScript script);

int GameInitCalls();
int GameMainCalls();

// The hooks run inside the main loop the game would run: MessageLoop until it returns 0,
// with `eachFrame` called after every MessageLoop that returned 1 (frame number from 0).
// Gives up after `maxFrames` frames, so a test whose quit never comes still ends.
void RunGameLoop(const std::function<void(int frame)>& eachFrame, int maxFrames = 1000);

// Installs a script for the lifetime of the object.
class ScopedGameScript {
public:
    explicit ScopedGameScript(GameScript script) { SetGameScript(std::move(script)); }
    ~ScopedGameScript() { SetGameScript({}); }
    ScopedGameScript(const ScopedGameScript&) = delete;
    ScopedGameScript& operator=(const ScopedGameScript&) = delete;
};

} // namespace test_support
