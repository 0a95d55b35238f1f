// The two hooks that every program built on the engine supplies; the engine declares them
// and calls them from ApplicationMain.
#pragma once

// The configuration hook: called before the single-instance check and the window exist. It
// sets the application settings (frame/app_settings.h) and may call RequestExit to end the
// program at once. Its result is not used.
int GameInit();

// The program's main hook: called once after a successful start with the process's
// arguments (program path first). It runs its frames while MessageLoop returns 1 and returns
// once it returned 0. In resizable mode it is called on every WM_PAINT instead.
void GameMain(int argc, char** argv);
