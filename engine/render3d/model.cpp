#include "render3d/model.h"

#include "frame/module_list.h"

namespace {

CModuleList models("\n============================================== Destroy Model\n");

} // namespace

CObjectList* GetModelList() {
    return models.GetList();
}

int InitializeModel() {
    return models.Initialize();
}

void DestroyModel() {
    models.Destroy();
}
