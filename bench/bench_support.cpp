/*
 * Sets up and tears down what a benchmark runs in: a temporary program folder and a headless
 * device. The folder object comes first when both are used, because its constructor moves the
 * current directory and starts the log. The module mask given to StartDevice must be given again
 * to StopDevice, which keeps no record of what was started.
 */
#include "bench_support.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include <unistd.h>

#include "draw2d/font.h"
#include "draw2d/font_sprite.h"
#include "draw2d/sprite.h"
#include "frame/app_settings.h"
#include "frame/log.h"
#include "frame/math_table.h"
#include "graphics/device.h"
#include "graphics/effect_blend.h"
#include "graphics/surface.h"
#include "graphics/texture.h"
#include "render3d/camera.h"
#include "render3d/model.h"
#include "render3d/shader.h"
#include "win32/win32_testing.h"

namespace bench_support {

namespace fs = std::filesystem;

// Links nothing, so the empty program folder path is never used.
ProgramFolder::ProgramFolder(const char* tag) : ProgramFolder(tag, fs::path(), {}) {}

ProgramFolder::ProgramFolder(const char* tag, const fs::path& programFolder,
                             std::initializer_list<const char*> linked) {
    std::string pattern = std::string("/tmp/velkan-") + tag + "-XXXXXX";
    // mkdtemp replaces the X's inside `pattern`, which is why it needs the writable buffer. On
    // failure `path_` stays empty, Ready() is false and the destructor does nothing.
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    std::error_code error;
    for (const char* name : linked) {
        // The error_code overload does not throw: a link that cannot be made is passed over, and
        // Ready() still returns true.
        fs::create_directory_symlink(programFolder / name, path_ / name, error);
    }
    // The order matters: the current directory is derived from the module name, and the log's
    // relative name is resolved in that directory.
    win32_testing::SetModuleFileName((path_ / "Velkan.exe").string());
    SetCurrentDirectoryToExe();
    SetLogFile("debug.log");
    StartLogFile();
}

ProgramFolder::~ProgramFolder() {
    if (path_.empty()) return;
    DiscardLogFile();
    std::error_code error;
    // remove_all deletes the symbolic links themselves and does not follow them, so the linked
    // program folders keep their contents.
    fs::remove_all(path_, error);
}

int StartDevice(unsigned modules) {
    // The final 0 keeps a value already in the environment, so a real driver can be chosen from
    // outside. Both must be set before the device starts.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    InitializeMathTable();
    SetWindowMode(1);
    SetScreenSize(640, 480);
    // The || chain stops at the first failure; what had started by then is left running, with no
    // undo here.
    if (InitializeDirectXGraphics() != 1 || InitializeTexture() != 1 || InitializeSurface() != 1)
        return 0;
    // Text needs the 2D modules as well, so kModulesText alone (2 & 3 = 2) also starts effects and
    // sprites.
    if ((modules & (kModules2D | kModulesText)) != 0 &&
        (InitializeEffect() != 1 || InitializeSprite() != 1))
        return 0;
    if ((modules & kModulesText) != 0 && (InitializeFont() != 1 || InitializeFontSprite() != 1))
        return 0;
    if ((modules & kModules3D) != 0 &&
        (InitializeCamera() != 1 || InitializeShader() != 1 || InitializeModel() != 1))
        return 0;
    return 1;
}

void StopDevice(unsigned modules) {
    if ((modules & kModules3D) != 0) {
        DestroyModel();
        DestroyShader();
        DestroyCamera();
    }
    if ((modules & kModulesText) != 0) {
        DestroyFontSprite();
        DestroyFont();
    }
    // The same mask as in StartDevice, so a text-only start has its sprites and effects stopped
    // too.
    if ((modules & (kModules2D | kModulesText)) != 0) {
        DestroySprite();
        DestroyEffect();
    }
    DestroySurface();
    DestroyTexture();
    DestroyDirectXGraphics();
}

} // namespace bench_support
