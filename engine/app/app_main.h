// The program's entry: WinMain hands control to ApplicationMain, which runs the program's
// life in a fixed order (configuration, single-instance check, window, modules, the game,
// and the stop sequence).
#pragma once

#include "win32/win32.h"

// Returns ApplicationMain(instance); the command line text is not read.
int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

// Runs the program and returns its exit code: the word parameter of the last message taken
// from the queue (the value given to PostQuitMessage), 0 when none was taken.
int ApplicationMain(HINSTANCE instance);
