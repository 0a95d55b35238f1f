// The 3D primitive module: the class list of its objects, cleared when the module starts and
// released when it stops.
#pragma once

#include "frame/module_steps.h"

class CObjectList;

// The one list of every live CPrimitive3D object.
CObjectList* GetPrimitive3DList();

int InitializePrimitive3D(); // clears the list; returns 1
void DestroyPrimitive3D();   // releases every object still in the list; harmless before the start

inline constexpr ModuleSteps kPrimitive3DModule = {
    .name = "3D primitive", .start = &InitializePrimitive3D, .stop = &DestroyPrimitive3D};
