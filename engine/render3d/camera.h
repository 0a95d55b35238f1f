// The camera module: the class list of its objects, cleared when the module starts and
// released when it stops.
#pragma once

#include "frame/module_steps.h"

class CObjectList;

// The one list of every live CCamera object.
CObjectList* GetCameraList();

int InitializeCamera(); // clears the list; returns 1
void DestroyCamera();   // releases every object still in the list; harmless before the start

inline constexpr ModuleSteps kCameraModule = {
    .name = "camera", .start = &InitializeCamera, .stop = &DestroyCamera};
