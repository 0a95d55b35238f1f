#include "frame/module_order.h"

#include <cstdint>

#include "frame/app_settings.h"
#include "frame/debug_window.h"
#include "frame/ime.h"
#include "frame/input.h"
#include "frame/math_table.h"
#include "frame/system_info.h"
#include "frame/timer.h"
#include "graphics/device.h"
#include "graphics/surface.h"
#include "render3d/camera.h"
#include "render3d/model.h"
#include "render3d/perticle.h"
#include "render3d/primitive3d.h"
#include "render3d/scene.h"
#include "render3d/shader.h"

// Each module's steps join these orders where they stand below as the module is built; the
// comments mark the places of those still to come, and of the start-up lines drawn into the
// window (DrawStartupText).

int InitializeModules() {
    const std::uint32_t flags = GetUseFlags();

    CoInitialize(nullptr);
    LogSystemInfo();
    InitializeTimer();
    InitializeMathTable();
    InitializeIme();

    if ((flags & kUseGraphics) != 0) {
        // Start-up line " -> Initialize DirectXGraphics..."
        if (InitializeDirectXGraphics() == 0) {
            return 0;
        }
        InitializeCamera();
        InitializeShader();
        // InitializeTexture, InitializeSprite
        InitializeScene();
        InitializeModel();
        InitializeSurface();
        // InitializeListSprite, InitializeFont, InitializeFontSprite,
        // InitializeFontFx, InitializeSheet, InitializePrimitive
        InitializePrimitive3D();
        InitializePerticle();
        // InitializeEffect
    }
    if ((flags & kUseInput) != 0) {
        // Start-up line " -> Initialize Directinput..."
        InitializeDirectInput(GetInstanceHandle());
    }
    // kUseSound: InitializeDirectSound, then " -> Initialize DirectSound...".
    // kUseDirectMusic: InitializeDirectMusic, then " -> Initialize DirectMusic...".
    // kUseDirectShow: InitializeDirectShow, then " -> Initialize DirectShow...".
    // kUseDirectPlay: " -> Initialize DirectPlay...", then InitializeDirectPlay.
    // kUseMediaStream: " -> Initialize MediaStream...", then InitializeMediaStream.
    // kUseMci: " -> Initialize MCI...", then InitializeMci.
    return 1;
}

void FinalizeModules() {
    const std::uint32_t flags = GetUseFlags();

    DestroyTimer();
    DestroyMathTable();
    ReleaseIme();
    CloseDebugWindow();

    // kUseMci: DestroyMci. kUseMediaStream: DestroyMediaStream. kUseDirectPlay:
    // DestroyDirectPlay. kUseDirectShow: DestroyDirectShow. kUseDirectMusic:
    // DestroyDirectMusic. kUseSound: DestroyDirectSound.
    if ((flags & kUseInput) != 0) {
        DestroyDirectInput();
    }
    if ((flags & kUseGraphics) != 0) {
        // DestroyEffect
        DestroyPerticle();
        DestroyPrimitive3D();
        // DestroyPrimitive, DestroySheet, DestroyFontFx, DestroyFontSprite, DestroyFont,
        // DestroyListSprite, DestroySprite
        DestroyScene();
        DestroyModel();
        DestroyShader();
        DestroySurface();
        // DestroyTexture
        DestroyCamera();
        DestroyDirectXGraphics(); // the device goes last
    }

    CoUninitialize();
}
