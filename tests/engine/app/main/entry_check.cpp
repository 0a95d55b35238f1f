// A program on the engine's own entry point (mirel_main): main keeps the process's
// arguments for GameMain and runs the frame through WinMain. Run as
//   test_engine_app_entry first second
// it exits with 0 when GameMain received exactly those arguments after the program path.

#include <cstring>
#include <string>

#include <unistd.h>

#include "frame/app_settings.h"
#include "frame/game_hooks.h"
#include "frame/message_loop.h"

int GameInit() {
    // A name of its own, so that no other run holds the single-instance lock.
    static const std::string name = "MirelEntry-" + std::to_string(getpid());
    SetApplicationName(name.c_str());
    SetWindowMode(1);
    SetFrameRate(0);
    return 1;
}

void GameMain(int argc, char** argv) {
    const bool received = argc == 3 && argv[0] != nullptr && std::strcmp(argv[1], "first") == 0 &&
                          std::strcmp(argv[2], "second") == 0 && argv[3] == nullptr;
    PostQuitMessage(received ? 0 : 1);
    while (MessageLoop() != 0) {
    }
}
