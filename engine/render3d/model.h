// The model module: the class list of the models, cleared when the module starts and
// released, after the module's banner, when it stops.
#pragma once

#include "frame/module_steps.h"

class CObjectList;

// The one list of every live CModel object.
CObjectList* GetModelList();

int InitializeModel(); // clears the list; returns 1
// Logs its banner and releases every object still in the list; harmless before the start.
void DestroyModel();

inline constexpr ModuleSteps kModelModule = {
    .name = "model", .start = &InitializeModel, .stop = &DestroyModel};
