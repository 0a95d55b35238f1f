// The scene module: the class list of the scenes and the one vertex shader every scene model
// is drawn with (position, colour and texture coordinate of a 24-byte batch vertex; c0-c3
// the transposed world x view x projection, c4 the scene colour). The shader is assembled
// and created when the module starts and deleted when it stops.
#pragma once

#include "d3d8/d3d8.h"
#include "frame/module_steps.h"

class CObjectList;

// The one list of every live CScene object.
CObjectList* GetSceneList();
// The scene shader's device handle; 0xFFFFFFFF while there is none.
DWORD GetSceneShader();

// Logs its banner, clears the list and creates the scene shader (software-processing usage
// on a device that processes vertices in software). Returns 1 in every case; without a
// device, or when assembly or creation fails, there is no shader.
int InitializeScene();
// Logs its banner, deletes the scene shader when there is one and releases every object
// still in the list; harmless before the start.
void DestroyScene();

inline constexpr ModuleSteps kSceneModule = {
    .name = "scene", .start = &InitializeScene, .stop = &DestroyScene};
