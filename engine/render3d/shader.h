// The shader module: the class list of its objects, cleared when the module starts and
// released when it stops.
#pragma once

#include "frame/module_steps.h"

class CObjectList;

// The one list of every live CShader object.
CObjectList* GetShaderList();

int InitializeShader(); // clears the list; returns 1
void DestroyShader();   // releases every object still in the list; harmless before the start

inline constexpr ModuleSteps kShaderModule = {
    .name = "shader", .start = &InitializeShader, .stop = &DestroyShader};
