// A whole run of the application in a real window on an X server (run under xvfb-run): the
// game's settings, key and mouse events injected through SDL reaching the game's callbacks
// in order, the log, and a second copy of the program refused while the first runs.
//
//   test_engine_app_xvfb                           the test (the first copy)
//   test_engine_app_xvfb --second-copy <folder>    the second copy it starts

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/app_main.h"
#include "engine/frame/program_folder.h"
#include "frame/app_settings.h"
#include "frame/log.h"
#include "support/file_text.h"
#include "support/game_hooks.h"
#include "win32/sdl_window.h"
#include "win32/win32_testing.h"

extern char** environ;

namespace {

constexpr const char* kSecondCopyFlag = "--second-copy";
constexpr const char* kBoxFile = "second_copy_box.txt";

struct Message {
    UINT message;
    DWORD wParam;
    LONG lParam;
    bool operator==(const Message&) const = default;
};

std::vector<Message> g_messages;

template <UINT kMessage> LONG Record(DWORD wParam, LONG lParam) {
    g_messages.push_back({kMessage, wParam, lParam});
    if (kMessage == WM_KEYDOWN && wParam == static_cast<DWORD>(VK_ESCAPE)) {
        RequestExit();
    }
    return 0;
}

// The game's configuration hook: its settings, in its order.
void GameSettings() {
    SetApplicationName("Korvath");
    SetScreenSize(640, 480);
    SetFrameRate(60);
    SetWindowMode(1);
    SetShowCursor(0);
    SetShowFps(0);
    AddMessageCallback(WM_KEYDOWN, Record<WM_KEYDOWN>);
    AddMessageCallback(WM_SYSKEYDOWN, Record<WM_SYSKEYDOWN>);
    AddMessageCallback(WM_LBUTTONDOWN, Record<WM_LBUTTONDOWN>);
    AddMessageCallback(WM_RBUTTONDOWN, Record<WM_RBUTTONDOWN>);
    AddMessageCallback(WM_LBUTTONUP, Record<WM_LBUTTONUP>);
    AddMessageCallback(WM_RBUTTONUP, Record<WM_RBUTTONUP>);
    AddMessageCallback(WM_MOUSEMOVE, Record<WM_MOUSEMOVE>);
    SetUseFlags(7);
    SetLogFile("debug.log");
    SetShowStartupText(0);
}

// The second copy: refused with the box, which it writes to a file for the first copy.
int RunSecondCopy(const std::string& folder) {
    win32_testing::SetModuleFileName(folder + "/Velkan.exe");
    std::string box;
    win32_testing::SetMessageBoxHook([&](const win32_testing::MessageBoxCall& call) {
        box += call.caption + "|" + call.text + "\n";
        return IDOK;
    });
    test_support::SetGameScript({GameSettings, [](int, char**) { std::abort(); }});
    const int exitCode = ApplicationMain(nullptr);
    test_support::WriteFileBytes(folder + "/" + kBoxFile, box);
    return exitCode;
}

int StartSecondCopy(const std::string& folder) {
    std::string self = "/proc/self/exe";
    std::string flag = kSecondCopyFlag;
    std::string folderArgument = folder;
    char* arguments[] = {self.data(), flag.data(), folderArgument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, arguments, environ) != 0) {
        return -1;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

void PushKey(SDL_Window* window, SDL_Scancode scancode, SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(window);
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
}

void PushButton(SDL_Window* window, Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = SDL_GetWindowID(window);
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

void PushMotion(SDL_Window* window, int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(window);
    event.motion.state = SDL_BUTTON_LMASK;
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
}

TEST(ApplicationInRealWindowTest, RunsTheGameSettingsInARealWindow) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    test_support::ProgramFolder folder;
    // The single-instance lock of this run lives in the test's own folder, so that other
    // runs on the machine neither block it nor see it.
    setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
    win32_testing::FakeClock clock;
    win32_testing::ScopedClock scopedClock(clock);
    int secondCopyExit = -1;
    std::string logWhileRunning;

    test_support::SetGameScript(
        {GameSettings, [&](int, char**) {
             const HWND window = GetWindowHandle();
             ASSERT_NE(window, nullptr);
             SDL_Window* sdlWindow = win32_internal::SdlWindowOf(window);
             ASSERT_NE(sdlWindow, nullptr);
             int width = 0;
             int height = 0;
             SDL_GetWindowSize(sdlWindow, &width, &height);
             EXPECT_EQ(width, 640);
             EXPECT_EQ(height, 480);
             EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), "Korvath");
             RECT client{};
             GetClientRect(window, &client);
             EXPECT_EQ(client.right - client.left, 640);
             EXPECT_EQ(client.bottom - client.top, 480);

             secondCopyExit = StartSecondCopy(folder.Path());
             logWhileRunning = test_support::ReadFileBytes(folder.File("debug.log")).value_or("");

             PushKey(sdlWindow, SDL_SCANCODE_A, SDLK_a);
             PushButton(sdlWindow, SDL_MOUSEBUTTONDOWN, 100, 50);
             PushMotion(sdlWindow, 120, 60);
             PushButton(sdlWindow, SDL_MOUSEBUTTONUP, 120, 60);
             PushKey(sdlWindow, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
             test_support::RunGameLoop(nullptr, 600);
         }});

    EXPECT_EQ(ApplicationMain(nullptr), 0);
    EXPECT_EQ(test_support::GameMainCalls(), 1);

    // The pointer of the X server may add moves of its own: only the injected one counts.
    std::vector<Message> messages;
    for (const Message& message : g_messages) {
        if (message.message != WM_MOUSEMOVE || message.lParam == MAKELPARAM(120, 60)) {
            messages.push_back(message);
        }
    }
    const std::vector<Message> expected = {
        {WM_KEYDOWN, 'A', 0},
        {WM_LBUTTONDOWN, static_cast<DWORD>(MK_LBUTTON), static_cast<LONG>(MAKELPARAM(100, 50))},
        {WM_MOUSEMOVE, static_cast<DWORD>(MK_LBUTTON), static_cast<LONG>(MAKELPARAM(120, 60))},
        {WM_LBUTTONUP, 0, static_cast<LONG>(MAKELPARAM(120, 60))},
        {WM_KEYDOWN, static_cast<DWORD>(VK_ESCAPE), 0},
    };
    ASSERT_EQ(messages.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(messages[i].message, expected[i].message) << i;
        EXPECT_EQ(messages[i].wParam, expected[i].wParam) << i;
        // The key messages' lParam carries scan codes and flags; the mouse's the point.
        if (expected[i].message != WM_KEYDOWN) {
            EXPECT_EQ(messages[i].lParam, expected[i].lParam) << i;
        }
    }

    // The second copy was refused with the box, and left the running copy's log alone.
    EXPECT_EQ(secondCopyExit, 0);
    EXPECT_EQ(test_support::ReadFileBytes(folder.File(kBoxFile)), "Error|2重起動は出来ません\n");
    const std::string startLine =
        "\n-------------------------->> Start Application <<--------------------------\n\n";
    const std::string exitLine =
        "\n-------------------------->> Exit Application <<--------------------------\n\n";
    EXPECT_NE(logWhileRunning.find(startLine), std::string::npos);
    const std::string log = test_support::ReadFileBytes(folder.File("debug.log")).value_or("");
    EXPECT_EQ(log.compare(0, logWhileRunning.size(), logWhileRunning), 0);
    const std::size_t start = log.find(startLine);
    const std::size_t exit = log.find(exitLine);
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(exit, std::string::npos);
    EXPECT_LT(start, exit);
    // The log is CP932: "■" is 0x81 0xA1.
    EXPECT_NE(log.find("\x81\xA1 Directory  : "), std::string::npos);
    EXPECT_NE(log.find("Destroy DirectInput"), std::string::npos);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], kSecondCopyFlag) == 0) {
        return RunSecondCopy(argv[2]);
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
