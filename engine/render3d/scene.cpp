#include "render3d/scene.h"

#include "frame/module_list.h"

namespace {

CModuleList scenes("\n============================================== Destroy Scene\n");

} // namespace

CObjectList* GetSceneList() {
    return scenes.GetList();
}

int InitializeScene() {
    return scenes.Initialize();
}

void DestroyScene() {
    scenes.Destroy();
}
