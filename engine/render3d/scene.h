// The scene module: the class list of the scene models, cleared when the module starts and
// released, after the module's banner, when it stops.
#pragma once

#include "frame/module_steps.h"

class CObjectList;

// The one list of every live CScene object.
CObjectList* GetSceneList();

int InitializeScene(); // clears the list; returns 1
// Logs its banner and releases every object still in the list; harmless before the start.
void DestroyScene();

inline constexpr ModuleSteps kSceneModule = {
    .name = "scene", .start = &InitializeScene, .stop = &DestroyScene};
