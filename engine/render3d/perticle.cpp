#include "render3d/perticle.h"

#include "frame/list_base.h"

namespace {

CObjectList g_perticleList;

} // namespace

CObjectList* GetPerticleList() {
    return &g_perticleList;
}

int InitializePerticle() {
    g_perticleList.Clear();
    return 1;
}

void DestroyPerticle() {
    g_perticleList.ReleaseAll();
}
