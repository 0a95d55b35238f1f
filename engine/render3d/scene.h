// The scene module: the class list of the scene models and the built-in vertex shader they
// are drawn with.
#pragma once

class CObjectList;

// The one list of every live CScene object.
CObjectList* GetSceneList();

// Clears the list. Returns 1. The built-in vertex shader is assembled and created here once
// the device layer can take it; until then its handle stays "none" (-1).
int InitializeScene();
// Logs its banner, deletes the vertex shader when one was created, and releases every scene
// still in the list; harmless before the start.
void DestroyScene();
