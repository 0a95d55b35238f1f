#include "render3d/model.h"

#include "frame/list_base.h"
#include "frame/log.h"

namespace {

CObjectList g_modelList;

} // namespace

CObjectList* GetModelList() {
    return &g_modelList;
}

int InitializeModel() {
    // The work area and the shared matrix arrive with the models themselves.
    g_modelList.Clear();
    return 1;
}

void DestroyModel() {
    Log("\n============================================== Destroy Model\n");
    g_modelList.ReleaseAll();
}
