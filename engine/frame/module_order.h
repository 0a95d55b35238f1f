// The fixed orders in which the engine's modules start and stop. Which optional modules take
// part is read from the module flags (frame/app_settings.h) as they stand at each call.
#pragma once

// Starts the modules: COM, the system-information log, the timer, the math tables, the IME,
// then the modules the flags select. Returns 0 when the graphics device failed to start
// (no later step runs), else 1; the results of the other steps are not looked at.
int InitializeModules();

// Stops the modules in its own order (not the mirror of the start): every stop step the
// flags select runs, whether or not its module started.
void FinalizeModules();
