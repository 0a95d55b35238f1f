// Progress callbacks of the engine's loaders: called with 0 between the steps of a long
// load (and inside long pixel loops), so that a program can keep its window alive.
#pragma once

using ProgressCallback = void (*)(int);
