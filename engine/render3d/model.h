// The model module: the class list of the models, with the work area and the shared matrix
// that the models use while they are drawn.
#pragma once

class CObjectList;

// The one list of every live CModel object.
CObjectList* GetModelList();

// Clears the list (and the work area and shared matrix). Returns 1.
int InitializeModel();
// Logs its banner and releases every model still in the list, then the shared object and
// matrix when they exist; harmless before the start.
void DestroyModel();
