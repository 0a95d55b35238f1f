// The particle module: the class list of its objects, cleared when the module starts and
// released when it stops.
#pragma once

#include "frame/module_steps.h"

class CObjectList;

// The one list of every live CPerticle object.
CObjectList* GetPerticleList();

int InitializePerticle(); // clears the list; returns 1
void DestroyPerticle();   // releases every object still in the list; harmless before the start

inline constexpr ModuleSteps kPerticleModule = {
    .name = "particle", .start = &InitializePerticle, .stop = &DestroyPerticle};
