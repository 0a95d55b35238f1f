// The program's module table: the fixed orders in which the engine's modules start, stop
// and walk around a device reset. Each module offers its steps as one entry (ModuleSteps,
// declared in the module's own header); this layer, above every subsystem, lists them.
// Which optional modules take part is read from the module flags (frame/app_settings.h) as
// they stand at each call.
#pragma once

// Hands the restore order to the device layer, then runs the start steps the flags select,
// each with its start-up line before or after it. Returns 0 when the graphics device failed
// to start (no later step runs), else 1; the results of the other steps are not looked at.
int InitializeModules();

// Runs the stop steps the flags select, in their own order (not the mirror of the start),
// whether or not their modules started.
void FinalizeModules();
