#include "render3d/perticle.h"

#include "frame/module_list.h"

namespace {

CModuleList perticles;

} // namespace

CObjectList* GetPerticleList() {
    return perticles.GetList();
}

int InitializePerticle() {
    return perticles.Initialize();
}

void DestroyPerticle() {
    perticles.Destroy();
}
