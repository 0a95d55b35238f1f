/*
 * Starts and stops the engine's modules by walking constant tables from top to bottom, so a row's
 * position is its place in the order. A row pairs a module flag with a pointer to the module's own
 * steps, and both walks pass it through the same selection test, against flags read once at the
 * head of the call. The start walk also draws progress lines and can end early, while the stop
 * walk runs to its end. A third table is not walked here but handed to the device layer ahead of
 * the first start step. A module that needs both steps has to be entered in both tables.
 */
#include "app/module_order.h"

#include <cstdint>

#include "frame/app_settings.h"
#include "frame/debug_window.h"
#include "frame/ime.h"
#include "frame/input.h"
#include "frame/math_table.h"
#include "frame/network.h"
#include "frame/module_steps.h"
#include "frame/startup_text.h"
#include "frame/system_info.h"
#include "frame/timer.h"
#include "frame/window_proc.h"
#include "draw2d/font.h"
#include "draw2d/font_fx.h"
#include "draw2d/font_sprite.h"
#include "draw2d/list_sprite.h"
#include "draw2d/primitive.h"
#include "draw2d/sheet.h"
#include "draw2d/sprite.h"
#include "graphics/device.h"
#include "graphics/effect_blend.h"
#include "graphics/surface.h"
#include "graphics/texture.h"
#include "render3d/camera.h"
#include "render3d/model.h"
#include "render3d/perticle.h"
#include "render3d/primitive3d.h"
#include "render3d/scene.h"
#include "render3d/shader.h"
#include "sound/audio_thread.h"
#include "sound/media.h"
#include "sound/mci.h"
#include "sound/music_thread.h"
#include "sound/sound_thread.h"
#include "win32/win32.h"

namespace {

// COM for the whole module life: the first start step and the last stop step.
constexpr ModuleSteps kComModule = {.name = "COM",
                                    .start =
                                        [] {
                                            CoInitialize(nullptr);
                                            // Reports success whatever CoInitialize returned. The
                                            // row is not marked required, so a 0 would not end the
                                            // start-up either.
                                            return 1;
                                        },
                                    .stop = [] { CoUninitialize(); }};

// Has no bit set, so a mask test alone would reject it; Selected compares against it first.
constexpr std::uint32_t kAlways = 0;

// Where a step's start-up line is drawn.
enum class LinePlace { kBefore, kAfter };

// The defaults let a row name just a flag and a module: such a step draws no line and may fail
// without ending the start-up.
struct StartStep {
    std::uint32_t flag; // the module bit that selects the step
    const ModuleSteps* module;
    const char* startupLine = nullptr;
    LinePlace linePlace = LinePlace::kBefore;
    bool required = false; // a result of 0 ends the start-up with 0
};

// Needs no text and no required mark, since a stop step draws nothing and cannot end the walk.
struct StopStep {
    std::uint32_t flag;
    const ModuleSteps* module;
};

// The device row comes ahead of the other graphics rows and is the one marked required, so its
// failure also keeps input, sound and the later rows from starting.
constexpr StartStep kStartOrder[] = {
    {kAlways, &kComModule},
    {kAlways, &kSystemInfoModule},
    {kAlways, &kTimerModule},
    {kAlways, &kMathTableModule},
    {kAlways, &kImeModule},
    {kUseGraphics, &kDirectXGraphicsModule, " -> Initialize DirectXGraphics...", LinePlace::kBefore,
     true},
    {kUseGraphics, &kCameraModule},
    {kUseGraphics, &kShaderModule},
    {kUseGraphics, &kTextureModule},
    {kUseGraphics, &kSpriteModule},
    {kUseGraphics, &kSceneModule},
    {kUseGraphics, &kModelModule},
    {kUseGraphics, &kSurfaceModule},
    {kUseGraphics, &kListSpriteModule},
    {kUseGraphics, &kFontModule},
    {kUseGraphics, &kFontSpriteModule},
    {kUseGraphics, &kFontFxModule},
    {kUseGraphics, &kSheetModule},
    {kUseGraphics, &kPrimitiveModule},
    {kUseGraphics, &kPrimitive3DModule},
    {kUseGraphics, &kPerticleModule},
    {kUseGraphics, &kEffectModule},
    {kUseInput, &kDirectInputModule, " -> Initialize Directinput..."},
    {kUseSound, &kDirectSoundModule, " -> Initialize DirectSound...", LinePlace::kAfter},
    {kUseDirectMusic, &kDirectMusicModule, " -> Initialize DirectMusic...", LinePlace::kAfter},
    {kUseDirectShow, &kDirectShowModule, " -> Initialize DirectShow...", LinePlace::kAfter},
    {kUseDirectPlay, &kDirectPlayModule, " -> Initialize DirectPlay..."},
    {kUseMediaStream, &kMediaStreamModule, " -> Initialize MediaStream..."},
    {kUseMci, &kMciModule, " -> Initialize MCI..."},
};

// Not the mirror of the start: the frame's services first, the device last.
constexpr StopStep kStopOrder[] = {
    {kAlways, &kTimerModule},
    {kAlways, &kMathTableModule},
    {kAlways, &kImeModule},
    {kAlways, &kDebugWindowModule},
    {kUseMci, &kMciModule},
    {kUseMediaStream, &kMediaStreamModule},
    {kUseDirectPlay, &kDirectPlayModule},
    {kUseDirectShow, &kDirectShowModule},
    {kUseDirectMusic, &kDirectMusicModule},
    {kUseSound, &kDirectSoundModule},
    {kUseInput, &kDirectInputModule},
    {kUseGraphics, &kEffectModule},
    {kUseGraphics, &kPerticleModule},
    {kUseGraphics, &kPrimitive3DModule},
    {kUseGraphics, &kPrimitiveModule},
    {kUseGraphics, &kSheetModule},
    {kUseGraphics, &kFontFxModule},
    {kUseGraphics, &kFontSpriteModule},
    {kUseGraphics, &kFontModule},
    {kUseGraphics, &kListSpriteModule},
    {kUseGraphics, &kSpriteModule},
    {kUseGraphics, &kSceneModule},
    {kUseGraphics, &kModelModule},
    {kUseGraphics, &kShaderModule},
    {kUseGraphics, &kSurfaceModule},
    {kUseGraphics, &kTextureModule},
    {kUseGraphics, &kCameraModule},
    {kUseGraphics, &kDirectXGraphicsModule},
    {kAlways, &kComModule},
};

// The modules that hold video memory, in the order they give it up before a device reset
// and rebuild it after; last the camera, whose reset step sets the view and projection
// again once everything else is back.
constexpr const ModuleSteps* kRestoreOrder[] = {
    &kSurfaceModule,     &kTextureModule,  &kSpriteModule, &kListSpriteModule, &kPrimitiveModule,
    &kPrimitive3DModule, &kPerticleModule, &kModelModule,  &kSceneModule,      &kCameraModule};

// One shared bit is enough to select a step; a kAlways step passes even when flags is 0.
bool Selected(std::uint32_t flag, std::uint32_t flags) {
    return flag == kAlways || (flags & flag) != 0;
}

// Called on both sides of a start step with the two places, so a line appears once at most.
void DrawLine(const StartStep& step, LinePlace place) {
    if (step.startupLine != nullptr && step.linePlace == place) {
        DrawStartupText(step.startupLine);
    }
}

} // namespace

int InitializeModules() {
    const std::uint32_t flags = GetUseFlags();
    SetDeviceWalks(kRestoreOrder);
    // The window procedure hands the filter graphs' message to the audio module.
    SetAudioGraphNotifyHandler(&AudioOnGraphNotify);
    // ... and the ends of MCI's plays to the MCI module.
    SetMciNotifyHandler(&MciNotify);
    for (const StartStep& step : kStartOrder) {
        if (!Selected(step.flag, flags)) {
            continue;
        }
        DrawLine(step, LinePlace::kBefore);
        // The result is held until the kAfter line is drawn, so that line shows even for a step
        // that returned 0.
        const int started = step.module->start();
        DrawLine(step, LinePlace::kAfter);
        if (started == 0 && step.required) {
            // Nothing is undone here: the steps that already ran are left to FinalizeModules.
            return 0;
        }
    }
    return 1;
}

void FinalizeModules() {
    // Read anew rather than kept from the start, so a flag changed in between changes which
    // modules are stopped.
    const std::uint32_t flags = GetUseFlags();
    for (const StopStep& step : kStopOrder) {
        if (Selected(step.flag, flags)) {
            step.module->stop();
        }
    }
}
