#include "render3d/camera.h"

#include "frame/list_base.h"

namespace {

CObjectList g_cameraList;

} // namespace

CObjectList* GetCameraList() {
    return &g_cameraList;
}

int InitializeCamera() {
    g_cameraList.Clear();
    return 1;
}

void DestroyCamera() {
    g_cameraList.ReleaseAll();
}
