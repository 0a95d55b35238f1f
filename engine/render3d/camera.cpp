#include "render3d/camera.h"

#include "frame/module_list.h"

namespace {

CModuleList cameras;

} // namespace

CObjectList* GetCameraList() {
    return cameras.GetList();
}

int InitializeCamera() {
    return cameras.Initialize();
}

void DestroyCamera() {
    cameras.Destroy();
}
