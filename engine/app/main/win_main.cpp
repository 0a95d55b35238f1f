// The process entry of a program built on the engine: keeps the arguments for GameMain and
// hands over to WinMain, as the Windows start-up code does.

#include <cstdint>
#include <string>

#include "app/app_main.h"
#include "frame/app_settings.h"

namespace {

// The instance handle of the program's module. Nothing reads through it; Windows loads a
// program's image at this address by default.
const HINSTANCE kProgramInstance =
    reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x00400000));

// The command line after the program's name, the arguments separated by blanks.
std::string CommandLineOf(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            line += ' ';
        }
        line += argv[i];
    }
    return line;
}

} // namespace

int main(int argc, char** argv) {
    SetProgramArguments(argc, argv);
    std::string commandLine = CommandLineOf(argc, argv);
    return WinMain(kProgramInstance, nullptr, commandLine.data(), SW_SHOWNORMAL);
}
