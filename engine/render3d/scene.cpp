#include "render3d/scene.h"

#include "frame/list_base.h"
#include "frame/log.h"

namespace {

CObjectList g_sceneList;

} // namespace

CObjectList* GetSceneList() {
    return &g_sceneList;
}

int InitializeScene() {
    g_sceneList.Clear();
    return 1;
}

void DestroyScene() {
    Log("\n============================================== Destroy Scene\n");
    // The vertex shader, once InitializeScene creates one, is deleted here when its handle is
    // not -1.
    g_sceneList.ReleaseAll();
}
