// The model module's X-file factory: a model from an X file, or from a program resource of
// the type "XFILE" of that name when no such file opens. Frames become CFrame objects under
// the root frame "MASTER_FRAME", meshes CMesh or, with bones, CSkinMesh objects, animations
// CAnimeFrame objects bound to the frames of their name. X files are outside input: a damaged
// object ends the walk (what came before stays), a broken mesh is skipped.
#pragma once

#include "frame/progress.h"

class CModel;

// The new model at the end of the model list, one reference for the caller; also after a
// failure (then with the root frame and what loaded before the failure).
CModel* CreateModelFromX(const char* file, ProgressCallback progress);
